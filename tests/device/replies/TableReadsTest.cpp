#include "core/Cp1251.h"
#include "device/DeviceCharset.h"
#include "tests/device/replies/JobFixture.h"

namespace kasomir::test {

// The code lists window empties the table before it starts a read.
class TableReadsTest : public JobTest {
protected:
    void emptyTable(Table& table)
    {
        ASSERT_TRUE(runEvent([&] {
            table.first();
            while (!table.isEmpty())
                table.remove();
        }));
    }
};

// All 25 operator entries are asked for in turn; the empty ones add no row, the names come
// out of the device character set, and only operator 0 is an administrator.
TEST_P(TableReadsTest, OperatorsFillKonobari)
{
    auto& ops = device->state().operators;
    ops[3] = {kodiraj(toCp1251(u"Љиљана Ђурић")), 4294967};
    ops[24] = {QByteArrayLiteral("ZADNJI"), 24};
    emptyTable(dm.konobari);

    start([this] { link.CitanjeOperatera(0); });

    EXPECT_EQ(port->writes[firstWrite].toHex(' '), bin("aa0111 123456 21 75 01 00").toHex(' '));
    QList<int> asked;
    for (int n = 0; n <= 24; ++n)
        asked << n;
    EXPECT_EQ(numbers(), asked);
    EXPECT_EQ(rows("SELECT RBR, SIFKONOB, NAZIV, ADMIN FROM KONOBARI ORDER BY RBR"),
              (QStringList{"0|0|ADMIN|1", "1|1111|KASIR 1|0", QStringLiteral("3|4294967|Љиљана Ђурић|0"),
                           "24|24|ZADNJI|0"}));
    // Disabled again before each next request, enabled once the read has ended.
    EXPECT_TRUE(view.operatorRead);
    EXPECT_EQ(view.operatorReadToggles, 24 * 2 + 1);
    EXPECT_EQ(link.awaitingReply, 0);
}

// Two entries with the same code: the table refuses the second with its own message, and
// the read goes on with the entries after it.
TEST_P(TableReadsTest, RefusedOperatorRowIsLeftOut)
{
    device->state().operators[2] = {QByteArrayLiteral("DUPLI"), 1111};
    device->state().operators[5] = {QByteArrayLiteral("PETI"), 5};
    emptyTable(dm.konobari);
    service.expectMessage();

    start([this] { link.CitanjeOperatera(0); });

    EXPECT_EQ(service.last().text, QStringLiteral("Konobar/Operater sa tom sifrom vec postoji!"));
    EXPECT_EQ(numbers().size(), 25);
    EXPECT_EQ(rows("SELECT RBR, SIFKONOB FROM KONOBARI ORDER BY RBR"), (QStringList{"0|0", "1|1111", "5|5"}));
    EXPECT_FALSE(dm.konobari.editing());
    EXPECT_TRUE(view.operatorRead);
}

// Groups 0 to 8 each add a row; a rate that is not set (0xFF 0xFF) is stored as 0.
TEST_P(TableReadsTest, TaxRatesFillPorstope)
{
    device->state().taxRates = {2000, 1000, 0, 1000, -1, 850, -1, -1, 65535};
    emptyTable(dm.porstope);

    start([this] { link.CitanjeStopa(0); });

    EXPECT_EQ(port->writes[firstWrite].toHex(' '), bin("aa0111 123456 21 6b 01 00").toHex(' '));
    EXPECT_EQ(numbers(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(rows("SELECT STOPA, IZNOS FROM PORSTOPE ORDER BY STOPA"),
              (QStringList{"0|20", "1|10", "2|0", "3|10", "4|0", "5|8.5", "6|0", "7|0", "8|0"}));
    EXPECT_TRUE(view.taxRateRead);
}

// The reply fields at the offsets the device puts them: a hand-made tax rate E8 03 is 10.00.
TEST_P(TableReadsTest, TaxRateFromItsReplyBytes)
{
    emptyTable(dm.porstope);
    device->faults().silentRequests = 1;
    ASSERT_TRUE(runEvent([this] { link.CitanjeStopa(8); }));
    const auto sent = port->writes.size();
    ASSERT_TRUE(runEvent([this] { link.ComPortRxChar(bin("aa0111 123456 21 6b 05 08 0000 e803")); }));

    EXPECT_EQ(rows("SELECT STOPA, IZNOS FROM PORSTOPE"), QStringList{"8|10"});
    EXPECT_EQ(port->writes.size(), sent); // group 8 ends the read
    EXPECT_TRUE(view.taxRateRead);
    EXPECT_FALSE(link.TimerKasa.enabled());
}

INSTANTIATE_TEST_SUITE_P(CashRegisters, TableReadsTest,
                         testing::Combine(testing::Values(1, 5), testing::Values(DatabaseKind::Mdb, DatabaseKind::Dbf)),
                         billCaseName);

} // namespace kasomir::test
