/*
 * Checks the two rules behind a sale line without a window or device: how a typed quantity is cut
 * and written, and how price times quantity becomes the line amount.
 */
#include "frontoffice/retail/LineRules.h"

#include <gtest/gtest.h>

#include <ostream>

namespace kasomir {
namespace {

TEST(QuantityText, CutsToFiveCharactersAndWritesThreeDecimals)
{
    // The comma counts as one of the five characters, so 12,345 keeps 12,34. A decimal point or a
    // minus sign is refused.
    const struct {
        const char* typed;
        const char* kol; // "" when refused
    } cases[] = {
        {"1,234", "1,234"},   {"12,345", "12,340"},  {"123456", "12345,000"}, {"1234,", "1234,000"},
        {"2", "2,000"},       {"0,5", "0,500"},      {"1,2345", "1,234"},     {"abc", ""},
        {"1.5", ""},          {"-2", ""},            {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quantityText(QString::fromUtf8(c.typed)).value_or(QString()), QString::fromUtf8(c.kol)) << c.typed;
}

TEST(LineAmount, TruncatingFormOfModelOneAndRoundedFormOtherwise)
{
    // 0,75 x 0,875 = 0,65625 gives 0,65 cut and 0,66 rounded. 0.29 and 1.005 guard against binary
    // fractions: 0.29 x 100 falls just under 29 and must not be cut to 0.28.
    const struct {
        double cena;
        double kolicina;
        bool truncating;
        double iznos;
    } cases[] = {
        {0.75, 0.875, true, 0.65},  {0.75, 0.875, false, 0.66}, {85.5, 1.17, true, 100.03},
        {85.5, 1.17, false, 100.04}, {0.29, 1, true, 0.29},      {50, 2, true, 100},
        {1.005, 1, false, 1.01},    {50, -2, false, -100},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(IznosStavke(c.cena, c.kolicina, c.truncating), c.iznos)
            << c.cena << " x " << c.kolicina << (c.truncating ? " truncating" : "");
}

} // namespace
} // namespace kasomir
