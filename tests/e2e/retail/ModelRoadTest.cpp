#include "tests/e2e/retail/RoadFixture.h"

#include "device/Barcodes.h"

namespace kasomir::test {

// The retail bill of the cash registers' road on the Mirast device (code 2 programs it in the
// text protocol, code 3 in the binary one) and on the fiscal printer, which ends its receipts
// with a command of their own: two loaves by code, milk by its barcode, cheese by a weight
// barcode (both written to the device at sale time), a pizza with a bill of materials, the
// milk voided by its line number, a cheque, and "Zbir" with the cash that ends the receipt.
class ModelRoad : public RoadTest {
protected:
    void sellTheBill();
    // An article the device and the mirror hold before the bill.
    void programmed(const MirrorRow& row);
};

void ModelRoad::programmed(const MirrorRow& row)
{
    ASSERT_EQ(e->mirror.append(row), QString());
    e->device->state().articles[row.SIFRA] = {row.NAZIV.toLatin1(), qRound64(row.CENA * 100), row.PORESKA_GRUPA,
                                              BarkodToBCD(row.BARKOD)};
}

void ModelRoad::sellTheBill()
{
    const bool printer = model() == 4;
    // Code 2 writes no article while it sells: the article window has programmed them all.
    if (model() == 2) {
        programmed({"2", 2, "8601234567899", "MLEKO 1L", 120.0, 0});
        programmed({"11", 11, "2345678000000", "SIR NA MERU", 1000.0, 1});
    }
    e->device->state().lastReceiptNumber = 299;
    e->open();
    EXPECT_EQ(e->sales.BrojRacuna, 42);
    ASSERT_TRUE(e->form.edtUnos.enabled());

    keyTheRoadLines();
    EXPECT_EQ(line(5), "2|8601234567899|MLEKO 1L|-1,000|120|-120,00");
    EXPECT_EQ(e->form.lblUkupno.caption(), "2150,00");
    ASSERT_TRUE(e->device->state().receipt.has_value());
    EXPECT_EQ(e->device->state().receipt->lines.size(), 5);
    EXPECT_EQ(billLines(42).size(), 5);
    EXPECT_EQ(e->device->state().receipt->total(), 215000);

    e->type("200");
    e->press(Key::F3);
    EXPECT_EQ(rows("SELECT RBR, NACIN, IZNOS FROM RATE WHERE BROJ=42 AND GODINA=2025"), QStringList{"1|1|200"});

    e->type("2000");
    if (printer)
        service.expectMessage();
    e->form.BtnZbir.click();
    e->settle(2000);
    if (printer) {
        EXPECT_EQ(service.last().text, "pritisni ENTER za nastavak");
    }
    EXPECT_EQ(e->sales.SledeciRed, 1);
    EXPECT_EQ(e->form.lblUkupno.caption(), "0,00");
    EXPECT_TRUE(e->form.edtUnos.enabled());

    // The device closed the receipt under its next number; the fiscal printer reports it.
    EXPECT_EQ(e->device->state().lastReceiptNumber, 300u);
    EXPECT_EQ(rows("SELECT STATUS, COALESCE(BRFISIS, 0), CEK, KARTICA, GOTOVINA FROM RACUNI WHERE BROJ=42 AND "
                   "GODINA=2025"),
              QStringList{printer ? "1|300|200|0|1950" : "1|0|200|0|1950"});
    expectRoadBillBooked();
    EXPECT_EQ(e->sales.BrojRacuna, 43);
    // The fiscal printer has the operator signed on again for the next bill.
    EXPECT_EQ(e->device->state().receipt.has_value(), printer);
}

TEST_P(ModelRoad, BillFromTheFirstLineToTheEndOfTheReceipt) { sellTheBill(); }

// Cash handed over before "Zbir": Enter pays the rest in cash and the receipt ends at once.
TEST_P(ModelRoad, ZbirAfterCashEndsTheReceiptWithTheRest)
{
    const bool printer = model() == 4;
    e->open();
    e->enter("7");
    EXPECT_EQ(e->form.lblUkupno.caption(), "800,00");
    e->type("100");
    e->press(Key::F3);
    e->type("300");
    e->press(Key::KeypadPlus);
    EXPECT_EQ(e->form.edtPovracaj.text(), "-400,00");

    if (printer)
        service.expectMessage();
    e->press(Key::Enter);
    e->settle(2000);
    EXPECT_EQ(rows("SELECT STATUS, CEK, KARTICA, GOTOVINA FROM RACUNI WHERE BROJ=42 AND GODINA=2025"),
              QStringList{"1|100|0|700"});
    EXPECT_EQ(rows("SELECT RBR, NACIN, IZNOS FROM RATE WHERE BROJ=42 AND GODINA=2025 ORDER BY RBR"),
              (QStringList{"1|1|100", "2|0|300", "3|0|400"}));
    EXPECT_EQ(e->sales.BrojRacuna, 43);
    EXPECT_EQ(e->sales.SledeciRed, 1);
    EXPECT_EQ(e->form.edtPovracaj.text(), "0,00");
    EXPECT_TRUE(e->form.edtUnos.enabled());
}

using PrinterRoad = ModelRoad;

// The cash of "Zbir" refused on a receipt the cheque and the cash pay in part: the printer
// ends it, taking the rest as cash, and the next bill's payments leave its receipt open.
TEST_P(PrinterRoad, RefusedZbirCashDoesNotEndTheNextReceipt)
{
    e->open();
    e->enter("7");
    e->type("100");
    e->press(Key::F3);
    e->type("300");
    e->press(Key::KeypadPlus);
    e->device->faults().refusal = {1, 0, 0x01};
    service.expectMessage();
    e->press(Key::Enter);
    e->settle(2000);
    EXPECT_EQ(rows("SELECT RBR, NACIN, IZNOS FROM RATE WHERE BROJ=42 AND GODINA=2025 ORDER BY RBR"),
              (QStringList{"1|1|100", "2|0|300", "3|0|400"}));
    EXPECT_EQ(stored("SELECT STATUS FROM RACUNI WHERE BROJ=42 AND GODINA=2025").toInt(), 1);

    e->enter("7");
    e->type("100");
    e->press(Key::F3);
    e->settle(2000);
    ASSERT_TRUE(e->device->state().receipt.has_value());
    EXPECT_EQ(e->device->state().receipt->lines.size(), 1);
    EXPECT_EQ(stored("SELECT STATUS FROM RACUNI WHERE BROJ=43 AND GODINA=2025").toInt(), 0);
    EXPECT_EQ(e->sales.BrojRacuna, 43);
}

// A bill voided with "Storno racun (F12)" is finished in the books as voided: the printer gave
// its receipt no number, so the bill carries none (not the number of the receipt before it).
TEST_P(PrinterRoad, AVoidedReceiptCarriesNoFiscalNumber)
{
    e->device->state().lastReceiptNumber = 299;
    e->open();
    e->enter("7");
    service.expectMessage();
    e->press(Key::Enter);
    e->settle(2000);
    e->enter("7");
    service.expectMessage();
    e->press(Key::F12);
    e->settle(2000);
    EXPECT_EQ(e->device->state().lastReceiptNumber, 300u);
    EXPECT_EQ(rows("SELECT BROJ, STATUS, COALESCE(BRFISIS, 0) FROM RACUNI WHERE GODINA=2025 AND BROJ>41 ORDER BY BROJ"),
              (QStringList{"42|1|300", "43|1|0"}));
    EXPECT_EQ(billLines(43), (QStringList{"7|1|800|0", "7|-1|-800|1"}));
    EXPECT_EQ(e->sales.BrojRacuna, 44);
}

using MirastRoad = ModelRoad;

// "Zbir" with less cash than is due: the cash is paid, the receipt ended and the bill finished
// at once; the next bill's entry waits until the device has answered the end.
TEST_P(MirastRoad, TheNextBillWaitsForTheAnswerToTheEnd)
{
    e->open();
    e->enter("7");
    e->type("100");
    e->form.BtnZbir.click();
    for (int waited = 0; e->sales.BrojRacuna == 42 && waited < 5000; waited += 10)
        e->settle(10);
    ASSERT_EQ(e->sales.BrojRacuna, 43) << "the bill was finished";
    EXPECT_EQ(quint8(e->wire->writes.last().at(7)), 0x0B) << "the end is with the device";
    EXPECT_FALSE(e->form.edtUnos.enabled()) << "the entry waits for the end's answer";
    e->settle(2000);
    EXPECT_TRUE(e->form.edtUnos.enabled());
    EXPECT_EQ(rows("SELECT STATUS, GOTOVINA FROM RACUNI WHERE BROJ=42 AND GODINA=2025"), QStringList{"1|800"});
    EXPECT_EQ(e->device->state().journal.size(), 1);
}

class PrinterTcpRoad : public ModelRoad {
protected:
    bool overTcp() const override { return true; }
};

TEST_P(PrinterTcpRoad, BillOverTheTcpLink) { sellTheBill(); }

INSTANTIATE_TEST_SUITE_P(Devices, ModelRoad,
                         testing::Combine(testing::Values(2, 3, 4), testing::Values(DatabaseKind::Mdb, DatabaseKind::Dbf)),
                         roadCaseName);
INSTANTIATE_TEST_SUITE_P(Mirast, MirastRoad,
                         testing::Combine(testing::Values(2, 3), testing::Values(DatabaseKind::Mdb, DatabaseKind::Dbf)),
                         roadCaseName);
INSTANTIATE_TEST_SUITE_P(FiscalPrinter, PrinterRoad,
                         testing::Combine(testing::Values(4), testing::Values(DatabaseKind::Mdb, DatabaseKind::Dbf)),
                         roadCaseName);
INSTANTIATE_TEST_SUITE_P(FiscalPrinter, PrinterTcpRoad,
                         testing::Combine(testing::Values(4), testing::Values(DatabaseKind::Mdb, DatabaseKind::Dbf)),
                         roadCaseName);

} // namespace kasomir::test
