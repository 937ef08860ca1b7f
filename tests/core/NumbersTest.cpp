/*
 * Checks the test for digit-only text and the decimal rounding, including values whose binary form
 * lies just beside the decimal one.
 */
#include "core/Numbers.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>

using namespace kasomir;

TEST(Numbers, IsNumberAcceptsDigitsBetweenBlanksOnly)
{
    // Empty and blank text passes, so a true result does not promise that there is a digit. The
    // no-break space does not count as a blank, nor the Arabic digit one as a digit.
    const struct {
        const char16_t* text;
        bool number;
    } cases[] = {
        {u"012", true},     {u" 12 ", true},   {u"\t12\r\n", true}, {u"", true},
        {u"   ", true},     {u"1 2", false},   {u"-5", false},      {u"+5", false},
        {u"1,5", false},    {u"1.5", false},   {u"12a", false},     {u"abc", false},
        {u"\u00A012", false}, {u"\u0661", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Is_Number(QString::fromUtf16(c.text)), c.number) << QString::fromUtf16(c.text).toStdString();
}

TEST(Numbers, MyRoundRoundsTheDecimalTextHalfAwayFromZero)
{
    // The double nearest 1.005 is slightly less than it, so rounding the binary value would give
    // 1.00; the decimal text gives 1.01. Digits of -2 and 2 agree here. 12345678901234.56 keeps a
    // single decimal although two are asked for, and the two larger values come back unchanged.
    const struct {
        int digits;
        double x;
        double expected;
    } cases[] = {
        {-2, 1.005, 1.01},
        {-2, -1.005, -1.01},
        {-3, 0.0005, 0.001},
        {-2, 5, 5},
        {-2, 0.1 + 0.2 - 0.3, 0},
        {-2, 2.675, 2.68},
        {-2, -1.485, -1.49},
        {-2, 1.2, 1.2},
        {-2, 1.004999, 1.0},
        {-2, 9.995, 10.0},
        {-2, -0.004, 0},
        {-3, 12.3456, 12.346},
        {2, 1.005, 1.01},
        {0, 2.5, 3},
        {0, 0.5, 1},
        {-2, 0.000001, 0},
        {-2, 1e15 + 0.5, 1e15 + 0.5},
        {-2, 123456789012345.6, 123456789012345.6},
        {-2, 12345678901234.56, 12345678901234.6},
    };
    for (const auto& c : cases) {
        const double r = MyRound(c.digits, c.x);
        // Compared exactly, without a tolerance: the result must be the very double that the
        // decimal literal denotes.
        EXPECT_EQ(r, c.expected) << "MyRound(" << c.digits << ", " << c.x << ")";
        // Minus zero equals zero, so the comparison above would let it pass; -0.004 must round to
        // a zero without a sign.
        if (r == 0) {
            EXPECT_FALSE(std::signbit(r)) << "MyRound(" << c.digits << ", " << c.x << ") has a sign";
        }
    }
}

TEST(Numbers, MyRoundDoesNotDependOnTheLocale)
{
    const QLocale saved;
    // German and Serbian write a decimal comma, which would upset a rounding that went through
    // locale-dependent text.
    for (const QLocale& l : {QLocale::c(), QLocale(QLocale::German), QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia)}) {
        QLocale::setDefault(l);
        EXPECT_EQ(MyRound(-2, 2.675), 2.68) << l.name().toStdString();
    }
    QLocale::setDefault(saved);
}
