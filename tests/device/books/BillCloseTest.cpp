/*
 * Closes bills through ZavrsetakRacuna and checks the database, the program state and the devices
 * afterwards. Closing sets STATUS to 1, stores the fiscal number, works out the next bill number
 * within the year and clears the retail screen. The model code decides about the message box, the
 * drawer command and the display.
 */
#include "tests/device/books/BooksFixture.h"

namespace kasomir::test {
namespace {

using BillCloseTest = BooksTest;

TEST_P(BillCloseTest, FinishedBillGetsStatusFiscalNumberAndTheNextNumber)
{
    // Bill 50 belongs to 2024 and must not count: the next number is 7 + 1 = 8, not 51.
    dm.kasadb.execute("INSERT INTO prodato (rbr, brrac, godina, sifra, naziv, cena, storno, stopa, prodato, iznos) "
                      "VALUES (1, 50, 2024, '1', 'HLEB', 50, 0, 0, 1, 50)");
    state.BrojRacuna = 7;
    books.UpisStavke(sale("1", 1, 50));
    retail.grid.setCell(1, 1, "1");
    state.SledeciRed = 2;
    service.expectMessage();
    books.ZavrsetakRacuna(123456);

    EXPECT_EQ(service.last().window, "information");
    EXPECT_EQ(service.last().text, "pritisni ENTER za nastavak");
    EXPECT_EQ(stored("SELECT STATUS||' '||BRFISIS FROM RACUNI WHERE BROJ=7").toString(), "1 123456");
    EXPECT_EQ(state.BrojRacuna, 8) << "the year's highest bill number + 1";
    EXPECT_EQ(state.SledeciRed, 1) << "the retail screen is cleared";
    EXPECT_EQ(retail.grid.cell(1, 1), "");
    EXPECT_TRUE(port.written.isEmpty()) << "no drawer configured";
}

TEST_P(BillCloseTest, AReceiptNumberBeyondTheColumnStillFinishesTheBill)
{
    state.BrojRacuna = 2;
    books.UpisStavke(sale("1", 1, 50));
    service.expectMessage();
    // The largest unsigned 32-bit value is stored as 0, and STATUS still becomes 1.
    books.ZavrsetakRacuna(4294967295u);
    EXPECT_EQ(stored("SELECT STATUS||' '||BRFISIS FROM RACUNI WHERE BROJ=2").toString(), "1 0");
}

TEST_P(BillCloseTest, FirstBillOfTheYearIsNumberOne)
{
    dm.kasadb.execute("INSERT INTO prodato (rbr, brrac, godina, sifra, naziv, cena, storno, stopa, prodato, iznos) "
                      "VALUES (1, 50, 2024, '1', 'HLEB', 50, 0, 0, 1, 50)");
    // The counter says 50, but nothing has been sold this year, so the number restarts at 1
    // instead of going on to 51.
    state.BrojRacuna = 50;
    service.expectMessage();
    books.ZavrsetakRacuna();
    EXPECT_EQ(state.BrojRacuna, 1);
}

TEST_P(BillCloseTest, BoxDrawerAndDisplayByModel)
{
    struct Case {
        int model;
        bool drawer;
        bool box;
        bool drawerSent;
        bool display;
    };
    // Models 2 and 3 get neither box nor drawer command even with a drawer connected. Model 4
    // starts the display in the row without a drawer, and not in the one where the drawer command
    // is sent.
    const Case cases[] = {
        {1, true, true, true, false},
        {5, false, true, false, false},
        {2, true, false, false, false},
        {3, true, false, false, false},
        {4, false, true, false, true},
        {4, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.model << " drawer " << c.drawer);
        link.ModelKase = c.model;
        // A sent drawer command leaves this at 1, which would carry over into the next row.
        link.auxCommandPending = 0;
        port.written.clear();
        bool displayStarted = false;
        books.PokreniDisplej = [&] { displayStarted = true; };
        books.fiokaPovezana = [&] { return c.drawer; };
        if (c.box)
            service.expectMessage();
        books.ZavrsetakRacuna(1);
        service.verify();
        EXPECT_EQ(!port.written.isEmpty(), c.drawerSent);
        EXPECT_EQ(link.auxCommandPending, c.drawerSent ? 1 : 0);
        EXPECT_EQ(displayStarted, c.display);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, BillCloseTest, testing::Values(DatabaseKind::Mdb, DatabaseKind::Dbf), kindName);

} // namespace
} // namespace kasomir::test
