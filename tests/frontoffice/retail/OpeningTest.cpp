/*
 * Opens the retail window on a database whose last bill is unfinished and checks how the sale goes
 * on. Models 1 and 2 show a dialog, and the button chosen there closes, voids or continues bill 7,
 * which decides the bill number and the first free row. Model 4 starts a status check instead. A
 * separate parameterised test opens on an empty table of sales and covers entries made before the
 * device has answered the opening.
 */
#include "tests/frontoffice/retail/RetailFixture.h"

namespace kasomir::test {
namespace {

using Key = RetailKey;

// The database holds a finished bill 6 and an unfinished bill 7 of this year.
class OpeningTest : public RetailTest {
protected:
    void seed(Database& db) override
    {
        db.execute("INSERT INTO RACUNI (BROJ, GODINA, STATUS, CEK, KARTICA, GOTOVINA) VALUES (6, 2025, 1, 0, 0, 50)");
        db.execute("INSERT INTO RACUNI (BROJ, GODINA, STATUS, CEK, KARTICA, GOTOVINA) VALUES (7, 2025, 0, 0, 0, 0)");
        const char* insert = "INSERT INTO prodato (rbr, brrac, godina, datum, sifra, barkod, naziv, cena, storno, stopa, "
                             "prodato, iznos) VALUES (:rbr, :brrac, 2025, '2025-03-10', :sifra, :barkod, :naziv, :cena, "
                             "0, 0, :kol, :iznos)";
        db.execute(insert, {{"rbr", 1}, {"brrac", 6}, {"sifra", "1"}, {"barkod", "1"}, {"naziv", "HLEB"},
                            {"cena", 50}, {"kol", 1}, {"iznos", 50}});
        // Bill 7 holds two lines, 100 and 120, so a continued bill starts at 220,00 with row 3
        // free.
        db.execute(insert, {{"rbr", 2}, {"brrac", 7}, {"sifra", "1"}, {"barkod", "1"}, {"naziv", "HLEB"},
                            {"cena", 50}, {"kol", 2}, {"iznos", 100}});
        db.execute(insert, {{"rbr", 3}, {"brrac", 7}, {"sifra", "2"}, {"barkod", "8601234567899"},
                            {"naziv", "MLEKO 1L"}, {"cena", 120}, {"kol", 1}, {"iznos", 120}});
    }

    // The open-bill dialog is answered with its button; what it showed is kept.
    void answer(Button TForm5::*button)
    {
        // The dialog comes up while the window is opening, so a test must call this before open.
        service.expect("TForm5", [this, button](ModalModel& m) {
            auto& dialog = static_cast<TForm5&>(m);
            tekst = dialog.Tekst.text();
            firstLine = dialog.sgRacun.rowCells(1);
            // Only visible buttons are collected, as the choice offered depends on the state of
            // the device.
            for (const Button* b : {&dialog.BitBtn1, &dialog.BitBtn2, &dialog.BitBtn3})
                if (b->visible())
                    buttons << b->caption();
            (dialog.*button).click();
        });
    }
    int status(int broj) const
    {
        return stored("SELECT STATUS FROM RACUNI WHERE GODINA=2025 AND BROJ=:b", {{"b", broj}}).toInt();
    }
    // Counts the cancelling lines stored for bill 7; a full void gives one for each of its two
    // lines.
    int voidLines() const
    {
        return stored("SELECT COUNT(*) FROM prodato WHERE brrac=7 AND godina=2025 AND storno=1").toInt();
    }

    QString tekst;
    QStringList firstLine;
    QStringList buttons;
};

// The device holds no receipt of bill 7: it refuses the payment that would close it, and the
// bill is voided.
TEST_F(OpeningTest, CloseTheUnfinishedBillThenOpenTheNext)
{
    answer(&TForm5::BitBtn1);
    open();
    EXPECT_EQ(buttons, (QStringList{"Zatvori racun", "Storniraj racun"}));
    EXPECT_EQ(tekst, "Poslednji racun u programu nije zavrsen. Izaberite neku opciju za nastavak rada!");
    // The last cell is the price of 50,00, not the line amount of 100.
    EXPECT_EQ(firstLine, (QStringList{"1", "HLEB", "     2,000", "     50,00"}));
    // A voided bill is also stored with status 1, so the void lines are what tells it from a bill
    // that was paid.
    EXPECT_EQ(status(7), 1);
    EXPECT_EQ(voidLines(), 2);
    EXPECT_EQ(sales.BrojRacuna, 8);
    EXPECT_EQ(sales.SledeciRed, 1);
    EXPECT_EQ(link.TekucaStavka.vrsta, 100);
    EXPECT_TRUE(device->state().receipt.has_value());
}

TEST_F(OpeningTest, VoidTheUnfinishedBillThenOpenTheNext)
{
    answer(&TForm5::BitBtn2);
    open();
    // The void ends in the same stored state as the refused closing above, and the next bill is
    // number 8.
    EXPECT_EQ(status(7), 1);
    EXPECT_EQ(voidLines(), 2);
    EXPECT_EQ(sales.BrojRacuna, 8);
    EXPECT_TRUE(device->state().receipt.has_value());
}

TEST_F(OpeningTest, ContinueTheUnfinishedBillOnTheMirastDevice)
{
    // Continuing is offered here because the device itself is still in a sale; the default model
    // shows only the first two buttons.
    use(2);
    answer(&TForm5::BitBtn3);
    open();
    EXPECT_EQ(buttons, (QStringList{"Zatvori racun", "Storniraj racun", "Nastavi dalje"}));
    EXPECT_EQ(tekst, "Stampac je u statusu prodaje i poslednji racun u racunaru nije zatvoren. Izaberite neku opciju "
                     "za nastavak rada.");
    EXPECT_EQ(status(7), 0);
    EXPECT_EQ(sales.BrojRacuna, 7);
    EXPECT_EQ(sales.SledeciRed, 3);
    EXPECT_EQ(form.lblUkupno.caption(), "220,00");
    EXPECT_EQ(form.edtPovracaj.text(), "-220,00");
    EXPECT_EQ(dm.racuni.field("BROJ").asInteger(), 7);

    enter("3");
    EXPECT_EQ(form.sgArtikli.cell(TForm2::RBr, 3), "  3.");
    EXPECT_EQ(form.sgArtikli.cell(TForm2::Artikal, 3), "JOGURT");
    // 220 from the stored lines plus 85,50 for JOGURT, so the restored total is carried on.
    EXPECT_EQ(form.lblUkupno.caption(), "305,50");
}

TEST_F(OpeningTest, PrinterAsksForItsStatusInstead)
{
    useRecorder(4);
    open();
    // The only frame sent is not an opening, and no dialog is expected; the number 8 is already
    // set while the status is awaited.
    EXPECT_EQ(start.startStatusCheck, 1);
    ASSERT_EQ(sent().size(), 1);
    EXPECT_NE(lastCommand(), 1);
    EXPECT_EQ(link.billSending, 0);
    EXPECT_EQ(sales.BrojRacuna, 8);
}

// A line typed or scanned before the device answered the opening waits for that answer: taken
// at once, its step would go out beside the opening and the opening's answer would be read as
// its own, booking a line the device never sold.
class OpeningAnswerTest : public RetailTest, public testing::WithParamInterface<int> {};

TEST_P(OpeningAnswerTest, EntryWaitsForTheOpeningsAnswer)
{
    use(GetParam());
    // Shows the window by hand and does not wait, so the opening is still unanswered when the
    // entry is typed.
    form.setShowing(true);
    form.FormShow();
    EXPECT_FALSE(form.edtUnos.enabled());
    type("1");
    press(Key::Enter);
    // The early Enter is dropped, not queued: after the answer the bill is still empty and the box
    // is enabled.
    EXPECT_EQ(sales.SledeciRed, 1);
    EXPECT_TRUE(form.edtUnos.enabled());

    // The same entry made after the answer is sold once, on the device and in the database alike.
    enter("1");
    EXPECT_EQ(receipt().size(), 1);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM prodato").toInt(), 1);
}

// Model 4 is left out, as it begins with a status check and not with an opening.
INSTANTIATE_TEST_SUITE_P(Models, OpeningAnswerTest, testing::Values(1, 2, 5));

// Closing the window must lower both flags, or the link would still count the sale as running.
TEST_F(OpeningTest, ClosingTheWindowEndsTheSale)
{
    answer(&TForm5::BitBtn1);
    open();
    form.FormClose();
    EXPECT_EQ(link.saleInProgress, 0);
    EXPECT_EQ(link.billSending, 0);
}

} // namespace
} // namespace kasomir::test
