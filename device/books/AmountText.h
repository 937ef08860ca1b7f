#pragma once

#include <QString>

namespace kasomir {

// The texts of amounts and quantities on the sales windows, in the locale's decimal form
// without grouping ("0,00" with a comma separator).

// "0" + separator + "00": what every reset amount box shows.
QString zeroAmountText();
// "1" + separator + "000": the default quantity.
QString defaultQuantityText();
// The value with that many decimals.
QString fixedText(double value, int decimals);
// A number read back from a box or grid cell (blanks around ignored); 0 when it does not convert.
double amountOf(const QString& text);

} // namespace kasomir
