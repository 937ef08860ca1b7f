#include "tests/e2e/restoran/RestoranFixture.h"

namespace kasomir::test {

namespace {

// The command byte of a sale line on the model.
quint8 saleCommand(int model) { return model == 1 ? 0x0B : model == 5 ? 0x05 : 0x03; }

// A table bill whose third sale line the device does not take: it refuses it, or it no
// longer answers. The two lines before it are billed; the other two stay on the table.
class NothingLost : public RestoranTest {
protected:
    // Runs fault when the third sale line is about to reach the device.
    void atThirdLine(std::function<void()> fault)
    {
        e->wire->beforeDevice = [this, fault = std::move(fault), lines = 0](const QByteArray& frame) mutable {
            if (frame.size() > 7 && quint8(frame[0]) == 0xAA && quint8(frame[7]) == saleCommand(model()) && ++lines == 3)
                fault();
        };
    }
    void pay()
    {
        key("1000", Key::KeypadPlus);
        key({}, Key::Enter);
    }
    // closed: the device closed the receipt with the two lines (the fiscal printer's first
    // choice while its receipt is open), which paid them in cash.
    void expectTwoLinesBilled(bool closed = false)
    {
        EXPECT_EQ(rows("SELECT BROJ, STATUS, BRSTOLA FROM RACUNI"), QStringList{closed ? "1|1|3" : "1|0|3"});
        EXPECT_EQ(rows("SELECT sifra, prodato FROM prodato ORDER BY rbr"), (QStringList{"1|2", "7|1"}));
        EXPECT_EQ(stored("SELECT COUNT(*) FROM RATE").toInt(), closed ? 1 : 0);
        EXPECT_EQ(rows("SELECT RBR, SIFRA, KOLICINA FROM STOST ORDER BY RBR"), (QStringList{"3|1|1", "4|1|-1"}));
        EXPECT_EQ(stored("SELECT SIFKONOB FROM STOLOVI WHERE BRSTOLA=3").toInt(), 2);
        EXPECT_TRUE(e->screen.edtUnosRest.enabled());
        EXPECT_TRUE(e->screen.DBGridStolovi.enabled());
        EXPECT_EQ(e->screen.lblUkupno.caption(), "0,00");
    }
    // The bill given up on a cash register: the device's receipt is voided (models 1 and 5 at
    // the next opening, the Mirast device at once) and so is the bill; every line stays.
    void expectAllLinesKept()
    {
        EXPECT_EQ(rows("SELECT BROJ, STATUS, BRSTOLA FROM RACUNI"), QStringList{"1|1|3"});
        EXPECT_EQ(rows("SELECT sifra, prodato FROM prodato ORDER BY rbr"), (QStringList{"1|2", "7|1", "1|-2", "7|-1"}));
        EXPECT_EQ(stored("SELECT COUNT(*) FROM RATE").toInt(), 0);
        EXPECT_EQ(rows("SELECT RBR, SIFRA, KOLICINA FROM STOST ORDER BY RBR"),
                  (QStringList{"1|1|2", "2|7|1", "3|1|1", "4|1|-1"}));
        EXPECT_EQ(stored("SELECT SIFKONOB FROM STOLOVI WHERE BRSTOLA=3").toInt(), 2);
        EXPECT_EQ(e->front.sales.BrojRacuna, 2);
        EXPECT_TRUE(e->screen.edtUnosRest.enabled());
        EXPECT_TRUE(e->screen.DBGridStolovi.enabled());
        EXPECT_EQ(e->screen.lblUkupno.caption(), "900,00");
    }
    void expectGiveUpBox(bool closesReceipt = false)
    {
        service.expect("TDialog", [](ModalModel& m) {
            auto& box = static_cast<TDialog&>(m);
            EXPECT_EQ(box.Naslov.caption(), "Greska!");
            EXPECT_TRUE(box.BtnErrStop.visible());
            box.BtnErrOk.click();
        });
        if (closesReceipt)
            service.expectMessage();
    }
};

} // namespace

TEST_P(NothingLost, ARefusedLineGivenUpKeepsTheRestOnTheTable)
{
    open();
    atThirdLine([this] { e->device->faults().refusal = {1, 0x05, 1u << 8}; });
    expectGiveUpBox(model() == 4);
    pay();
    if (model() == 4)
        expectTwoLinesBilled(true);
    else
        expectAllLinesKept();
}

TEST_P(NothingLost, ASilentDeviceGivenUpKeepsTheRestOnTheTable)
{
    open();
    atThirdLine([this] { e->device->faults().silentRequests = 100; });
    expectGiveUpBox();
    pay();
    e->settle(4 * TForm1::ReplyTimeoutMs);
    if (model() == 1 || model() == 5) {
        expectAllLinesKept();
        return;
    }
    // Nothing could be voided: the bill waits unfinished for the next opening.
    EXPECT_EQ(rows("SELECT BROJ, STATUS, BRSTOLA FROM RACUNI"), QStringList{"1|0|3"});
    EXPECT_EQ(stored("SELECT COUNT(*) FROM STOST").toInt(), 4);
    EXPECT_TRUE(e->screen.edtUnosRest.enabled());
}

// The same silence answered with "Zaustavi" on the restaurant screen alone (no partial-bill
// window exists): the screen is given back and the lines stay on the table.
TEST_P(NothingLost, ASilentDeviceStoppedGivesTheScreenBack)
{
    open();
    atThirdLine([this] { e->device->faults().silentRequests = 100; });
    service.expect("TDialog", ScriptedDialogService::press(&TDialog::BtnErrStop));
    pay();
    e->settle(4 * TForm1::ReplyTimeoutMs);
    service.verify();
    EXPECT_FALSE(e->dialogs.Dialog.BtnErrStop.visible());
    EXPECT_TRUE(e->screen.edtUnosRest.enabled());
    EXPECT_TRUE(e->screen.DBGridStolovi.enabled());
    EXPECT_EQ(stored("SELECT COUNT(*) FROM STOST").toInt(), 4);
}

// The link to the device fails as the bill starts: the failure is reported, the screen is
// given back and nothing is booked or taken off the table.
TEST_P(NothingLost, AFailedWriteGivesTheScreenBack)
{
    open();
    e->wire->beforeDevice = [](const QByteArray&) { throw TransportError(QStringLiteral("Problem u komunikaciji sa kasom")); };
    service.expectMessage();
    pay();
    EXPECT_EQ(e->screen.edtStatusRest.text(), "DOSLO JE DO PROBLEMA PRILIKOM SLANJA RACUNA NA KASU");
    EXPECT_TRUE(e->screen.edtUnosRest.enabled());
    EXPECT_TRUE(e->screen.DBGridStolovi.enabled());
    EXPECT_EQ(stored("SELECT COUNT(*) FROM RACUNI").toInt(), 0);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM STOST").toInt(), 4);
}

KASOMIR_RESTORAN_CASES(NothingLost, 1, 2, 4, 5);

} // namespace kasomir::test
