/*
 * Turns CSV texts into numbers in two layers: the read functions return an empty optional for a
 * bad text, and the OrError functions show the error and end the event instead.
 */
#include "backoffice/csv/CsvNumbers.h"

#include "core/Quoted.h"
#include "core/SilentAbort.h"
#include "dialogs/DialogService.h"

#include <QRegularExpression>

#include <cmath>

namespace kasomir {

std::optional<CsvNumber> readCsvNumber(const QString& text)
{
    // There is no thousands separator: "1.234,56" is refused, and "1.234" reads as a little over
    // one, with three decimals.
    static const QRegularExpression form(QStringLiteral("^[+-]?(\\d+([.,](\\d*))?|[.,](\\d+))$"));
    const QString t = text.trimmed();
    const QRegularExpressionMatch m = form.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    QString plain = t;
    plain.replace(u',', u'.');
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    // At most one of the two groups holds digits: "12,50" gives 12.5 with 2 decimals through group
    // 3, ",5" gives 1 through group 4, and "12," gives 0.
    return CsvNumber{value, int(m.captured(3).size() + m.captured(4).size())};
}

std::optional<qint64> readCsvWholeNumber(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^[+-]?\\d+$"));
    const QString t = text.trimmed();
    if (!form.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    // Digits beyond the range of qint64 are refused like any other bad text.
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

void notAWholeNumber(DialogService& service, const QString& text)
{
    service.error(QStringLiteral("'%1' is not a valid integer value").arg(quoted(text)));
    silentAbort();
}

void notANumber(DialogService& service, const QString& text)
{
    service.error(QStringLiteral("'%1' is not a valid floating point value").arg(quoted(text)));
    silentAbort();
}

double csvNumberOrError(DialogService& service, const QString& text)
{
    const std::optional<CsvNumber> n = readCsvNumber(text);
    // notANumber does not return, so the value is read only when there is one.
    if (!n)
        notANumber(service, text);
    return n->value;
}

qint64 csvWholeNumberOrError(DialogService& service, const QString& text)
{
    const std::optional<qint64> n = readCsvWholeNumber(text);
    if (!n)
        notAWholeNumber(service, text);
    return *n;
}

} // namespace kasomir
