#include "tests/e2e/retail/RoadFixture.h"

#include "data/mirror/ArticleMirrorFile.h"

namespace kasomir::test {

using RetailRoad = RoadTest;

// The whole bill as the cashier keys it: two loaves by code, milk by its barcode, cheese by
// a weight barcode (both written to the device at sale time), a pizza with a bill of
// materials, the milk voided by its line number, a cheque and the cash that closes the
// receipt.
TEST_P(RetailRoad, BillFromTheFirstLineToTheFiscalReceiptNumber)
{
    e->device->state().lastReceiptNumber = 299;
    e->open();
    EXPECT_EQ(e->sales.BrojRacuna, 42);

    keyTheRoadLines();
    EXPECT_EQ(line(1), "1||HLEB|2,000|50|100,00");
    EXPECT_EQ(line(3), "11|2345678000000|SIR NA MERU|1,250|1000|1250,00");
    EXPECT_EQ(line(5), "2|8601234567899|MLEKO 1L|-1,000|120|-120,00");
    EXPECT_EQ(e->form.lblUkupno.caption(), "2150,00");
    // Every line is with the device and in the database as soon as it was acknowledged.
    EXPECT_EQ(e->device->state().receipt->lines.size(), 5);
    EXPECT_EQ(billLines(42).size(), 5);

    e->type("200");
    e->press(Key::F3);
    EXPECT_EQ(rows("SELECT RBR, NACIN, IZNOS FROM RATE WHERE BROJ=42 AND GODINA=2025"), QStringList{"1|1|200"});
    EXPECT_EQ(stored("SELECT STATUS FROM RACUNI WHERE BROJ=42 AND GODINA=2025").toInt(), 0);

    e->type("2000");
    service.expectMessage();
    e->form.BtnZbir.click();
    e->settle();
    EXPECT_EQ(service.last().text, "pritisni ENTER za nastavak");
    // The screen is ready for the next bill.
    EXPECT_EQ(e->sales.SledeciRed, 1);
    EXPECT_EQ(line(1), "|||||");
    EXPECT_EQ(e->form.lblUkupno.caption(), "0,00");

    EXPECT_FALSE(e->device->state().receipt.has_value());
    EXPECT_EQ(e->device->state().lastReceiptNumber, 300u);
    EXPECT_EQ(rows("SELECT STATUS, BRFISIS, CEK, KARTICA, GOTOVINA FROM RACUNI WHERE BROJ=42 AND GODINA=2025"),
              QStringList{"1|300|200|0|1950"});
    expectRoadBillBooked();

    // The articles written at sale time, alike in the device, the mirror and "artikli.dat".
    ASSERT_EQ(e->mirror.count(), 4);
    QStringList written;
    for (int i = 2; i < 4; ++i) {
        const MirrorRow r = e->mirror.at(i);
        written << r.KSIFRA + u'|' + r.BARKOD + u'|' + r.NAZIV;
        ASSERT_EQ(e->device->state().articles.count(r.SIFRA), 1u);
        EXPECT_EQ(QString::fromLatin1(e->device->state().articles.at(r.SIFRA).name), r.NAZIV);
    }
    EXPECT_EQ(written, (QStringList{"2|8601234567899|MLEKO 1L", "11|2345678000000|SIR NA MERU"}));
    ArticleMirror saved;
    ASSERT_EQ(ArticleMirrorFile(dir.path()).load(saved).ishod, ArticleMirrorFile::Ishod::Ucitano);
    ASSERT_EQ(saved.count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(saved.at(i), e->mirror.at(i));

    // The year's highest bill plus one (last year's 99 does not count), also for the next
    // opening, which finds nothing unfinished.
    EXPECT_EQ(e->sales.BrojRacuna, 43);
    restart();
    e->open();
    EXPECT_EQ(e->sales.BrojRacuna, 43);
}

KASOMIR_ROAD_CASES(RetailRoad);

} // namespace kasomir::test
