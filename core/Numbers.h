#pragma once

#include <QString>

namespace kasomir {

// True when the text, without leading and trailing blanks and control characters, is
// made of the digits 0 to 9 only; an empty text counts as a number.
bool Is_Number(const QString& text);

// Rounds x half away from zero to |digits| decimals, working on the decimal text of x
// with 15 significant digits, so that 1.005 gives 1.01 although its binary value is
// slightly below. Callers pass -2 for amounts and -3 for quantities.
double MyRound(int digits, double x);

// The decimals amounts and quantities are shown with.
constexpr int MoneyDecimals = 2;
constexpr int QuantityDecimals = 3;

// A number as the screens show it: that many decimals and the locale's decimal and thousands
// separators ("1.200,00").
QString shownNumber(double x, int decimals);

} // namespace kasomir
