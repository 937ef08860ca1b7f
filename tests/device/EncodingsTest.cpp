/*
 * Covers the number encodings used in device frames: rounding to integers, 16 and 32 bit fields,
 * amounts typed as text, and the packed factory number. Prices are scaled by 100 and quantities by
 * 1000 before rounding. Suma reads its text by the default QLocale, a process-wide setting that
 * one test here changes and puts back.
 */
#include "device/Encodings.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kasomir;

TEST(RoundHalfEven, SendsExactHalvesToTheEvenNeighbour)
{
    const struct {
        long double value;
        qint64 rounded;
    } cases[] = {
        {0.5L, 0}, {1.5L, 2}, {2.5L, 2}, {3.5L, 4}, {-0.5L, 0}, {-1.5L, -2}, {-2.5L, -2},
        {2.4999L, 2}, {2.5001L, 3}, {-2.5001L, -3}, {7.0L, 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(roundHalfEven(c.value), c.rounded) << static_cast<double>(c.value);
}

TEST(RoundHalfEven, RoundsTheProductInExtendedPrecision)
{
    // 0.005 is a little above 0.005 as a double; the product 0.5 in double precision would go
    // to 0, the extended product is just above the half.
    EXPECT_EQ(encodePrice(0.005), 1u);
    // 12.5 and 37.5 are exact in binary, so these are true ties and go to the even numbers 12 and
    // 38.
    EXPECT_EQ(encodePrice(0.125), 12u);
    EXPECT_EQ(encodePrice(0.375), 38u);
    EXPECT_EQ(encodePrice(12.35), 1235u);
    // A negative price keeps its sign as a 32-bit two's complement value, while a negative
    // quantity is sent as its magnitude.
    EXPECT_EQ(encodePrice(-2.5), static_cast<quint32>(-250));
    EXPECT_EQ(encodeQuantity(1.0005), 1000u);
    EXPECT_EQ(encodeQuantity(-1.5), 1500u);
    EXPECT_EQ(encodeQuantity(0.0125), 13u); // above the half too, like 0.005
}

TEST(LittleEndian, WritesAndReadsInPlaceAndGrowsTheBuffer)
{
    QByteArray b;
    writeLE16(b, 1, 0x1234);
    writeLE32(b, 3, 0xA1B2C3D4);
    writeBE16(b, 7, 0x0BB8);
    EXPECT_EQ(b.toHex(' '), QByteArray("00 34 12 d4 c3 b2 a1 0b b8"));
    EXPECT_EQ(readLE16(b, 1), 0x1234);
    EXPECT_EQ(readLE32(b, 3), 0xA1B2C3D4u);
    EXPECT_EQ(readBE16(b, 7), 0x0BB8);
    // Four bytes from offset 6 would need index 9, but the buffer ends at 8. A read that does not
    // fit gives 0, whereas a write before the start throws.
    EXPECT_EQ(readLE32(b, 6), 0u);
    EXPECT_EQ(readLE16(b, -1), 0);
    EXPECT_THROW(writeLE16(b, -1, 1), std::out_of_range);
}

TEST(Suma, WritesWholeUnitsAndHundredthsAfterThePosition)
{
    QByteArray frame(14, '\0');
    // Position 8 is the byte before the amount: 12 goes little-endian into bytes 9 to 12 and 35
    // (0x23) into byte 13. That is why -1 writes at the start of a buffer.
    ASSERT_TRUE(Suma(u"12,35", 8, frame));
    EXPECT_EQ(frame.toHex(' '), QByteArray("00 00 00 00 00 00 00 00 00 0c 00 00 00 23"));

    const struct {
        const char16_t* text;
        const char* bytes;
    } cases[] = {
        {u"0", "00 00 00 00 00"},
        {u"100000", "a0 86 01 00 00"},
        {u" 7,5 ", "07 00 00 00 32"},
        {u"0,125", "00 00 00 00 0c"},
        {u"2147483647,99", "ff ff ff 7f 63"},
    };
    for (const auto& c : cases) {
        QByteArray out;
        ASSERT_TRUE(Suma(c.text, -1, out)) << QStringView(c.text).toString().toStdString();
        EXPECT_EQ(out.toHex(' '), QByteArray(c.bytes)) << QStringView(c.text).toString().toStdString();
    }
}

TEST(Suma, RefusesATextThatIsNoAmountAndLeavesTheFrameAlone)
{
    const QByteArray before = QByteArray::fromHex("1111111111111111111111111111");
    for (const char16_t* text : {u"", u"abc", u"12,3x", u"12.35", u"1.234,50", u"2147483648", u"nan"}) {
        QByteArray frame = before;
        EXPECT_FALSE(Suma(text, 8, frame)) << QStringView(text).toString().toStdString();
        EXPECT_EQ(frame, before) << QStringView(text).toString().toStdString();
    }
}

TEST(Suma, ReadsTheDecimalSeparatorOfTheLocale)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QByteArray frame;
    // Both results are kept and the old default is restored before anything is checked. The
    // refused second call leaves the bytes of the first in the frame.
    const bool point = Suma(u"12.35", -1, frame);
    const bool comma = Suma(u"12,35", -1, frame);
    QLocale::setDefault(saved);
    EXPECT_TRUE(point);
    EXPECT_FALSE(comma);
    EXPECT_EQ(frame.toHex(' '), QByteArray("0c 00 00 00 23"));
}

TEST(FabrickiBrojToBCD, PacksSixCharactersLeftPaddedWithBlanks)
{
    // Blanks pack as 0 here, not as F as in barcodes: "1234" becomes 00 12 34. A seventh character
    // is dropped.
    const struct {
        const char16_t* text;
        const char* bcd;
    } cases[] = {
        {u"123450", "123450"}, {u"1234", "001234"}, {u"000000", "000000"},
        {u"", "000000"},       {u"1234567", "123456"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FabrickiBrojToBCD(c.text).toHex(), QByteArray(c.bcd)) << QStringView(c.text).toString().toStdString();
}
