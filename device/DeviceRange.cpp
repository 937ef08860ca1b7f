/*
 * Checks values against the field limits, refusing NaN and infinities before rounding.
 */
#include "device/DeviceRange.h"

#include "device/Encodings.h"

#include <cmath>

namespace kasomir {

namespace {

bool within(double value, long double unitsPerOne, std::int64_t max)
{
    if (!std::isfinite(value))
        return false;
    // Rounding comes before the comparison: quantity 99999.9994 becomes 99,999,999 and passes,
    // 99999.9996 becomes 100,000,000 and fails.
    return roundHalfEven(std::fabs(static_cast<long double>(value)) * unitsPerOne) <= max;
}

} // namespace

bool quantityInDeviceRange(double kolicina) { return within(kolicina, 1000, MaxQuantityThousandths); }

bool priceInDeviceRange(double cena) { return within(cena, 100, MaxPriceHundredths); }

bool amountInDeviceRange(double iznos) { return within(iznos, 100, MaxAmountHundredths); }

} // namespace kasomir
