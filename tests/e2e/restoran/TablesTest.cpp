/*
 * Drives the waiter's table handling through the restaurant screen: taking a table by number or
 * from the picker, showing another, freeing one, and the answers to input that does not fit.
 * Commands enter through the screen's entry, keys and buttons, and their effect is read from the
 * STOLOVI rows, the table held by the sales object and the texts on the screen. SetUp opens the
 * screen and notes the device's request count, which TearDown compares after the test body.
 * Dialogs are answered by scripts that must be queued before the key or click that raises them.
 */
#include "tests/e2e/restoran/RestoranFixture.h"

#include "frontoffice/Konobari.h"

namespace kasomir::test {

namespace {

// The waiter's table commands on a cash register; none of them sends anything to the device.
class Tables : public RestoranTest {
protected:
    void SetUp() override
    {
        // The base goes first because open() works on the engine held in e.
        RestoranTest::SetUp();
        open();
        // Counted after the opening, which itself talks to the device and must not count against
        // the table commands.
        requests = e->device->executedRequests();
    }
    void TearDown() override
    {
        EXPECT_EQ(e->device->executedRequests(), requests) << "nothing is sent for a table command";
        RestoranTest::TearDown();
    }
    // A command typed and keyed at once, before the status line's timer runs.
    void command(const QString& text, Key k)
    {
        e->type(text);
        e->screen.keyDown(k);
        e->screen.keyUp(k);
    }
    // A row reads "table|waiter", and -1 in SIFKONOB marks a free table: "3|2" is table 3 with
    // waiter 2.
    QStringList tables() const { return rows("SELECT BRSTOLA, SIFKONOB FROM STOLOVI WHERE SIFKONOB<>-1 ORDER BY BRSTOLA"); }
    int requests = 0;
};

} // namespace

TEST_P(Tables, OpeningATableByItsNumber)
{
    // In order: not a number, not a whole number, the waiter's own table, another waiter's table,
    // and a number beyond the tables 1 to 10.
    const struct {
        const char* typed;
        const char* status;
    } refused[] = {{"x5", "POGRESAN UNOS"}, {"2,5", "POGRESAN UNOS"}, {"3", "STO NIJE SLOBODAN"},
                   {"6", "STO NIJE SLOBODAN"}, {"11", "STO NIJE SLOBODAN"}};
    {
        Database db;
        db.open(int(kind()), dir.path());
        // Written through a separate connection after the screen has opened, so refusing 6 depends
        // on F8 seeing the new row.
        db.execute("UPDATE STOLOVI SET SIFKONOB=1 WHERE BRSTOLA=6");
    }
    for (const auto& r : refused) {
        command(r.typed, Key::F8);
        EXPECT_EQ(e->screen.edtStatusRest.text(), r.status) << r.typed;
        EXPECT_EQ(tables(), (QStringList{"3|2", "6|1"})) << r.typed;
        EXPECT_EQ(e->front.sales.BrojStola, 3) << r.typed;
    }
    key("5", Key::F8);
    EXPECT_EQ(tables(), (QStringList{"3|2", "5|2", "6|1"}));
    EXPECT_EQ(e->front.sales.BrojStola, 5);
    EXPECT_EQ(e->dm.stolovi.field("BRSTOLA").asInteger(), 5) << "the tables grid is on the new table";
    EXPECT_EQ(e->dm.stolovi.recordCount(), 2) << "the waiter's tables only";
    EXPECT_EQ(e->screen.lblUkupno.caption(), "0,00");
    EXPECT_EQ(e->screen.edtUnosRest.text(), "");
    // The status line empties itself.
    key("x", Key::F8);
    e->settle(TfrmRestoran::StatusMs);
    EXPECT_EQ(e->screen.edtStatusRest.text(), "");
}

TEST_P(Tables, ThePickerOffersTheFreeTables)
{
    QStringList offered;
    // The script runs inside the key() call below. The refused 3 must leave the picker open, or 7
    // could not be entered after it.
    service.expect("TfrmOtvSto", [&offered](ModalModel& m) {
        auto& picker = static_cast<TfrmOtvSto&>(m);
        DataSet& free = picker.DBGrid1.dataSet();
        for (free.first(); !free.eof(); free.next())
            offered << free.field("BRSTOLA").asString();
        picker.Edit1.setText("3");
        picker.Edit1Enter();
        EXPECT_EQ(picker.IzabraniSto, "") << "a table that is not free is not picked";
        picker.Edit1.setText("7");
        picker.Edit1Enter();
    });
    key({}, Key::F8);
    // Table 3 is missing because it is taken; 10 stands last, so the order is by number and not by
    // text.
    EXPECT_EQ(offered, (QStringList{"1", "2", "4", "5", "6", "7", "8", "9", "10"}));
    EXPECT_EQ(tables(), (QStringList{"3|2", "7|2"}));
    EXPECT_EQ(e->front.sales.BrojStola, 7);

    // A row of the grid picked; then the picker closed without a choice changes nothing.
    service.expect("TfrmOtvSto", [](ModalModel& m) { static_cast<TfrmOtvSto&>(m).DBGrid1.pick(0); });
    // With 3 and 7 taken the free list is 1, 2, 4, 5, 6, 8, 9, 10, so row 0 is table 1.
    key({}, Key::F8);
    EXPECT_EQ(tables(), (QStringList{"1|2", "3|2", "7|2"}));
    service.expect("TfrmOtvSto", [](ModalModel& m) { m.close(); });
    key({}, Key::F8);
    EXPECT_EQ(tables(), (QStringList{"1|2", "3|2", "7|2"}));
    EXPECT_EQ(e->front.sales.BrojStola, 1);
}

TEST_P(Tables, FreeingTablesAndTheCommandsThatNeedOne)
{
    e->screen.BtnOslobodi.click();
    EXPECT_EQ(e->screen.edtStatusRest.text(), "STO NIJE PRAZAN!");
    EXPECT_EQ(tables(), QStringList{"3|2"});

    key("8", Key::F8);
    // Table 8 has no order lines, so it can be freed, and the screen falls back to table 3 with
    // its 900,00.
    e->screen.BtnOslobodi.click();
    EXPECT_EQ(tables(), QStringList{"3|2"});
    EXPECT_EQ(e->front.sales.BrojStola, 3) << "another of the waiter's tables";
    EXPECT_EQ(e->screen.lblUkupno.caption(), "900,00");

    // Clicking a table shows it.
    key("9", Key::F8);
    e->screen.DBGridStolovi.click(0);
    EXPECT_EQ(e->front.sales.BrojStola, 3);
    EXPECT_EQ(e->screen.lblUkupno.caption(), "900,00");
    // The grid holds tables 3 and 9, so row 1 is table 9; freeing it leaves the waiter with table
    // 3 alone.
    e->screen.DBGridStolovi.click(1);
    e->screen.BtnOslobodi.click();

    // The split of a table without lines or rounds, and an order without a table.
    key("2", Key::F8);
    for (RadioButton* kind : {&e->screen.rba, &e->screen.rbt}) {
        kind->click();
        service.expect("TDialogMain", [](ModalModel& m) {
            auto& box = static_cast<TDialogMain&>(m);
            EXPECT_EQ(box.Naslov.caption(), "Greska");
            EXPECT_EQ(box.tekst.text(), "Nijedan artikal nije unet!");
            box.Button1.click();
        });
        e->screen.BtnRastavljanje.click();
        EXPECT_EQ(e->start.RastavljanjePoArtiklima + e->start.RastavljanjePoTurama, 0);
    }
    e->screen.BtnOslobodi.click();
    // The record number counts from 1 and the grid's rows from 0, hence the subtraction: record 1
    // is row 0.
    e->dm.stolovi.locate(QStringLiteral("BRSTOLA"), 3);
    e->screen.DBGridStolovi.click(e->dm.stolovi.recNo() - 1);
    {
        Database db;
        db.open(int(kind()), dir.path());
        // Without its order lines table 3 is no longer refused as "not empty" and can be freed
        // like the others.
        db.execute("DELETE FROM STOST");
    }
    e->screen.BtnOslobodi.click();
    EXPECT_EQ(tables(), QStringList{});
    EXPECT_EQ(e->front.sales.BrojStola, 0) << "the waiter's last table";
    service.expect("TDialogMain", [](ModalModel& m) {
        EXPECT_EQ(static_cast<TDialogMain&>(m).tekst.text(), "Prvo morate otvoriti neki sto!");
        static_cast<TDialogMain&>(m).Button1.click();
    });
    e->press(Key::Insert);
}

TEST_P(Tables, AnAmountThatIsNoNumberChangesNothing)
{
    for (const Key k : {Key::F3, Key::F4, Key::KeypadPlus}) {
        // The expected text is the same for the three keys, so one left from the previous round
        // would hide a key that reports nothing.
        e->screen.edtStatusRest.clear();
        e->type("12,5x");
        e->screen.keyDown(k);
        EXPECT_EQ(e->screen.edtStatusRest.text(), "POGRESAN BROJ");
        // The four amounts are joined into one string: "0,00" four times over.
        EXPECT_EQ(e->screen.panel.edtCek.text() + e->screen.panel.edtKartica.text() + e->screen.panel.edtGotovina.text()
                      + e->screen.panel.edtPovracaj.text(),
                  "0,000,000,000,00");
    }
    EXPECT_EQ(stored("SELECT COUNT(*) FROM RACUNI").toInt(), 0);
}

KASOMIR_RESTORAN_CASES(Tables, 1);

} // namespace kasomir::test
