/*
 * Checks how a barcode is packed into seven BCD bytes, two digits each, and unpacked again. The 14
 * nibbles are filled from the right or the left with F in unused places, and BCDToBarkod skips
 * those, so it reads both alignments. barcodeField adds the rule for articles without a barcode,
 * and barcodeAlignment picks the side from the model code.
 */
#include "device/Barcodes.h"

#include <gtest/gtest.h>

using namespace kasomir;

namespace {

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

} // namespace

TEST(Barcode, ThirteenDigitsBothAlignmentsAndBack)
{
    const QString code = QStringLiteral("8600123456789");
    EXPECT_EQ(BarkodToBCD(code).toHex(' '), QByteArray("f8 60 01 23 45 67 89"));
    EXPECT_EQ(BarkodToBCDLevo(code).toHex(' '), QByteArray("86 00 12 34 56 78 9f"));
    EXPECT_EQ(BCDToBarkod(BarkodToBCD(code)), code);
    EXPECT_EQ(BCDToBarkod(BarkodToBCDLevo(code)), code);
}

TEST(Barcode, RightAlignedBlanksAndLengths)
{
    // Text is padded on the left to 14 characters and packed in pairs. "1 34" ends in the pairs "1
    // " and "34": the blank in second place costs the 1 and gives FF, while the pair " 1" in
    // "12345" keeps its digit as F1.
    const struct {
        const char16_t* text;
        const char* bcd;
    } cases[] = {
        {u"12345", "ffffffff f1 23 45"},            // left-padded: a leading blank gives F
        {u"1 34", "ffffffffff ff 34"},              // a blank second in its pair fills the byte
        {u"123456789012345", "12345678901234"},     // cut to the first 14
        {u"", "ffffffffffffff"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BarkodToBCD(c.text), hex(c.bcd)) << QStringView(c.text).toString().toStdString();
}

TEST(Barcode, LeftAlignedFillsFromTheFirstNibble)
{
    EXPECT_EQ(BarkodToBCDLevo(u"12345"), hex("12345fffffffff"));
    EXPECT_EQ(BarkodToBCDLevo(u"123456789012345"), hex("12345678901234"));
    EXPECT_EQ(BarkodToBCDLevo(u""), hex("ffffffffffffff"));
}

TEST(Barcode, DigitsBackFromBcd)
{
    EXPECT_EQ(BCDToBarkod(hex("ffffffffffffff")), QString());
    // Fourteen digits come back as 13, without the first.
    EXPECT_EQ(BCDToBarkod(hex("12345678901234")), QStringLiteral("2345678901234"));
    EXPECT_EQ(BCDToBarkod(hex("fffffffff12345")), QStringLiteral("12345"));
    // Nibbles A to F are skipped wherever they stand, not just at the ends.
    EXPECT_EQ(BCDToBarkod(hex("1a2b3c4d5e6f70")), QStringLiteral("12345670"));
}

TEST(Barcode, NoBarcodeIsSentAsFillerBytes)
{
    const QByteArray none(7, char(0xFF));
    EXPECT_EQ(barcodeField(u"0000000000000", BarcodeAlignment::Right), none);
    EXPECT_EQ(barcodeField(u" 0000000000000 ", BarcodeAlignment::Right), none);
    EXPECT_EQ(barcodeField(u" 0000000000000 ", BarcodeAlignment::Left), none);
    EXPECT_EQ(barcodeField(u"0000000000000", BarcodeAlignment::Left, NoBarcodeMatch::Exact), none);
    // Compared untrimmed, blanks make it a barcode like any other.
    EXPECT_EQ(barcodeField(u" 0000000000000", BarcodeAlignment::Left, NoBarcodeMatch::Exact),
              hex("00000000000000"));
    // Twelve zeros are not the no-barcode value: they are packed as digits after one filler byte.
    EXPECT_EQ(barcodeField(u"000000000000", BarcodeAlignment::Right), hex("ff000000000000"));
    EXPECT_EQ(barcodeField(u"8600123456789", BarcodeAlignment::Left), hex("8600123456789f"));
}

TEST(Barcode, AlignmentFollowsTheModelCode)
{
    EXPECT_EQ(barcodeAlignment(1), BarcodeAlignment::Right);
    EXPECT_EQ(barcodeAlignment(4), BarcodeAlignment::Right);
    EXPECT_EQ(barcodeAlignment(5), BarcodeAlignment::Right);
    EXPECT_EQ(barcodeAlignment(2), BarcodeAlignment::Left);
    EXPECT_EQ(barcodeAlignment(3), BarcodeAlignment::Left);
}
