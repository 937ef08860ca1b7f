#pragma once

#include <QString>

#include <optional>

namespace kasomir {

// The number rules of the retail entry: how typed texts become quantities and amounts and
// how the bill grid writes them. Numbers are read and written with the locale's decimal
// separator and without grouping.

// A typed number (blanks around ignored); none when the text is not one.
std::optional<double> readNumber(const QString& text);
// A typed whole number (blanks around ignored); none when the text is not one.
std::optional<qint32> readWholeNumber(const QString& text);
// The value in its shortest decimal form of at most 15 significant digits ("1,25", "50").
QString shortestText(double value);
// A grid cell of the number columns: the text right-aligned in 10 characters, never cut.
QString gridCell(const QString& text);

// The quantity text rule: a text longer than five characters keeps its first five, one of
// exactly five whose fifth character is no digit its first four; the rest is read as a
// number and written with three decimals. None when it is not a number, or is negative
// (a cancelling quantity comes only from the storno checks).
std::optional<QString> quantityText(const QString& text);
// The quantity's magnitude is one the quantity text rule gives (at most five characters
// typed, three decimals), so it also fits the devices' quantity field.
bool ruleQuantity(double kolicina);

// The amount of a line. truncating (device model 1 without the rounding option): price in
// hundredths times quantity in thousandths, in 64 bits, cut back to hundredths; otherwise quantity x price rounded half away from zero to two decimals.
double IznosStavke(double cena, double kolicina, bool truncating);

} // namespace kasomir
