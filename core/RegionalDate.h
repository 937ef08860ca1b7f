#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

namespace kasomir {

// The regional short date form with a four-digit year ("d.M.yyyy." in Serbian Latin): how
// dates show on screen, in reports and in the date boxes.
QString regionalDateFormat(const QLocale& locale = QLocale());
QString regionalDateText(QDate date, const QLocale& locale = QLocale());

} // namespace kasomir
