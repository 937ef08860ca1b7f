/*
 * Widens a two-digit year in the locale's short date format, so "dd.MM.yy" becomes "dd.MM.yyyy".
 */
#include "core/RegionalDate.h"

namespace kasomir {

QString regionalDateFormat(const QLocale& locale)
{
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // Unchecked, "yyyy" would match "yy" twice and double.
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

QString regionalDateText(QDate date, const QLocale& locale) { return locale.toString(date, regionalDateFormat(locale)); }

} // namespace kasomir
