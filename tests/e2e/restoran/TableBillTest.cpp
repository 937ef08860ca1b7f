#include "tests/e2e/restoran/RestoranFixture.h"

namespace kasomir::test {

using TableBill = RestoranTest;

// Table 3 as the waiter keys it: a cheque of 100, a card of 200, 1000 in cash, ZBIR. The
// device receives the whole queue, the bill is booked step by step, the table is emptied
// and freed.
TEST_P(TableBill, ChequeCardAndCashPayTheWholeTable)
{
    e->device->state().lastReceiptNumber = 299;
    open();
    EXPECT_EQ(e->front.sales.BrojStola, 3);
    EXPECT_EQ(e->screen.lblUkupno.caption(), "900,00");
    EXPECT_EQ(e->front.sales.BrojRacuna, 1);

    key("100", Key::F3);
    key("200", Key::F4);
    key("1000", Key::KeypadPlus);
    EXPECT_EQ(e->screen.panel.edtPovracaj.text(), "400,00");
    // Nothing is with the device before ZBIR.
    EXPECT_EQ(stored("SELECT COUNT(*) FROM PRODATO").toInt(), 0);

    if (informs())
        service.expectMessage();
    key({}, Key::Enter);
    if (informs()) {
        EXPECT_EQ(service.last().text, "pritisni ENTER za nastavak");
    }

    EXPECT_FALSE(e->device->state().receipt.has_value());
    const QString fiscal = informs() ? QStringLiteral("300") : QStringLiteral("0");
    EXPECT_EQ(rows("SELECT BROJ, STATUS, BRFISIS, REZIM, BRSTOLA, SIFOPER, CEK, KARTICA, GOTOVINA FROM RACUNI"),
              QStringList{"1|1|" + fiscal + "|1|3|2|100|200|600"});
    EXPECT_EQ(rows("SELECT sifra, prodato, iznos, storno FROM prodato WHERE brrac=1 ORDER BY rbr"),
              (QStringList{"1|2|100|0", "7|1|800|0", "1|1|50|0", "1|-1|-50|1"}));
    // The cash part is booked as a payment on every model, also where the end record carries it.
    EXPECT_EQ(rows("SELECT RBR, NACIN, IZNOS FROM RATE WHERE BROJ=1 ORDER BY RBR"),
              (QStringList{"1|1|100", "2|2|200", "3|0|600"}));
    EXPECT_EQ(stored("SELECT COUNT(*) FROM STOST").toInt(), 0);
    EXPECT_EQ(stored("SELECT SIFKONOB FROM STOLOVI WHERE BRSTOLA=3").toInt(), -1);
    EXPECT_DOUBLE_EQ(lager("1"), 98);
    EXPECT_DOUBLE_EQ(lager("7"), -1);
    EXPECT_DOUBLE_EQ(lager("8"), 12.4);
    EXPECT_DOUBLE_EQ(lager("9"), 8.17);

    // The screen is back for the next table: no table left to the waiter, the amounts at zero.
    EXPECT_TRUE(e->screen.edtUnosRest.enabled());
    EXPECT_TRUE(e->screen.DBGridStolovi.enabled());
    EXPECT_EQ(e->front.sales.BrojStola, 0);
    EXPECT_EQ(e->screen.lblUkupno.caption(), "0,00");
    EXPECT_EQ(e->front.sales.BrojRacuna, 2);
}

// An order line of an article the device does not know yet: the article check writes it to
// the device (and the mirror) before the bill goes, and the table is billed whole; code 2
// refuses it.
TEST_P(TableBill, AnArticleNewToTheDeviceIsWrittenFirst)
{
    {
        Database db;
        db.open(int(kind()), dir.path());
        db.execute("INSERT INTO STOST (RBR, BRSTOLA, SIFRA, BARKOD, NAZIV, STOPA, CENA, KOLICINA, IZNOS, STORNO, TURA) "
                   "VALUES (5, 3, '2', '8601234567899', 'MLEKO 1L', 0, 120, 1, 120, 0, 2)");
    }
    open();
    EXPECT_EQ(e->screen.lblUkupno.caption(), "1020,00");
    if (model() == 2) {
        // The Mirast device programs articles only in its own programming mode: the bill is
        // refused before anything goes.
        service.expect("TDialogMain", [](ModalModel& m) {
            EXPECT_EQ(static_cast<TDialogMain&>(m).tekst.text(), "Artikal sa sa sifrom 2 se ne nalazi u bazi kase!");
            static_cast<TDialogMain&>(m).Button1.click();
        });
        key({}, Key::Enter);
        EXPECT_TRUE(e->screen.edtUnosRest.enabled());
        EXPECT_EQ(stored("SELECT COUNT(*) FROM PRODATO").toInt(), 0);
        EXPECT_EQ(stored("SELECT COUNT(*) FROM STOST").toInt(), 5);
        return;
    }
    if (informs())
        service.expectMessage();
    key({}, Key::Enter);
    e->settle();
    EXPECT_EQ(rows("SELECT STATUS, GOTOVINA FROM RACUNI"), QStringList{"1|1020"});
    EXPECT_EQ(rows("SELECT sifra, prodato FROM prodato WHERE brrac=1 ORDER BY rbr"),
              (QStringList{"1|2", "7|1", "1|1", "1|-1", "2|1"}));
    EXPECT_EQ(e->mirror.count(), 3);
    EXPECT_EQ(e->mirror.at(2).KSIFRA, "2");
    EXPECT_EQ(e->device->state().articles.count(e->mirror.at(2).SIFRA), 1u);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM STOST").toInt(), 0);
}

// A table taken before anything was ordered has no bill: a fiscal device closes no receipt
// without a line. Neither ZBIR nor the emptying bill sends anything.
TEST_P(TableBill, ATableWithoutLinesIsNotBilled)
{
    open();
    key("5", Key::F8);
    const int requests = e->device->executedRequests();
    for (const bool emptying : {false, true}) {
        e->type({});
        if (emptying)
            e->screen.BtnIsprazni.click();
        else
            e->screen.keyDown(Key::Enter);
        EXPECT_EQ(e->screen.edtStatusRest.text(), "NA STOLU NEMA STAVKI ZA RACUN");
        EXPECT_TRUE(e->screen.edtUnosRest.enabled());
        e->settle();
    }
    EXPECT_EQ(e->device->executedRequests(), requests);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM RACUNI").toInt(), 0);
    EXPECT_EQ(stored("SELECT SIFKONOB FROM STOLOVI WHERE BRSTOLA=5").toInt(), 2);
}

// A bill that needs more records than the queue holds is refused before anything changes.
TEST_P(TableBill, ATableTooLongForOneBillIsRefused)
{
    {
        Database db;
        db.open(int(kind()), dir.path());
        db.execute("BEGIN");
        for (int rbr = 5; rbr <= 260; ++rbr)
            db.execute("INSERT INTO STOST (RBR, BRSTOLA, SIFRA, NAZIV, STOPA, CENA, KOLICINA, IZNOS, STORNO, TURA) "
                       "VALUES (:rbr, 3, '1', 'HLEB', 0, 50, 1, 50, 0, 3)",
                       {{"rbr", rbr}});
        db.execute("COMMIT");
    }
    open();
    const int requests = e->device->executedRequests();
    key("100", Key::F3);
    e->screen.keyDown(Key::Enter);
    EXPECT_EQ(e->screen.edtStatusRest.text(), "PREVISE STAVKI ZA JEDAN RACUN. RACUN STOLA PODELITE RASTAVLJANJEM");
    EXPECT_EQ(e->screen.panel.edtCek.text(), "100,00");
    EXPECT_EQ(e->screen.panel.edtGotovina.text(), "0,00");
    EXPECT_TRUE(e->screen.edtUnosRest.enabled());
    e->screen.BtnIsprazni.click();
    EXPECT_TRUE(e->screen.edtUnosRest.enabled());
    e->settle();
    EXPECT_EQ(e->device->executedRequests(), requests);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM STOST").toInt(), 260);
}

// A card typed for the table before the pizza was cancelled is more than the table now comes
// to: ZBIR sends nothing and asks for the payment again.
TEST_P(TableBill, ACardAboveTheTablesTotalIsNotSent)
{
    open();
    key("900", Key::F4);
    {
        // The pizza cancelled in the order window, which shows the table's new total on closing.
        Database db;
        db.open(int(kind()), dir.path());
        db.execute("INSERT INTO STOST (RBR, BRSTOLA, SIFRA, NAZIV, STOPA, CENA, KOLICINA, IZNOS, STORNO, TURA) "
                   "VALUES (5, 3, '7', 'PICA CAPRICIOSA', 0, 800, -1, -800, 1, 3)");
    }
    e->screen.ukupnoStola(100);
    const int requests = e->device->executedRequests();
    e->screen.keyDown(Key::Enter);
    EXPECT_EQ(e->screen.edtStatusRest.text(), "CEK I KARTICA PRELAZE IZNOS RACUNA. UNESITE PLACANJE PONOVO");
    EXPECT_EQ(e->screen.panel.edtKartica.text(), "0,00");
    EXPECT_TRUE(e->screen.edtUnosRest.enabled());
    e->settle();
    EXPECT_EQ(e->device->executedRequests(), requests);

    key({}, Key::F4);
    if (informs())
        service.expectMessage();
    key({}, Key::Enter);
    EXPECT_EQ(rows("SELECT NACIN, IZNOS FROM RATE WHERE BROJ=1 AND IZNOS<>0 ORDER BY RBR"), QStringList{"2|100"});
    EXPECT_EQ(stored("SELECT COUNT(*) FROM STOST").toInt(), 0);
}

KASOMIR_RESTORAN_CASES(TableBill, 1, 2, 3, 4, 5);

} // namespace kasomir::test
