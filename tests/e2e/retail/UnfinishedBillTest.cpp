#include "tests/e2e/retail/RoadFixture.h"

namespace kasomir::test {

namespace {

// The program stopped in the middle of bill 42 (two lines acknowledged), and opens the
// retail screen again on the device, which still holds the bill's receipt open.
class UnfinishedBill : public RoadTest {
protected:
    // Sells the two lines, starts the program again and answers the open-bill dialog with the
    // button (none: the dialog is closed without a choice).
    void reopenAndChoose(Button TForm5::*choice)
    {
        e->open();
        e->type("2");
        e->press(Key::KeypadMultiply);
        e->enter("1");
        e->enter("7");
        ASSERT_EQ(billLines(42), (QStringList{"1|2|100|0", "7|1|800|0"}));

        killAndRestart();
        service.expect("TForm5", [this, choice](ModalModel& m) {
            auto& dialog = static_cast<TForm5&>(m);
            tekst = dialog.Tekst.text();
            firstLine = dialog.sgRacun.rowCells(1);
            for (const Button* b : {&dialog.BitBtn1, &dialog.BitBtn2, &dialog.BitBtn3})
                if (b->visible())
                    buttons << b->caption();
            if (choice)
                (dialog.*choice).click();
            else
                dialog.close();
        });
        e->open();
        EXPECT_EQ(tekst, "Poslednji racun u programu nije zavrsen. Izaberite neku opciju za nastavak rada!");
        EXPECT_EQ(buttons, (QStringList{"Zatvori racun", "Storniraj racun"}));
        EXPECT_EQ(firstLine, (QStringList{"1", "HLEB", "     2,000", "     50,00"}));
        // Whatever the choice, the next bill is opened.
        EXPECT_EQ(e->sales.BrojRacuna, 43);
        EXPECT_TRUE(e->device->state().receipt.has_value());
    }
    int status() const { return stored("SELECT STATUS FROM RACUNI WHERE BROJ=42 AND GODINA=2025").toInt(); }

    QString tekst;
    QStringList buttons;
    QStringList firstLine;
};

} // namespace

// The payment of what the bill owes closes the receipt: the bill is finished with its number.
TEST_P(UnfinishedBill, CloseFinishesItOnTheDevice)
{
    reopenAndChoose(&TForm5::BitBtn1);
    EXPECT_EQ(status(), 1);
    EXPECT_EQ(billLines(42), (QStringList{"1|2|100|0", "7|1|800|0"}));
    EXPECT_DOUBLE_EQ(lager("1"), 98);
    ASSERT_EQ(e->device->state().journal.size(), 1);
    const SimClosedReceipt& closed = e->device->state().journal.first();
    EXPECT_EQ(closed.receipt.total(), 90000);
    EXPECT_EQ(stored("SELECT BRFISIS FROM RACUNI WHERE BROJ=42 AND GODINA=2025").toUInt(), closed.number);
    EXPECT_EQ(rows("SELECT NACIN, IZNOS FROM RATE WHERE BROJ=42 AND GODINA=2025"), QStringList{"0|900"});
}

TEST_P(UnfinishedBill, VoidPairsEveryLineAndGivesTheStockBack)
{
    reopenAndChoose(&TForm5::BitBtn2);
    EXPECT_EQ(status(), 1);
    EXPECT_EQ(billLines(42), (QStringList{"1|2|100|0", "7|1|800|0", "1|-2|-100|1", "7|-1|-800|1"}));
    const struct {
        const char* sifra;
        double lager;
    } stock[] = {{"1", 100}, {"7", 0}, {"8", 12.5}, {"9", 8.25}};
    for (const auto& s : stock)
        EXPECT_DOUBLE_EQ(lager(s.sifra), s.lager) << s.sifra;
    // The opening cancelled the receipt on the device.
    EXPECT_TRUE(e->device->state().journal.isEmpty());
    EXPECT_TRUE(e->device->state().receipt->lines.isEmpty());
}

TEST_P(UnfinishedBill, NoChoiceLeavesIt)
{
    reopenAndChoose(nullptr);
    EXPECT_EQ(status(), 0);
    EXPECT_EQ(billLines(42), (QStringList{"1|2|100|0", "7|1|800|0"}));
}

KASOMIR_ROAD_CASES(UnfinishedBill);

} // namespace kasomir::test
