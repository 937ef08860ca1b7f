// The card terminal and the barcode scanner as the program has them: on their own ports
// next to the fiscal device, serving the retail screen the user reached through the main
// menu.

#include "app/SystemPorts.h"
#include "data/Database.h"
#include "data/Statement.h"
#include "tests/app/ProgramFixture.h"

namespace kasomir::test {
namespace {

const QString kProvucite = QStringLiteral(
    "PROVUCITE KARTICU I SACEKAJTE. UKOLIKO NE ZELITE DA SACEKATE ODGOVOR TERMINALA PRITISNITE TASTER ESC");

class PeripheralsTest : public ProgramTest {
protected:
    // The settings have to be on disk before start() builds the program on the same folder. The
    // two port asserts catch a set-up that left the terminal or the scanner closed, which would
    // otherwise surface as a puzzling failure later in a test.
    void SetUp() override
    {
        SetKonfiguracija s = settingsFor(1);
        s.EFTPos = 2;
        s.BarKodPort = 3;
        writeSettings(s);
        start(1);
        activate();
        ASSERT_TRUE(kasaEnabled());
        ASSERT_TRUE(ports->isOpen(LinkPorts::Serial::Terminal));
        ASSERT_TRUE(ports->isOpen(LinkPorts::Serial::Citac));
        // The next receipt the device closes is therefore number 300, which the tests look for in
        // the device and in BRFISIS; 299 afterwards means that no receipt was closed.
        device->state().lastReceiptNumber = 299;
    }

    void press(RetailKey key)
    {
        program->Form2.keyDown(key);
        program->Form2.keyUp(key);
        // Time moves only when the clock is advanced, so the half second lets the device answer
        // what the key sent. Counts of sent frames taken after press() include that traffic.
        clock.advance(500);
    }

    // A sale line of HLEB (50,00).
    void sellBread(TForm2& f)
    {
        f.edtUnos.setText(QStringLiteral("1"));
        press(RetailKey::Enter);
        ASSERT_EQ(f.lblUkupno.caption(), QStringLiteral("50,00"));
    }

    QStringList rows(const QString& sql) const
    {
        // A connection of its own is opened for each query, so the test sees what the program has
        // stored and not what its forms hold. Columns are trimmed and joined with bars; an empty
        // one leaves nothing between them, as in "2|50||".
        Database db;
        db.open(int(DatabaseKind::Mdb), dir.path());
        Statement st(db.handle(), sql);
        QStringList out;
        while (st.step()) {
            QStringList values;
            for (int i = 0; i < st.columnCount(); ++i)
                values << st.value(i).toString().trimmed();
            out << values.join(u'|');
        }
        return out;
    }
    QStringList payments() const
    {
        return rows(QStringLiteral("SELECT NACIN, IZNOS, TIPKART, BROJKART FROM RATE WHERE BROJ=1 AND GODINA=2025"));
    }

    // Must be called before Escape is pressed, because the question is answered while the key
    // press is still being handled. True answers with the first button, "U redu", and false with
    // the second.
    void expectPrekid(bool print)
    {
        service.expect(QStringLiteral("TDialogMain"), [print](ModalModel& m) {
            auto& box = static_cast<TDialogMain&>(m);
            EXPECT_EQ(box.Naslov.caption(), QStringLiteral("PREKID"));
            (print ? box.Button1 : box.Button2).click();
        });
    }
};

TEST(SystemPortsTest, ScannerAndTerminalRunAt9600AndTheDeviceAt57600)
{
    SystemPorts ports;
    // A cast to a reference throws when the transport is of another class, so the test fails here
    // instead of reading a baud rate from the wrong object.
    EXPECT_EQ(dynamic_cast<SerialTransport&>(ports.kasa()).baudRate(), 57600);
    EXPECT_EQ(dynamic_cast<SerialTransport&>(ports.citac()).baudRate(), 9600);
    EXPECT_EQ(dynamic_cast<SerialTransport&>(ports.terminal()).baudRate(), 9600);
}

TEST_F(PeripheralsTest, ApprovedCardPaysTheBillThroughTheTerminal)
{
    QStringList statuses;
    qsizetype sentBeforeApproval = 0;
    qsizetype sentAtArming = 0;
    onRetailScreen([&](TForm2& f) {
        sellBread(f);
        // Taken after the sale, so the frames of the sale line don't count as traffic caused by
        // the card.
        sentAtArming = ports->writes().size();
        press(RetailKey::F4);
        EXPECT_EQ(f.edtKartica.text(), QStringLiteral("50,00"));
        EXPECT_EQ(f.edtStatus.text(), kProvucite);

        ports->cardTerminal.startPayment();
        // 100 ms are enough for the terminal to fetch the amount but not for its result, so the
        // first status is the one shown during the transaction. The 2000 ms below bring the
        // approval and let the device close the bill.
        clock.advance(100);
        statuses << f.edtStatus.text();
        sentBeforeApproval = ports->writes().size();
        clock.advance(2000);
        statuses << f.edtStatus.text();
    });
    service.expectMessage();
    // The click runs the login, the menu and the whole retail screen before it returns, so every
    // answer must be queued by now and the checks below see the finished bill.
    program->frmPocetna.BtnKasomir.click();

    // Nothing goes to the device until the terminal approves.
    EXPECT_EQ(sentBeforeApproval, sentAtArming);
    // The terminal is given hundredths: 50,00 on the screen becomes 5000.
    EXPECT_EQ(ports->cardTerminal.amounts, QList<qint64>{5000});
    EXPECT_EQ(ports->cardTerminal.stage(), TerminalSim::Stage::Idle);
    EXPECT_EQ(statuses,
              (QStringList{QStringLiteral("TRANSAKCIJA U TOKU. UKOLIKO NE ZELITE DA SACEKATE ODGOVOR TERMINALA "
                                          "PRITISNITE TASTER ESC"),
                           QStringLiteral(" AUTORIZOVANO")}));
    EXPECT_EQ(device->state().lastReceiptNumber, 300u);
    EXPECT_EQ(payments(), QStringList{"2|50|VISA|4111111111111111"});
    EXPECT_EQ(rows(QStringLiteral("SELECT STATUS, BRFISIS FROM RACUNI WHERE BROJ=1 AND GODINA=2025")),
              QStringList{"1|300"});
}

TEST_F(PeripheralsTest, RefusedCardTakesTheAmountBackAndSendsNothing)
{
    ports->cardTerminal.options().resultCode = "051";
    qsizetype sentAtArming = 0;
    onRetailScreen([&](TForm2& f) {
        sellBread(f);
        sentAtArming = ports->writes().size();
        press(RetailKey::F4);
        ports->cardTerminal.startPayment();
        clock.advance(1600);
        EXPECT_EQ(f.edtStatus.text(), QStringLiteral(" GRESKA U AUTORIZACIJI"));
        EXPECT_EQ(f.edtKartica.text(), QStringLiteral("0,00"));
        // Nothing is paid any more, so the change field shows 0,00 minus the 50,00 of the bill:
        // the whole amount is due again.
        EXPECT_EQ(f.edtPovracaj.text(), QStringLiteral("-50,00"));
        EXPECT_EQ(ports->writes().size(), sentAtArming);
    });
    program->frmPocetna.BtnKasomir.click();
    EXPECT_EQ(device->state().lastReceiptNumber, 299u);
    EXPECT_EQ(payments(), QStringList{});
}

// Esc gives up waiting: "U redu" sends the prepared card payment without the terminal, and
// the terminal's late approval is acknowledged and changes nothing.
TEST_F(PeripheralsTest, EscAndOkSendTheCardWithoutTheTerminalAndALateResultIsIgnored)
{
    qsizetype sentAfterEsc = 0;
    onRetailScreen([&](TForm2& f) {
        sellBread(f);
        press(RetailKey::F4);
        ports->cardTerminal.startPayment();
        clock.advance(100);
        expectPrekid(true);
        service.expectMessage();
        press(RetailKey::Escape);
        // press() has already let 500 ms pass, so the card payment sent after "U redu" is in this
        // count. The 2000 ms that follow cover the terminal's late result, which must add no
        // frame.
        sentAfterEsc = ports->writes().size();
        clock.advance(2000);
        EXPECT_EQ(ports->writes().size(), sentAfterEsc);
        EXPECT_EQ(f.edtStatus.text(), QString());
    });
    program->frmPocetna.BtnKasomir.click();

    EXPECT_EQ(ports->cardTerminal.acksReceived, 2); // the amount's ACK and the result's
    EXPECT_EQ(ports->cardTerminal.stage(), TerminalSim::Stage::Idle);
    EXPECT_EQ(device->state().lastReceiptNumber, 300u);
    // The card type and number stay empty because the payment went out without the terminal's
    // result.
    EXPECT_EQ(payments(), QStringList{"2|50||"});
}

// Esc with no card waiting asks the same question, but "U redu" has nothing to send; a
// cancelled card wait takes the amount back.
TEST_F(PeripheralsTest, EscSendsOnlyACardThatIsWaiting)
{
    onRetailScreen([&](TForm2& f) {
        sellBread(f);
        // One count serves the whole test: neither Escape, nor arming the card, nor the terminal's
        // late request may send the device anything.
        const qsizetype sent = ports->writes().size();
        expectPrekid(true);
        press(RetailKey::Escape);
        EXPECT_EQ(ports->writes().size(), sent);

        press(RetailKey::F4);
        expectPrekid(false);
        press(RetailKey::Escape);
        EXPECT_EQ(f.edtKartica.text(), QStringLiteral("0,00"));
        EXPECT_EQ(f.edtPovracaj.text(), QStringLiteral("-50,00"));
        // The terminal now asks for an amount nobody waits for: it is refused.
        ports->cardTerminal.startPayment();
        clock.advance(100);
        EXPECT_EQ(ports->writes().size(), sent);
    });
    program->frmPocetna.BtnKasomir.click();
    // The refused request must not reach the terminal as an amount, not even as zero.
    EXPECT_EQ(ports->cardTerminal.amounts, QList<qint64>{});
    EXPECT_GE(ports->cardTerminal.naksReceived, 1);
    EXPECT_EQ(payments(), QStringList{});
}

// A card still waiting when the cashier pays the rest in cash is given up: the terminal's
// approval must not send the cash record again as a card.
TEST_F(PeripheralsTest, CashAfterAWaitingCardGivesTheWaitUp)
{
    onRetailScreen([&](TForm2& f) {
        sellBread(f);
        // An amount typed before F4 goes on the card instead of the full 50,00, so the terminal is
        // asked for 20,00, the 2000 checked below.
        f.edtUnos.setText(QStringLiteral("20"));
        press(RetailKey::F4);
        ports->cardTerminal.startPayment();
        clock.advance(100);
        // The cash alone covers the bill. With the card given up the change is 50,00 - 50,00 =
        // 0,00; a card amount still counted would leave 20,00 of change.
        f.edtUnos.setText(QStringLiteral("50"));
        press(RetailKey::KeypadPlus);
        EXPECT_EQ(f.edtKartica.text(), QStringLiteral("0,00"));
        EXPECT_EQ(f.edtPovracaj.text(), QStringLiteral("0,00"));
        // The cash payment's first half second of traffic is already counted, and the wait below
        // runs past the moment of the terminal's approval. A wait still alive would show as an
        // extra frame here, or as a second row in RATE.
        const qsizetype sent = ports->writes().size();
        clock.advance(2000);
        EXPECT_EQ(ports->writes().size(), sent);
    });
    service.expectMessage();
    program->frmPocetna.BtnKasomir.click();
    EXPECT_EQ(ports->cardTerminal.amounts, QList<qint64>{2000});
    EXPECT_EQ(device->state().lastReceiptNumber, 300u);
    EXPECT_EQ(payments(), QStringList{"0|50||"});
}

TEST_F(PeripheralsTest, ScannedCodeIsTypedIntoTheRetailEntry)
{
    QString article;
    onRetailScreen([&](TForm2& f) {
        // The test sets the focus flag itself for the time of the scan and clears it before the
        // screen closes.
        f.setEdtUnosFocused(true);
        ports->barcodeScanner.scan("1", "\r\n", 1);
        // Covers both the arrival of the scanned bytes and the sale they start. The line end after
        // the code acts as Enter, so no key is pressed here.
        clock.advance(600);
        article = f.sgArtikli.cell(TForm2::Artikal, 1);
        // An empty entry shows that the code was taken as a sale and not merely left as typed
        // text.
        EXPECT_EQ(f.edtUnos.text(), QString());
        f.setEdtUnosFocused(false);
    });
    program->frmPocetna.BtnKasomir.click();
    EXPECT_EQ(article, QStringLiteral("HLEB"));
}

} // namespace
} // namespace kasomir::test
