#pragma once

#include <cstdint>

namespace kasomir {

// What the fiscal devices' number fields hold. A quantity is sent in thousandths and the
// devices take at most 99 999,999; a price is sent in hundredths in 32 signed bits; an amount
// (a line, a receipt's total, a payment) is sent or kept as whole units in 32 signed bits and
// one byte of hundredths.
constexpr std::int64_t MaxQuantityThousandths = 99'999'999;
constexpr std::int64_t MaxPriceHundredths = 2'147'483'647;
constexpr std::int64_t MaxAmountHundredths = 2'147'483'647LL * 100 + 99;

// The magnitude of the value, rounded to the field's unit, is within the field.
bool quantityInDeviceRange(double kolicina);
bool priceInDeviceRange(double cena);
bool amountInDeviceRange(double iznos);

} // namespace kasomir
