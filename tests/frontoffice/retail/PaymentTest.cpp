/*
 * Drives the retail screen through sales and payments on one bill and checks three places at once:
 * the fields on the form, the record in link.TekucaStavka, and the frames or state of the
 * simulated device. Most tests build a bill of 100,00 with billOf100(), pay with pay() or a bare
 * key, and then read the result. A test that must see the screen before the answer sets
 * silentRequests or calls keyDown() without settling. The terminal tests add a card payment that
 * waits and sends nothing until Esc is confirmed.
 */
#include "tests/frontoffice/retail/RetailFixture.h"

namespace kasomir::test {
namespace {

using Key = RetailKey;

// A binary frame from the hex of bytes 0 .. 8+N, with its check bytes and 0x0D.
QByteArray bin(const QByteArray& hexText)
{
    // Both check bytes run over the whole frame from its first byte, and the sum wraps at 256. For
    // example "03 01" becomes 03 01 04 02 0D: sum 04, exclusive-or 02, then the end byte.
    QByteArray frame = QByteArray::fromHex(QByteArray(hexText).replace(' ', ""));
    quint8 sum = 0;
    quint8 x = 0;
    for (const char c : frame) {
        sum = quint8(sum + quint8(c));
        x ^= quint8(c);
    }
    return frame + char(sum) + char(x) + char(0x0D);
}

class PaymentTest : public RetailTest {
protected:
    // Opens the screen on the model and sells HLEB for 100,00.
    void billOf100(int model)
    {
        // The quantity has to be entered before the article, because the multiply key takes the
        // entry as the quantity of the next line: 2 times 50,00 gives the 100,00 asserted below. A
        // failed assertion here leaves only this helper, so the calling test still runs on.
        reopen(model);
        type("2");
        press(Key::KeypadMultiply);
        enter("1");
        ASSERT_EQ(form.lblUkupno.caption(), "100,00");
    }
    // An empty amount is meaningful: it clears the entry, so the key acts on the rest of the bill
    // or is ignored. press() also lets the device answer, so tests that need the moment before the
    // answer call keyDown() and keyUp() themselves.
    void pay(Key key, const QString& amount)
    {
        type(amount);
        press(key);
    }
};

TEST_F(PaymentTest, FramesOfASaleLineAVoidLineAndTheClosingCash)
{
    use(1);
    open();
    const QByteArray number = QByteArray::number(deviceNumber("1"), 16).rightJustified(2, '0');
    // Reads the counter at the time of the call, so each expected frame has to be built just
    // before the step that sends it. Only the low byte goes into the frame, padded to two hex
    // digits: 10 becomes "0a".
    const auto seq = [this] { return QByteArray::number(link.frameSequence & 0xFF, 16).rightJustified(2, '0'); };

    // Byte 7 is the command and byte 8 the length of what follows: 0D is 13, made of seven zero
    // bytes, the article number, one zero byte and four bytes of 1000, low byte first.
    QByteArray expected = bin("AA 01 11 123456" + seq() + "0B 0D 00000000000000" + number + "00 E8030000");
    enter("1");
    EXPECT_EQ(sent().last(), expected);

    // The void repeats the sale frame apart from the command, 0C for 0B, and the sequence. It is
    // built before the minus key, so the match also shows that the key alone uses up no sequence
    // number.
    expected = bin("AA 01 11 123456" + seq() + "0C 0D 00000000000000" + number + "00 E8030000");
    press(Key::KeypadMinus);
    enter("1");
    EXPECT_EQ(sent().last(), expected);

    // The void left nothing to pay, so a new line is sold first. Its frame moves the sequence on,
    // which is why the closing frame is built after it; 32000000 is 50 with the low byte first,
    // the price of that line.
    enter("1");
    expected = bin("AA 01 11 123456" + seq() + "15 07 00 00 32000000 00");
    // The closing shows its message while enter() is still running, so the expectation must be in
    // place beforehand.
    service.expectMessage();
    enter("");
    EXPECT_EQ(sent().last(), expected);
    EXPECT_EQ(device->state().lastReceiptNumber, 1u);
}

TEST_F(PaymentTest, ChequesReplaceEachOtherAndAreCutToTheTotal)
{
    billOf100(1);
    // On the screen the second cheque replaces the first: 20 - 100 gives -80,00, not -50,00. The
    // device still lists both payments, in hundredths.
    pay(Key::F3, "30");
    pay(Key::F3, "20");
    EXPECT_EQ(form.edtCek.text(), "20,00");
    EXPECT_EQ(form.edtPovracaj.text(), "-80,00");
    EXPECT_EQ(payments(), (QStringList{"1:3000", "1:2000"}));
    EXPECT_EQ(form.edtUnos.text(), "");
    EXPECT_EQ(service.beeps(), 4);

    // The screen as the cheque over the total leaves it, before the device answers.
    device->faults().silentRequests = 1;
    // The earlier 20 is replaced, not added to, so 130 is cut to the full 100 and not to the 80
    // that were open. The record carries the cut amount as well.
    type("130");
    form.keyDown(Key::F3);
    form.keyUp(Key::F3);
    EXPECT_EQ(form.edtCek.text(), "100,00");
    EXPECT_EQ(form.edtPovracaj.text(), "0,00");
    EXPECT_EQ(link.TekucaStavka.nacinPlacanja, 1);
    EXPECT_EQ(link.TekucaStavka.iznosPlacanja, 100);
}

TEST_F(PaymentTest, CardWithoutEntryPaysTheRestAtOnce)
{
    billOf100(1);
    pay(Key::F3, "30");
    // With 30 paid by cheque the empty entry stands for 100 - 30 = 70. The key is sent without
    // settling so that the record is read before the answer closes the bill; the message is then
    // expected before settle() lets that happen.
    form.keyDown(Key::F4);
    form.keyUp(Key::F4);
    EXPECT_EQ(form.edtKartica.text(), "70,00");
    EXPECT_EQ(form.edtPovracaj.text(), "0,00");
    EXPECT_EQ(link.TekucaStavka.nacinPlacanja, 2);
    service.expectMessage();
    settle();
    EXPECT_EQ(device->state().lastReceiptNumber, 1u);
    EXPECT_EQ(stored("SELECT KARTICA FROM RACUNI WHERE GODINA=2025 AND BROJ=1").toDouble(), 70);
}

TEST_F(PaymentTest, CashOverTheTotalGivesChange)
{
    billOf100(1);
    // The record keeps two amounts apart: iznosPlacanja is the 150 handed over, gotovina the 100
    // that remains after 50 change.
    device->faults().silentRequests = 1;
    pay(Key::KeypadPlus, "150");
    EXPECT_EQ(form.edtGotovina.text(), "150,00");
    EXPECT_EQ(form.edtPovracaj.text(), "50,00");
    EXPECT_EQ(link.TekucaStavka.iznosPlacanja, 150);
    EXPECT_EQ(link.TekucaStavka.gotovina, 100);
    EXPECT_EQ(lastCommand(), 0x15);
}

TEST_F(PaymentTest, RefusedPaymentsSendNothing)
{
    // Each case starts from a reopened screen. With a line the bill is 50,00, so a first cash
    // payment of 30 leaves 20 open and the bill is still there for the refused cheque or card.
    const struct {
        const char* name;
        bool withLine;
        const char* cash; // a cash payment made first; "" for none
        const char* typed;
        Key key;
        const char* status;
        bool beep;
    } cases[] = {
        {"cheque on an empty bill", false, "", "10", Key::F3, "NEMOGUCA OPERACIJA.IZNOS ZA PLACANJE JE 0!", true},
        {"card on an empty bill", false, "", "", Key::F4, "NEMOGUCA OPERACIJA.IZNOS ZA PLACANJE JE 0!", true},
        {"cheque after cash", true, "30", "10", Key::F3, "NE MOZETE UNETI PLACANJE CEKOM POSLE GOTOVINE", true},
        {"card after cash", true, "30", "", Key::F4, "NE MOZETE UNETI PLACANJE KARTICOM POSLE GOTOVINE", true},
        {"cheque not a number", true, "", "1x", Key::F3, "POGRESAN BROJ", false},
        {"cash not a number", true, "", "1x", Key::KeypadPlus, "POGRESAN BROJ", false},
        // Beyond the whole units a device's amount field holds.
        {"cheque beyond the device", true, "", "2147483648", Key::F3, "POGRESAN BROJ", false},
        {"card beyond the device", true, "", "99999999999", Key::F4, "POGRESAN BROJ", false},
        {"cash beyond the device", true, "", "2147483648", Key::KeypadPlus, "POGRESAN BROJ", false},
        {"cash without entry", true, "", "", Key::KeypadPlus, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reopen(1);
        if (c.withLine)
            enter("1");
        if (*c.cash)
            pay(Key::KeypadPlus, c.cash);
        // Counted after the sale and the first cash payment, so that only the key under test can
        // change the numbers.
        const qsizetype frames = sent().size();
        const int beeps = service.beeps();
        type(c.typed);
        form.keyDown(c.key);
        EXPECT_EQ(form.edtStatus.text(), c.status);
        EXPECT_EQ(service.beeps(), beeps + (c.beep ? 1 : 0));
        EXPECT_EQ(sent().size(), frames);
    }
}

// Enter on an empty entry: the models with an end command end the receipt when it is paid,
// the others pay the rest in cash, which closes it.
TEST_F(PaymentTest, ClosingTheBillByModel)
{
    // The command depends on the model alone, while the amounts depend on the bill: an empty bill
    // is closed with the same command and a cash record of 0.
    const struct {
        int model;
        bool withLine;
        int command;
        int endSent;
        int endAcknowledged;
    } cases[] = {
        {1, true, 0x15, 1, 0}, {2, true, 0x0B, 0, 1}, {5, true, 0x13, 1, 0},
        {1, false, 0x15, 1, 0}, {2, false, 0x0B, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.model << (c.withLine ? " bill of 100" : " empty bill"));
        if (c.withLine) {
            billOf100(c.model);
        } else {
            reopen(c.model);
        }
        // An answer would free the entry again and could move the record on, so the device stays
        // silent while both are checked.
        device->faults().silentRequests = 1;
        form.keyDown(Key::Enter);
        const double due = c.withLine ? 100 : 0;
        EXPECT_EQ(lastCommand(), c.command);
        EXPECT_EQ(form.edtGotovina.text(), c.withLine ? "100,00" : "0,00");
        EXPECT_EQ(form.edtPovracaj.text(), "0,00");
        EXPECT_EQ(link.TekucaStavka.vrsta, 300);
        EXPECT_EQ(link.TekucaStavka.nacinPlacanja, 0);
        EXPECT_EQ(link.TekucaStavka.iznosPlacanja, due);
        EXPECT_EQ(link.TekucaStavka.gotovina, due);
        EXPECT_EQ(link.endSent, c.endSent);
        EXPECT_EQ(link.endAcknowledged, c.endAcknowledged);
        EXPECT_FALSE(form.edtUnos.enabled()) << "the entry waits for the device's answer";
    }
}

TEST_F(PaymentTest, PartPaymentOnCloseIsSentAsCash)
{
    billOf100(2);
    device->faults().silentRequests = 1;
    // A typed amount changes what model 2 does on closing: it sends 0x09 for the 40 and endSent
    // becomes 1, where the empty entry in ClosingTheBillByModel sends 0x0B and leaves endSent at
    // 0. The open rest is 40 - 100 = -60,00.
    type("40");
    form.BtnZbir.click();
    EXPECT_EQ(form.edtGotovina.text(), "40,00");
    EXPECT_EQ(form.edtPovracaj.text(), "-60,00");
    EXPECT_EQ(lastCommand(), 0x09);
    EXPECT_EQ(link.TekucaStavka.iznosPlacanja, 40);
    EXPECT_EQ(link.endSent, 1);
}

TEST_F(PaymentTest, PrinterEndsTheReceiptAfterCashWithTheEntryLocked)
{
    // The recorder answers nothing, so the test plays the device's part: it sets the total and the
    // open amount by hand and later enables the entry itself.
    useRecorder(4);
    form.setShowing(true);
    form.FormShow();
    form.lblUkupno.setCaption("100,00");
    form.edtPovracaj.setText("-100,00");
    type("150");
    form.keyDown(Key::KeypadPlus);
    form.keyUp(Key::KeypadPlus);
    EXPECT_EQ(lastCommand(), 0x09);
    EXPECT_EQ(link.TekucaStavka.gotovina, 100);
    EXPECT_FALSE(form.edtUnos.enabled()) << "the cash waits for the printer's answer";
    // The printer's answer gives the entry back.
    form.edtUnos.setEnabled(true);
    // The second record keeps the 150 handed over but has gotovina 0, since the cash payment
    // before it already carried the 100.
    form.keyDown(Key::Enter);
    EXPECT_EQ(lastCommand(), 0x0B);
    EXPECT_EQ(link.TekucaStavka.gotovina, 0);
    EXPECT_EQ(link.TekucaStavka.iznosPlacanja, 150);
    EXPECT_FALSE(form.edtUnos.enabled());
}

// Runs with EFTPos set, on a bill of 100,00 that SetUp() has already sold.
class CardTerminalTest : public PaymentTest {
protected:
    void SetUp() override
    {
        PaymentTest::SetUp();
        settings.EFTPos = 1;
        billOf100(1);
        // Starts at 1 so that a card payment beginning to wait is seen to set it to 0. The frame
        // count below is the base for checking that waiting sends nothing.
        start.eftWaitAborted = 1;
        frames = sent().size();
    }
    // Scripts the answer to the question Esc raises, so it must be called before the key. Button1
    // gives the wait up and sends the payment, Button2 takes the card amount back.
    void expectPrekid(bool yes)
    {
        service.expect("TDialogMain", [yes](ModalModel& m) {
            auto& box = static_cast<TDialogMain&>(m);
            EXPECT_EQ(box.Naslov.caption(), "PREKID");
            EXPECT_EQ(box.twoButtons, 1);
            (yes ? box.Button1 : box.Button2).click();
        });
    }
    qsizetype frames = 0;
};

TEST_F(CardTerminalTest, CardWaitsForTheTerminalAndEscSendsItOnRequest)
{
    pay(Key::F4, "");
    EXPECT_EQ(form.edtKartica.text(), "100,00");
    EXPECT_EQ(start.eftWaitAborted, 0);
    EXPECT_EQ(form.edtStatus.text(), "PROVUCITE KARTICU I SACEKAJTE. UKOLIKO NE ZELITE DA SACEKATE ODGOVOR TERMINALA "
                                     "PRITISNITE TASTER ESC");
    EXPECT_EQ(sent().size(), frames);

    // Two dialogs come out of the one Esc, first the question and then the message of the closed
    // receipt.
    expectPrekid(true);
    service.expectMessage();
    press(Key::Escape);
    EXPECT_EQ(start.eftWaitAborted, 1);
    EXPECT_EQ(dialogs.DialogMain.twoButtons, 0);
    EXPECT_EQ(lastCommand(), 0x15);
    EXPECT_EQ(device->state().lastReceiptNumber, 1u);
    EXPECT_EQ(link.TekucaStavka.nacinPlacanja, 2);

    // Nothing is pending any more.
    frames = sent().size();
    // The question is still asked, but a yes finds no payment left to send.
    expectPrekid(true);
    press(Key::Escape);
    EXPECT_EQ(sent().size(), frames);
}

TEST_F(CardTerminalTest, EscWithCancelTakesTheCardAmountBack)
{
    pay(Key::F4, "60");
    EXPECT_EQ(form.edtPovracaj.text(), "-40,00");
    expectPrekid(false);
    press(Key::Escape);
    EXPECT_EQ(form.edtKartica.text(), "0,00");
    EXPECT_EQ(form.edtPovracaj.text(), "-100,00");
    EXPECT_EQ(sent().size(), frames);
}

// Whatever overwrites the card payment record gives a waiting card up: its amount is taken
// back before the new step is reckoned, and a late approval finds nothing armed.
TEST_F(CardTerminalTest, ALineOrAnotherPaymentGivesTheWaitingCardUp)
{
    // The expected values leave the card's 60 out: 0 - 150 with the new line of 50, 30 - 100 and
    // 40 - 100. Were the 60 kept, they would be -90,00, -10,00 and 0,00.
    const struct {
        const char* what;
        Key key;
        const char* entry;
        const char* povracaj;
    } cases[] = {
        {"sale line", Key::Enter, "1", "-150,00"},
        {"cheque", Key::F3, "30", "-70,00"},
        {"cash", Key::KeypadPlus, "40", "-60,00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        billOf100(1);
        pay(Key::F4, "60");
        ASSERT_TRUE(terminal.cardPaymentArmed());
        pay(c.key, c.entry);
        EXPECT_FALSE(terminal.cardPaymentArmed());
        EXPECT_EQ(form.edtKartica.text(), "0,00");
        EXPECT_EQ(form.edtPovracaj.text(), c.povracaj);
        // Both fields are needed to tell a card payment, because a cash record has vrsta 300 too.
        EXPECT_FALSE(link.TekucaStavka.vrsta == 300 && link.TekucaStavka.nacinPlacanja == 2);
    }
}

TEST_F(CardTerminalTest, TypedZeroCardShowsNoTerminalText)
{
    // A typed zero is not an empty entry: the empty one takes the whole 100,00 and waits for the
    // terminal, this one takes 0,00 and waits for nothing.
    pay(Key::F4, "0");
    EXPECT_EQ(form.edtKartica.text(), "0,00");
    EXPECT_EQ(form.edtStatus.text(), "");
    EXPECT_EQ(sent().size(), frames);
}

} // namespace
} // namespace kasomir::test
