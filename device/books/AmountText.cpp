/*
 * Converts numbers to display text and back through the default locale, so both directions use the
 * same decimal separator.
 */
#include "device/books/AmountText.h"

#include <QLocale>

namespace kasomir {

namespace {

QLocale plainLocale()
{
    QLocale loc;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    return loc;
}

} // namespace

QString zeroAmountText() { return fixedText(0, 2); }

QString defaultQuantityText() { return fixedText(1, 3); }

QString fixedText(double value, int decimals)
{
    // The zero test parses the rounded text: at two decimals -0.004 becomes zero, while -0.006
    // stays negative.
    const QString text = plainLocale().toString(value, 'f', decimals);
    // A negative value that rounds to zero shows as zero.
    return plainLocale().toDouble(text) == 0 ? plainLocale().toString(0.0, 'f', decimals) : text;
}

double amountOf(const QString& text)
{
    bool ok = false;
    const double v = QLocale().toDouble(text.trimmed(), &ok);
    return ok ? v : 0;
}

} // namespace kasomir
