#pragma once

#include "core/RegionalDate.h"

#include <QDate>
#include <QLocale>
#include <QString>

namespace kasomir::report {

// The regional short date form, what reports print and what the date boxes of the report
// dialogs read.
using kasomir::regionalDateFormat;
using kasomir::regionalDateText;
// Reads a typed date (blanks of the date mask ignored); an invalid QDate when it is none.
QDate readRegionalDate(const QString& text, const QLocale& locale = QLocale());
// A date box holding only its separators, as an empty box shows.
QString emptyDateText(const QLocale& locale = QLocale());
// True when the box holds no digit at all.
bool dateBoxEmpty(const QString& text);

} // namespace kasomir::report
