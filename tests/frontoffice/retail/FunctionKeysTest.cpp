/*
 * Presses the function keys and buttons of the retail window and checks what each does for the
 * device model in use. Keys meant for the printer, model 4, show a message on the other models and
 * send nothing. Frames are counted before and after a key, since a key that only opens a window
 * must not talk to the device.
 */
#include "tests/frontoffice/retail/RetailFixture.h"

#include <QSignalSpy>

namespace kasomir::test {
namespace {

using Key = RetailKey;

class FunctionKeysTest : public RetailTest {};

TEST_F(FunctionKeysTest, PrinterOnlyKeysOnOtherModelsShowTheirMessage)
{
    for (int model : {1, 2, 5}) {
        // The model is chosen before the window is opened, because the opening already depends on
        // it.
        use(model);
        open();
        for (Key key : {Key::F1, Key::F2, Key::F12}) {
            SCOPED_TRACE(testing::Message() << "model " << model << " key F" << int(key) - int(Key::F1) + 1);
            const qsizetype frames = sent().size();
            service.expect("TDialogMain", [](ModalModel& m) {
                auto& box = static_cast<TDialogMain&>(m);
                EXPECT_EQ(box.Naslov.caption(), "GRESKA");
                EXPECT_EQ(box.tekst.text(), "Nije dostupno za model kase sa kojom radite!");
                box.Button1.click();
            });
            press(key);
            EXPECT_EQ(sent().size(), frames);
            EXPECT_TRUE(form.edtUnos.enabled());
        }
    }
}

TEST_F(FunctionKeysTest, PrinterKeys)
{
    // Sent frames are recorded here, so the state right after each key can be checked.
    useRecorder(4);
    open();
    const qsizetype frames = sent().size();

    type("DOBRODOSLI");
    form.keyDown(Key::F1);
    EXPECT_EQ(link.auxCommandPending, 1);
    EXPECT_EQ(form.edtUnos.text(), "");
    EXPECT_EQ(sent().size(), frames + 1);

    // Raised by hand to show that F2 lowers it when the free text window is requested. Bold is
    // chosen for the same reason: the window must come up with normal text again.
    link.billSending = 1;
    QSignalSpy shown(&freeText, &TFrmFreeText::showRequested);
    freeText.rbBold.setChecked(true);
    form.keyDown(Key::F2);
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(link.billSending, 0);
    EXPECT_TRUE(freeText.rbNormal.checked());

    form.keyDown(Key::F12);
    EXPECT_FALSE(form.edtUnos.enabled());
    // F1 and F12 sent one frame each; F2 sent none.
    ASSERT_EQ(sent().size(), frames + 2);
    EXPECT_EQ(sent().last().at(1), 4);
    EXPECT_EQ(lastCommand(), 0x0C);
}

TEST_F(FunctionKeysTest, DrawerOpens)
{
    open();
    press(Key::F11);
    EXPECT_EQ(device->state().drawerOpenings, 1);
}

TEST_F(FunctionKeysTest, CatalogueAndBillsListAreOpenedThroughTheirWindows)
{
    // Hands out the prepared codes one by one and then an empty code, which stands for closing the
    // catalogue without a choice.
    struct Picker : ArticlePicker {
        QStringList codes;
        QString IzaberiSifru() override { return codes.isEmpty() ? QString() : codes.takeFirst(); }
    } picker;
    struct Bills : BillsList {
        int shown = 0;
        void PrikaziRacune() override { ++shown; }
    } bills;
    open();
    // Without the windows the keys do nothing.
    press(Key::F5);
    press(Key::F9);
    EXPECT_EQ(sales.SledeciRed, 1);

    form.artikli = &picker;
    form.racuni = &bills;
    picker.codes = {"3", ""};
    press(Key::F5);
    EXPECT_EQ(form.sgArtikli.cell(TForm2::Artikal, 1), "JOGURT");
    press(Key::F5);
    // The second F5 got an empty code, so only JOGURT was added.
    EXPECT_EQ(sales.SledeciRed, 2);
    press(Key::F9);
    EXPECT_EQ(bills.shown, 1);
    EXPECT_EQ(dm.racuni.sort(), "GODINA DESC, BROJ DESC");
}

TEST_F(FunctionKeysTest, ButtonsForTheModel)
{
    // Model 2 shows neither the printer buttons nor the drawer button; model 4 shows both.
    const struct {
        int model;
        bool printerButtons;
        bool drawer;
    } cases[] = {{1, false, true}, {2, false, false}, {4, true, true}, {5, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        form.podesiZaModel(c.model);
        EXPECT_EQ(form.BtnSlobodanTekst.visible(), c.printerButtons);
        EXPECT_EQ(form.BtnStornoRacun.visible(), c.printerButtons);
        EXPECT_EQ(form.BtnFioka.visible(), c.drawer);
        EXPECT_FALSE(form.BtnDisplej.visible());
    }
}

// A button must go through the same steps as its key, including the release that clears the entry
// box.
TEST_F(FunctionKeysTest, ButtonsDoWhatTheirKeysDo)
{
    open();
    type("2");
    form.BtnKolicina.click();
    EXPECT_EQ(form.edtKol.text(), "2,000");
    type("100");
    form.BtnPreracunaj.click();
    EXPECT_EQ(form.RezimUnosa, "KOLICINA");
    // The release empties the entry as the key's does.
    EXPECT_EQ(form.edtUnos.text(), "");
    form.BtnProvera.click();
    EXPECT_EQ(form.RezimUnosa, "PROVERA");
}

} // namespace
} // namespace kasomir::test
