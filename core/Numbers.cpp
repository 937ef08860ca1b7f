/*
 * Tests, rounds and shows numbers. MyRound prints the value in decimal, rounds that text by hand
 * and reads it back, with conversions that ignore the locale; shownNumber is where the locale
 * comes in.
 */
#include "Numbers.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace kasomir {

namespace {

// A no-break space is not among these, so a text that ends with one is no number.
bool trimmable(QChar c)
{
    return c == QLatin1Char(' ') || c.category() == QChar::Other_Control;
}

// The decimal value digits x 10^-scale, read independently of any locale.
double decimalValue(const std::string& digits, std::int64_t scale)
{
    const std::string text = (digits.empty() ? std::string("0") : digits) + "e-" + std::to_string(scale);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Adds one to a string of decimal digits.
void increment(std::string& digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    // Reached when no digit could absorb the carry: "99" has become "00" and turns into "100". An
    // empty string becomes "1", which is how 0.5 rounds to 1 with no decimals.
    digits.insert(digits.begin(), '1');
}

} // namespace

bool Is_Number(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && trimmable(text[first]))
        ++first;
    while (last > first && trimmable(text[last - 1]))
        --last;
    for (qsizetype i = first; i < last; ++i)
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9'))
            return false;
    return true;
}

double MyRound(int digits, double x)
{
    if (x == 0)
        return 0.0;
    if (!std::isfinite(x))
        return x;
    // The sign of digits has no effect: -2 and 2 both mean two decimals.
    const std::int64_t m = std::abs(static_cast<std::int64_t>(digits));

    // |x| with 15 significant digits: "d.dddddddddddddde+XX".
    char buf[40];
    const auto printed = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, 14);
    std::string mantissa(1, buf[0]);
    mantissa.append(buf + 2, buf + 16);
    int exponent = 0;
    const char* e = buf + 17;
    // from_chars does not accept a plus sign, so it is stepped over.
    std::from_chars(*e == '+' ? e + 1 : e, printed.ptr, exponent);
    while (mantissa.size() > 1 && mantissa.back() == '0')
        mantissa.pop_back();

    // The plain decimal text: its digits without the separator and its count of decimals.
    const std::int64_t whole = exponent + 1;
    const std::int64_t decimals = static_cast<std::int64_t>(mantissa.size()) - whole;
    // No decimals to round: 1200 has the digits "12" and whole 4, which gives -2.
    if (decimals <= 0)
        return x;
    // Puts back the zeros after the decimal point: 0.004 has whole -2, so "4" becomes "004", its
    // three decimals.
    const std::string plain = whole < 0 ? std::string(static_cast<std::size_t>(-whole), '0') + mantissa : mantissa;

    double magnitude = 0;
    if (decimals <= m) {
        magnitude = decimalValue(plain, decimals);
    } else {
        // For 1.005 and two decimals, plain is "1005" with 3 decimals, so keep is 3 and units
        // "100"; the next digit 5 raises it to "101", read as 101e-2 = 1.01.
        const std::size_t keep = plain.size() - static_cast<std::size_t>(decimals - m);
        std::string units = plain.substr(0, keep);
        if (plain[keep] >= '5')
            increment(units);
        magnitude = decimalValue(units, m);
    }
    // Keeps a small negative amount such as -0.001 from becoming a negative zero.
    if (magnitude == 0)
        return 0.0;
    return x < 0 ? -magnitude : magnitude;
}

QString shownNumber(double x, int decimals) { return QLocale().toString(x, 'f', decimals); }

} // namespace kasomir
