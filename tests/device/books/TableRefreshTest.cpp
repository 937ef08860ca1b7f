/*
 * Checks how a table is cleaned up after its bill: which order lines leave the database, whether
 * the table is freed, and which windows are reset. billOf() lays the bill records into the link,
 * and OsveziSto then walks them up to a given count, removing the order line that each sale record
 * names by `rbr`. The same clean-up is also reached through ZavrsetakRacuna and through the link's
 * time-out. Line numbers and rounds are compared as text from linesLeft(), and holder() gives -1
 * for a free table.
 */
#include "tests/device/books/BooksFixture.h"

namespace kasomir::test {
namespace {

// Waiter 2 holds table 3 (four lines in three rounds, 1000,00 in all) and table 5 (50,00).
class TableRefreshTest : public BooksTest {
protected:
    void seed(Database& db) override
    {
        db.execute("UPDATE STOLOVI SET SIFKONOB=2 WHERE BRSTOLA IN (3, 5)");
        const char* insert = "INSERT INTO STOST (RBR, BRSTOLA, SIFRA, NAZIV, STOPA, CENA, KOLICINA, IZNOS, STORNO, TURA) "
                             "VALUES (:rbr, :sto, '4', 'KAFA', 0, :iznos, 1, :iznos, 0, :tura)";
        // Each row is line number, table, amount and round. The quantity is 1 throughout, so the
        // amount serves as the price too.
        const int lines[][4] = {{1, 3, 100, 1}, {2, 3, 200, 1}, {3, 3, 300, 2}, {4, 3, 400, 3}, {1, 5, 50, 1}};
        for (const auto& l : lines)
            db.execute(insert, {{"rbr", l[0]}, {"sto", l[1]}, {"iznos", l[2]}, {"tura", l[3]}});
    }
    void SetUp() override
    {
        BooksTest::SetUp();
        start.RezimRestoran = 1;
        // The filter leaves tables 3 and 5 with the current row on 3; once 3 is freed, 5 is the
        // one left to move to.
        dm.stolovi.setFilter({{"SIFKONOB", 2}});
        dm.stolovi.locate("BRSTOLA", 3);
        state.BrojStola = 3;
        // 9,00 is a marker: a box that was reset reads 0,00 afterwards and one left alone still
        // shows 9,00.
        for (PanelControls* p : std::initializer_list<PanelControls*>{&restaurant, &byArticles, &byRounds})
            for (TextField* f : {&p->cek, &p->kartica, &p->gotovina, &p->povracaj})
                f->setText("9,00");
        restaurant.ukupno.setCaption("1000,00");
        restaurant.grid.setEnabled(false);
        restaurant.unos.setEnabled(false);
        QObject::connect(&restaurant.unos, &Control::focusRequested, [this] { ++focusRequests; });
    }
    // The table bill: its opening, a sale line for each order line, a payment, the end.
    void billOf(std::initializer_list<int> rbr)
    {
        // The opening takes index 0, so sale lines start at 1: for four lines the payment is at 5
        // and the end at 6.
        int i = 0;
        link.StavkeRacuna[std::size_t(i++)].vrsta = 100;
        for (int r : rbr) {
            link.StavkeRacuna[std::size_t(i)].vrsta = 200;
            link.StavkeRacuna[std::size_t(i++)].rbr = r;
        }
        link.StavkeRacuna[std::size_t(i++)].vrsta = 300;
        link.StavkeRacuna[std::size_t(i)].vrsta = -1;
        link.StavkeRacuna[std::size_t(i + 1)] = link.StavkeRacuna[1]; // after the end: never billed
    }
    QString linesLeft(int sto) const
    {
        return stored("SELECT group_concat(RBR||':'||TURA, ' ') FROM (SELECT * FROM STOST WHERE BRSTOLA=:s ORDER BY RBR)",
                      {{"s", sto}})
            .toString();
    }
    int holder(int sto) const { return storedInt("SELECT SIFKONOB FROM STOLOVI WHERE BRSTOLA=:s", {{"s", sto}}); }

    int focusRequests = 0;
};

TEST_P(TableRefreshTest, FinishedWholeTableBillEmptiesAndFreesTheTable)
{
    billOf({1, 2, 3, 4});
    // Six records cover the opening, the four lines and the payment.
    books.OsveziSto(6, true, true);
    EXPECT_EQ(linesLeft(3), "");
    EXPECT_EQ(holder(3), -1);
    EXPECT_EQ(state.BrojStola, 5) << "the waiter's next table";
    EXPECT_EQ(restaurant.amounts(), "0,00|0,00|0,00|0,00|50,00");
    EXPECT_TRUE(restaurant.grid.enabled() && restaurant.unos.enabled());
    EXPECT_EQ(focusRequests, 1);
    EXPECT_EQ(linesLeft(5), "1:1");
}

TEST_P(TableRefreshTest, GivenUpBillRemovesOnlyTheLinesSent)
{
    billOf({1, 2, 3, 4});
    books.OsveziSto(2, false, false); // the opening and the first line were acknowledged
    EXPECT_EQ(linesLeft(3), "2:1 3:2 4:3");
    EXPECT_EQ(holder(3), 2);
    EXPECT_EQ(state.BrojStola, 3);
    EXPECT_EQ(restaurant.amounts(), "9,00|9,00|9,00|9,00|900,00");
    EXPECT_TRUE(restaurant.grid.enabled() && restaurant.unos.enabled());
    EXPECT_EQ(focusRequests, 0);
}

TEST_P(TableRefreshTest, LinesAfterTheEndRecordAreNeverBilled)
{
    billOf({1});
    // The count runs far beyond the end record at index 3, so that record has to stop the walk.
    books.OsveziSto(256, true, false);
    EXPECT_EQ(linesLeft(3), "2:1 3:2 4:3");
    EXPECT_EQ(holder(3), 2) << "lines are left on the table";
}

TEST_P(TableRefreshTest, PartialBillByArticlesFreesTheTableOnlyWhenFinishedEmpty)
{
    start.RastavljanjePoArtiklima = 1;
    struct Case {
        bool finished;
        int holder;
    };
    // Both cases work on one database, so their order matters. The first empties the table but
    // leaves it with waiter 2; the second finds no lines and frees it because the bill is
    // finished.
    for (const Case c : {Case{false, 2}, Case{true, -1}}) {
        SCOPED_TRACE(c.finished);
        byArticles.chosen.append("1", "KAFA");
        byArticles.list.setEnabled(false);
        billOf({1, 2, 3, 4});
        books.OsveziSto(256, c.finished, false);
        EXPECT_EQ(linesLeft(3), "");
        EXPECT_EQ(holder(3), c.holder);
        EXPECT_EQ(byArticles.chosen.count(), 0);
        EXPECT_TRUE(byArticles.list.enabled() && byArticles.chosen.enabled() && byArticles.unos.enabled());
        EXPECT_EQ(byArticles.amounts(), "0,00|0,00|0,00|0,00|0,00");
        EXPECT_EQ(restaurant.ukupno.caption(), "1000,00") << "the restaurant window is not touched";
    }
}

TEST_P(TableRefreshTest, PartialBillByRoundsRenumbersTheLaterRounds)
{
    start.RastavljanjePoTurama = 1;
    // List index 0 stands for round 1.
    byRounds.selected = 0;
    billOf({1});
    books.OsveziSto(256, false, false);
    EXPECT_EQ(linesLeft(3), "2:1 3:2 4:3") << "round 1 still has a line";
    EXPECT_TRUE(byRounds.items.isEmpty());

    billOf({2});
    books.OsveziSto(256, true, false);
    EXPECT_EQ(linesLeft(3), "3:1 4:2");
    EXPECT_EQ(byRounds.items, (QStringList{"1", "2"}));
    EXPECT_EQ(holder(3), 2);
    EXPECT_EQ(byRounds.amounts(), "0,00|0,00|0,00|0,00|0,00");
}

TEST_P(TableRefreshTest, ClosingATableBillCleansUpAsTheModelDoes)
{
    struct Case {
        int model;
        const char* left;
        int holder;
    };
    // The fiscal printer removes the lines it was sent; models 1 and 5 empty the whole table.
    for (const Case c : {Case{4, "3:2 4:3", 2}, Case{1, "", -1}}) {
        SCOPED_TRACE(c.model);
        link.ModelKase = c.model;
        billOf({1, 2});
        link.stepIndex = 3;
        service.expectMessage();
        books.ZavrsetakRacuna(10);
        EXPECT_EQ(linesLeft(3), c.left);
        EXPECT_EQ(holder(3), c.holder);
    }
}

// The reply time-out's "Nastavi" on a table bill runs the real clean-up: the device closed no
// receipt, so every line stays on the table.
TEST_P(TableRefreshTest, TimeOutGiveUpKeepsEveryLine)
{
    billOf({1, 2, 3, 4});
    link.billSending = 1;
    link.billRetryCount = 3;
    link.stepIndex = 3;
    service.expect("TDialog", ScriptedDialogService::press(&TDialog::BtnErrOk));
    link.TimerKasaTimer();
    EXPECT_EQ(linesLeft(3), "1:1 2:1 3:2 4:3");
    EXPECT_EQ(holder(3), 2);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TableRefreshTest, testing::Values(DatabaseKind::Mdb, DatabaseKind::Dbf), kindName);

} // namespace
} // namespace kasomir::test
