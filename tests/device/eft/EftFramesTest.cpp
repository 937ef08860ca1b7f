#include "device/eft/EftFrames.h"

#include <gtest/gtest.h>

namespace kasomir::test {
namespace {

// The check characters below are worked out by hand: 0x7F XOR every character.
TEST(EftFrames, CheckCharacterAndControlMessages)
{
    // 7F ^ 06 ^ 03 = 7A; 7F ^ 15 ^ 03 = 69.
    EXPECT_EQ(eftAckFrame(), QByteArray::fromHex("06037a"));
    EXPECT_EQ(eftNakFrame(), QByteArray::fromHex("150369"));
    // An amount request: 7F ^ 02 = 7D, ^ 'A' (41) = 3C, the eight '0' cancel out,
    // ^ 'I' (49) = 75, ^ 03 = 76.
    EXPECT_EQ(eftFrame("A00000000I"), QByteArray("\x02" "A00000000I\x03" "\x76"));
    EXPECT_EQ(DodajKontrolniZnak(QByteArray("\x02" "A00000000I\x03")), QByteArray("\x02" "A00000000I\x03" "\x76"));
    EXPECT_EQ(DodajKontrolniZnak(""), QByteArray("\x7f"));
}

TEST(EftFrames, AmountAnswerByteForByte)
{
    // 7D ^ 'A' = 3C; ^ 'I' = 75; "00123456" = 07 -> 72; "0" -> 42; "123456789" = 31 -> 73;
    // "M" (4D) -> 3E; "0" -> 0E; "1234567890" twice cancels, "1234" = 04 -> 0A; ^ 03 = 09.
    const QByteArray expected = QByteArray("\x02" "A00000000" "I" "00123456" "0" "123456789" "M" "0"
                                           "123456789012345678901234" "\x03" "\x09");
    const QByteArray answer = amountAnswer("A00000000", "00123456");
    EXPECT_EQ(answer.size(), 57);
    EXPECT_EQ(answer, expected);
}

TEST(EftFrames, CardAmountDigits)
{
    const struct {
        const char* edtKartica;
        const char* digits;
    } cases[] = {
        {"1234,56", "00123456"},
        {"0,50", "00000050"},
        {"0,00", "00000000"},
        {"19,99", "00001999"},   // 19.99 * 100 lies just below 1999 in binary
        {"0,29", "00000029"},
        {"12,345", "00001234"},  // hundredths are cut, not rounded
        {"999999,99", "99999999"},
        {"1000000,00", "10000000"}, // nine digits: the first eight are sent
        {"12345678,9", "12345678"},
        {"1.234,56", "00123456"},
    };
    for (const auto& c : cases) {
        const std::optional<QByteArray> digits = cardAmountDigits(QString::fromUtf8(c.edtKartica));
        ASSERT_TRUE(digits) << c.edtKartica;
        EXPECT_EQ(*digits, c.digits) << c.edtKartica;
    }
    for (const char* bad : {"", "abc", "-5,00", "12,3x"})
        EXPECT_FALSE(cardAmountDigits(QString::fromUtf8(bad))) << bad;
}

TEST(EftFrames, ResultFields)
{
    QByteArray m(78, ' ');
    m.replace(0, 11, "\x02" "REF000042E");
    m.replace(11, 3, "000");
    m.replace(14, 19, "  5555444433332222 ");
    m.replace(33, 9, "XXXXXXXXX"); // byte 33 and bytes 34-41, not read
    m.replace(42, 6, "0815  ");
    m.replace(48, 10, "YYYYYYYYYY");
    m.replace(58, 16, "MASTERCARD      ");
    m += '\x03';
    m += DodajKontrolniZnak(m).back();
    const CardResult r = parseCardResult(m);
    EXPECT_EQ(r.reference, "REF000042");
    EXPECT_TRUE(r.approved());
    EXPECT_EQ(r.brojKartice, "5555444433332222");
    EXPECT_EQ(r.brojTransakcije, "0815");
    EXPECT_EQ(r.tipKartice, "MASTERCARD");
    m.replace(11, 3, "051");
    EXPECT_FALSE(parseCardResult(m).approved());
}

} // namespace
} // namespace kasomir::test
