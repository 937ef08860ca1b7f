/*
 * Converts between date boxes and dates, with the locale's short format deciding the order and
 * separators.
 */
#include "reports/engine/RegionalDate.h"

namespace kasomir::report {

QDate readRegionalDate(const QString& text, const QLocale& locale)
{
    QString compact = text;
    compact.remove(QLatin1Char(' '));
    return locale.toDate(compact, regionalDateFormat(locale));
}

QString emptyDateText(const QLocale& locale)
{
    QString out;
    // "dd.MM.yyyy" keeps its two dots and turns its eight letters into blanks.
    for (const QChar c : regionalDateFormat(locale))
        out += c.isLetter() ? QChar(QLatin1Char(' ')) : c;
    return out;
}

bool dateBoxEmpty(const QString& text)
{
    for (const QChar c : text)
        if (c.isDigit())
            return false;
    return true;
}

} // namespace kasomir::report
