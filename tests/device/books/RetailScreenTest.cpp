/*
 * Checks what the books do to the retail screen: taking back the last line, clearing for a new
 * bill, giving up after a time-out and reloading an unfinished bill. Grid and `state.SledeciRed`
 * belong together: the latter is the row the next line goes to, so the last line sits one above
 * it. RetailScreenTest fills the cells by hand through twoLines(), while StoredBillTest writes its
 * lines to the database with UpisStavke and loads the screen from there.
 */
#include "tests/device/books/BooksFixture.h"

namespace kasomir::test {
namespace {

class RetailScreenTest : public BooksTest {
protected:
    void SetUp() override
    {
        BooksTest::SetUp();
        QObject::connect(&retail.unos, &Control::focusRequested, [this] { ++focusRequests; });
    }
    // Two lines on the screen, 150,00 in all, 200,00 handed over in cash.
    void twoLines()
    {
        const QStringList a{"1", "", "HLEB", "     1,000", "     50,00", "     50,00"};
        const QStringList b{"2", "8601234567899", "MLEKO 1L", "     1,000", "    100,00", "    100,00"};
        // Grid columns count from 1 here and the lists from 0, hence c - 1.
        for (int c = 1; c <= 6; ++c) {
            retail.grid.setCell(c, 1, a[c - 1]);
            retail.grid.setCell(c, 2, b[c - 1]);
        }
        state.SledeciRed = 3;
        retail.ukupno.setCaption("150,00");
        retail.cek.setText("0,00");
        retail.kartica.setText("0,00");
        retail.gotovina.setText("200,00");
        // Disabled so that a test can see the books enable it again.
        retail.unos.setEnabled(false);
    }

    int focusRequests = 0;
};

TEST_P(RetailScreenTest, PovuciStavkuTakesTheLastLineBack)
{
    twoLines();
    books.PovuciStavku();
    EXPECT_EQ(state.SledeciRed, 2);
    EXPECT_EQ(retail.ukupno.caption(), "50,00");
    // 200,00 in cash less the 50,00 still on the bill; before the take-back it would have been
    // 50,00.
    EXPECT_EQ(retail.povracaj.text(), "150,00");
    EXPECT_EQ(retail.grid.rowCells(2).mid(1), QStringList(6, QString()));
    EXPECT_EQ(retail.grid.cell(3, 1), "HLEB");
    EXPECT_TRUE(retail.unos.enabled());
    EXPECT_EQ(focusRequests, 1);
}

TEST_P(RetailScreenTest, PovuciStavkuOnAnEmptyScreenOnlyRewritesTheTotals)
{
    retail.ukupno.setCaption("0");
    retail.unos.setEnabled(false);
    retail.shown = false;
    books.PovuciStavku();
    // With no line to take back the row stays at 1 and does not drop to the heading row 0.
    EXPECT_EQ(state.SledeciRed, 1);
    EXPECT_EQ(retail.ukupno.caption(), "0,00");
    EXPECT_EQ(retail.povracaj.text(), "0,00");
    EXPECT_TRUE(retail.unos.enabled());
    EXPECT_EQ(focusRequests, 0) << "a hidden screen gets no focus";
}

TEST_P(RetailScreenTest, NoviRacunClearsTheScreen)
{
    twoLines();
    retail.kol.setText("2,500");
    retail.unos.setText("123");
    books.NoviRacun();
    EXPECT_EQ(retail.grid.rowCells(1).mid(1), QStringList(6, QString()));
    EXPECT_EQ(retail.grid.rowCells(2).mid(1), QStringList(6, QString()));
    EXPECT_EQ(state.SledeciRed, 1);
    // The quantity returns to one, written with three decimals, and not to an empty box.
    EXPECT_EQ(retail.kol.text(), "1,000");
    EXPECT_EQ(retail.unos.text(), "");
    EXPECT_TRUE(retail.unos.enabled());
    EXPECT_EQ(focusRequests, 1);
    EXPECT_EQ(retail.amounts(), "0,00|0,00|0,00|0,00|0,00");
}

// The reply time-out's "Nastavi" on an unanswered retail sale line runs the real take-back.
TEST_P(RetailScreenTest, TimeOutGiveUpTakesTheLineBack)
{
    twoLines();
    // A bill under way, three retries used and a sale line as the current record: in this state
    // the next timer tick brings up the dialog that the script answers.
    link.billSending = 1;
    link.billRetryCount = 3;
    link.TekucaStavka.vrsta = 200;
    service.expect("TDialog", ScriptedDialogService::press(&TDialog::BtnErrOk));
    link.TimerKasaTimer();
    EXPECT_EQ(state.SledeciRed, 2);
    EXPECT_EQ(retail.ukupno.caption(), "50,00");
}

// An unfinished bill in the database, shown in the open-bill dialog and reloaded.
class StoredBillTest : public RetailScreenTest {
protected:
    void SetUp() override
    {
        RetailScreenTest::SetUp();
        // Set before the lines are written, since the tests look them up under bill 12.
        state.BrojRacuna = 12;
        // 1,5 at 120 is 180; with 2 at 50 for the other line the bill comes to 280.
        racun mleko = sale("2", 1.5, 120, "MLEKO 1L");
        mleko.barkod = "8601234567899";
        books.UpisStavke(sale("1", 2, 50, "HLEB"));
        books.UpisStavke(mleko);
    }
};

TEST_P(StoredBillTest, NapuniDialogRacunListsTheLines)
{
    StringGrid grid;
    grid.setSize(1000, 4);
    // Row 3 lies just past the two lines, so leftovers of a longer bill must be blanked there.
    for (int c = 0; c < 4; ++c)
        grid.setCell(c, 3, "old");
    books.NapuniDialogRacun(grid, 2025, 12);
    EXPECT_EQ(grid.rowCells(1), (QStringList{"1", "HLEB", "     2,000", "     50,00"}));
    EXPECT_EQ(grid.rowCells(2), (QStringList{"2", "MLEKO 1L", "     1,500", "    120,00"}));
    EXPECT_EQ(grid.rowCells(3), QStringList(4, QString()));
}

TEST_P(StoredBillTest, NapuniNastavakRacunReloadsTheRetailScreen)
{
    for (int c = 1; c <= 6; ++c)
        retail.grid.setCell(c, 5, "old");
    // A value the bill cannot have, so the 2 below must come from the call.
    qint32 count = 99;
    books.NapuniNastavakRacun(2025, 12, count);
    EXPECT_EQ(count, 2);
    // Reloaded numbers are padded to ten characters but carry no fixed decimals: 1,5 here against
    // 1,500 in the dialog above.
    EXPECT_EQ(retail.grid.rowCells(1).mid(1),
              (QStringList{"1", "", "HLEB", "         2", "        50", "       100"}));
    EXPECT_EQ(retail.grid.rowCells(2).mid(1),
              (QStringList{"2", "8601234567899", "MLEKO 1L", "       1,5", "       120", "       180"}));
    EXPECT_EQ(retail.grid.cell(1, 5), "");
    EXPECT_EQ(retail.ukupno.caption(), "280,00");
    // Nothing has been handed over yet, so the change is 0 - 280.
    EXPECT_EQ(retail.povracaj.text(), "-280,00");

    // Continued selling lands on the next line; a line taken back comes off the loaded total.
    state.SledeciRed = count + 1;
    books.PovuciStavku();
    // 280,00 less the 180 of row 2, read from a cell without decimals.
    EXPECT_EQ(retail.ukupno.caption(), "100,00");
}

TEST_P(StoredBillTest, OstatakIznosaIsTheUnpaidRest)
{
    EXPECT_DOUBLE_EQ(books.OstatakIznosa(2025, 12), 280);
    books.UpisUplate(payment(1, 80.1));
    books.UpisUplate(payment(2, 99.7));
    // 280 - 80,1 - 99,7 leaves 100,2.
    EXPECT_DOUBLE_EQ(books.OstatakIznosa(2025, 12), 100.2);
    books.UpisUplate(payment(0, 100.2, 100.2));
    EXPECT_EQ(books.OstatakIznosa(2025, 12), 0) << "a paid bill has no rest, not a rounding residue";
    // An unknown number and a known number in another year both give 0.
    EXPECT_EQ(books.OstatakIznosa(2025, 13), 0);
    EXPECT_EQ(books.OstatakIznosa(2024, 12), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RetailScreenTest, testing::Values(DatabaseKind::Mdb, DatabaseKind::Dbf), kindName);
INSTANTIATE_TEST_SUITE_P(Kinds, StoredBillTest, testing::Values(DatabaseKind::Mdb, DatabaseKind::Dbf), kindName);

} // namespace
} // namespace kasomir::test
