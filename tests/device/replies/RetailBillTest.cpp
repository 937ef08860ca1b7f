#include "tests/device/replies/BillFixture.h"

#include "data/mirror/ArticleMirrorFile.h"

namespace kasomir::test {

namespace {

const QString billLines = QStringLiteral(
    "SELECT TRIM(sifra), prodato, iznos, storno FROM prodato WHERE brrac=42 AND godina=2025 ORDER BY iznos");
const QString billPayments =
    QStringLiteral("SELECT RBR, NACIN, IZNOS FROM RATE WHERE BROJ=42 AND GODINA=2025 ORDER BY RBR");

} // namespace

using RetailBill = BillTest;

// A retail bill from the opening to the fiscal receipt number: lines sold from the mirror and
// one written to the device at sale time, a void line, a cheque that leaves an amount due
// and the cash payment that completes the receipt.
TEST_P(RetailBill, RunsFromTheOpeningToTheFiscalReceiptNumber)
{
    device->state().lastReceiptNumber = 299; // the next receipt, 300, is 00 00 01 2C on the wire
    open();
    sell("1", 2);
    EXPECT_TRUE(screen.unos.enabled());
    sell("2", 1); // not on the device yet: written under the next free number, then sold
    sell("7", 1); // its components are SIR and SUNKA
    sell("1", 1, true);
    pay(1, 200);
    // After the cheque 770,00 are still due; the bill is open in the database.
    EXPECT_EQ(rows(billPayments), QStringList{"1|1|200"});
    EXPECT_EQ(rows("SELECT STATUS, COALESCE(BRFISIS, 0) FROM RACUNI WHERE BROJ=42 AND GODINA=2025"), QStringList{"0|0"});

    service.expectMessage();
    pay(0, 1000, 770);

    EXPECT_EQ(service.last().text, QStringLiteral("pritisni ENTER za nastavak"));
    EXPECT_FALSE(device->state().receipt.has_value());
    ASSERT_EQ(device->state().lastReceiptNumber, 300u);
    EXPECT_EQ(rows("SELECT STATUS, BRFISIS, CEK, KARTICA, GOTOVINA FROM RACUNI WHERE BROJ=42 AND GODINA=2025"),
              QStringList{"1|300|200|0|770"});
    EXPECT_EQ(rows(billLines), (QStringList{"1|-1|-50|1", "1|2|100|0", "2|1|120|0", "7|1|800|0"}));
    // The cash part of the bill, not the 1000,00 handed over.
    EXPECT_EQ(rows(billPayments), (QStringList{"1|1|200", "2|0|770"}));

    EXPECT_DOUBLE_EQ(lager("1"), 99);
    EXPECT_DOUBLE_EQ(lager("2"), 39);
    EXPECT_DOUBLE_EQ(lager("7"), -1);
    EXPECT_DOUBLE_EQ(lager("8"), 12.4);
    EXPECT_DOUBLE_EQ(lager("9"), 8.17);

    // The year's highest bill is 42 now (last year's 99 does not count).
    EXPECT_EQ(state.BrojRacuna, 43);
    EXPECT_EQ(screenLines(), 0);
    EXPECT_EQ(screen.ukupno.caption(), QStringLiteral("0,00"));
    EXPECT_EQ(device->state().drawerOpenings, 0);
    EXPECT_EQ(link.auxCommandPending, 0);

    // The article written at sale time, in the device, the mirror and its file alike.
    ASSERT_EQ(mirror.count(), 3);
    const MirrorRow written = mirror.at(2);
    EXPECT_EQ(written.KSIFRA, QStringLiteral("2"));
    EXPECT_EQ(written.BARKOD, QStringLiteral("8601234567899"));
    EXPECT_EQ(written.NAZIV, QStringLiteral("MLEKO 1L"));
    EXPECT_DOUBLE_EQ(written.CENA, 120);
    EXPECT_EQ(device->state().articles.count(written.SIFRA), 1u);
    ArticleMirror saved;
    ASSERT_EQ(ArticleMirrorFile(dir.path()).load(saved).ishod, ArticleMirrorFile::Ishod::Ucitano);
    ASSERT_EQ(saved.count(), 3);
    EXPECT_EQ(saved.at(2), written);
}

// A completing cash payment that carries no cash part adds no cash RATE row; the cash total
// is still worked out from the lines. A completing cheque is booked as any payment.
TEST_P(RetailBill, CompletingPaymentsBookTheirOwnWay)
{
    open();
    sell("1", 2);
    pay(1, 30);
    service.expectMessage();
    pay(0, 70, 0);
    EXPECT_EQ(rows("SELECT STATUS, BRFISIS, CEK, KARTICA, GOTOVINA FROM RACUNI WHERE BROJ=42 AND GODINA=2025"),
              QStringList{"1|1|30|0|70"});
    EXPECT_EQ(rows(billPayments), QStringList{"1|1|30"});

    open();
    sell("1", 1);
    service.expectMessage();
    pay(2, 50);
    EXPECT_EQ(rows("SELECT STATUS, BRFISIS, CEK, KARTICA, GOTOVINA FROM RACUNI WHERE BROJ=43 AND GODINA=2025"),
              QStringList{"1|2|0|50|0"});
    EXPECT_EQ(rows("SELECT RBR, NACIN, IZNOS FROM RATE WHERE BROJ=43"), QStringList{"1|2|50"});
}

// The drawer opens after the bill when one is connected; its acknowledgement books nothing.
TEST_P(RetailBill, OpensTheDrawerAfterTheBill)
{
    fioka = true;
    open();
    sell("1", 1);
    service.expectMessage();
    pay(0, 50, 50);
    EXPECT_EQ(device->state().drawerOpenings, 1);
    EXPECT_EQ(link.auxCommandPending, 0);
    EXPECT_EQ(count("prodato"), 1);
    EXPECT_EQ(count("RATE"), 1);
    EXPECT_EQ(link.stepIndex, 3); // header, line and drawer answered 0x1F; the closing counts none
}

INSTANTIATE_TEST_SUITE_P(CashRegisters, RetailBill,
                         testing::Combine(testing::Values(1, 5), testing::Values(DatabaseKind::Mdb, DatabaseKind::Dbf)),
                         billCaseName);

} // namespace kasomir::test
