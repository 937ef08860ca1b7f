/*
 * Runs card payments between a simulated card terminal, the sales screens and the fiscal device on
 * a virtual clock. A payment is armed first; the terminal then asks for the amount, gets an ACK
 * and the answer, acknowledges that and later sends a result, which is acknowledged too. An
 * approved result fills the card data of the current line and sends the payment to the fiscal
 * device, or hands the data to the restaurant screen in restaurant mode. Received bytes collect in
 * the buffer that the link object owns, so many checks end by asking that it is empty.
 */
#include "device/eft/CardTerminal.h"
#include "device/eft/EftFrames.h"

#include "core/VirtualScheduler.h"
#include "device/Frames.h"
#include "device/link/MemoryTransport.h"
#include "sim/TerminalSim.h"
#include "tests/support/ScriptedDialogService.h"
#include "tests/support/TerminalTransport.h"

#include <gtest/gtest.h>

namespace kasomir::test {
namespace {

// A sales screen's card amount and status line.
template <class Screen>
struct Fake : Screen {
    // The amount is text with a decimal comma, as on the screen; the answer to the terminal is
    // made from this text.
    QString kartica = QStringLiteral("0,00");
    QStringList statuses;
    QString edtKartica() const override { return kartica; }
    void setEdtKartica(const QString& text) override { kartica = text; }
    void showStatus(const QString& text) override { statuses.append(text); }
};

struct FakeRetail : Fake<RetailCardScreen> {
    // Counts the calls, so that a test can ask for exactly one recomputation.
    int changeRecomputed = 0;
    void recomputeChange() override { ++changeRecomputed; }
};

struct FakeRestaurant : Fake<RestaurantCardScreen> {
    QStringList cardData;
    void setCardData(const QString& tip, const QString& broj, const QString& transakcija) override
    {
        cardData = {tip, broj, transakcija};
    }
};

using PartialScreen = Fake<CardScreen>;

class CardTerminalTest : public ::testing::Test {
protected:
    CardTerminalTest()
    {
        link.ModelKase = 1;
        link.FabrickiBroj = QStringLiteral("123456");
        link.windows.start = &start;
        // There are two separate links: device stands for the fiscal device and port for the card
        // terminal. Tests tell the two conversations apart by looking at what was written on each.
        link.attachComPort(&device);
        eft.screens = {&retail, &restaurant, &poArtiklima, &poTurama};
        eft.attachEFTComPort(&port);
    }

    // The retail screen's "Kartica (F4)": the card payment line and its amount, then the wait.
    void armRetail(const QString& amount, double value)
    {
        retail.kartica = amount;
        // Starting from a fresh line clears card data left by an earlier payment, so a test that
        // expects empty card fields cannot be misled. The screen text and the line's amount are
        // set separately and have to agree.
        link.TekucaStavka = racun{};
        link.TekucaStavka.vrsta = 300;
        link.TekucaStavka.nacinPlacanja = 2;
        link.TekucaStavka.iznosPlacanja = value;
        eft.armCardPayment();
    }
    QByteArray rx() const { return link.held().toByteArray(); }
    // A result message as the terminal sends it, with the given code.
    QByteArray resultWith(const QByteArray& code)
    {
        // The code stays set in the simulator, so results it sends later in the same test carry it
        // as well.
        terminal.options().resultCode = code;
        return terminal.resultMessage();
    }

    // The order of these members matters: the link is built from the clock and the dialogs, the
    // port from the simulated terminal and the card handler from the link. Destruction runs the
    // other way round.
    VirtualScheduler clock{QDateTime(QDate(2025, 3, 5), QTime(14, 7))};
    ScriptedDialogService service;
    Dialogs dialogs{service, [] { return 1; }};
    TForm1 link{clock, dialogs};
    MemoryTransport device{clock};
    StartWindowState start;
    TerminalSim terminal{clock};
    TerminalTransport port{terminal};
    FakeRetail retail;
    FakeRestaurant restaurant;
    PartialScreen poArtiklima;
    PartialScreen poTurama;
    CardTerminal eft{link};
};

TEST_F(CardTerminalTest, RetailCardPaymentEndToEnd)
{
    armRetail(QStringLiteral("1234,56"), 1234.56);
    terminal.startPayment();
    clock.advance(20); // the amount request arrives

    // One request causes two writes in a row: first the ACK for the request itself, then the
    // answer with the amount.
    ASSERT_EQ(port.writes.size(), 2);
    EXPECT_EQ(port.writes[0], eftAckFrame());
    // 1234,56 is sent as hundredths in eight digits, 00123456, which the terminal reads back as
    // 123456.
    EXPECT_EQ(port.writes[1], amountAnswer("000000001", "00123456"));
    EXPECT_EQ(eft.eftMessage, QString::fromLatin1(port.writes[1]));
    EXPECT_EQ(terminal.amounts, QList<qint64>{123456});
    EXPECT_EQ(retail.statuses, QStringList{"SALJEM IZOS"});
    EXPECT_EQ(link.rxCount, 0);

    clock.advance(20); // the terminal's ACK
    EXPECT_EQ(retail.statuses.back(), CardTerminal::kUTokuRetail);
    // The terminal has accepted the amount, but the payment is not approved yet, so nothing may
    // reach the fiscal device at this point.
    EXPECT_TRUE(device.written.isEmpty());

    clock.advance(1500); // the result
    ASSERT_EQ(port.writes.size(), 3);
    EXPECT_EQ(port.writes[2], eftAckFrame());
    EXPECT_EQ(terminal.stage(), TerminalSim::Stage::Idle);
    EXPECT_EQ(retail.statuses.back(), " AUTORIZOVANO");
    EXPECT_EQ(link.TekucaStavka.tipKartice, "VISA");
    EXPECT_EQ(link.TekucaStavka.brojKartice, "4111111111111111");
    EXPECT_EQ(link.TekucaStavka.brojTransakcije, "004711");
    EXPECT_EQ(link.rxCount, 0);
    // The result ends the wait, so a further request needs a new call of armCardPayment.
    EXPECT_FALSE(eft.cardPaymentArmed());

    // The card payment goes to the fiscal device at once.
    ASSERT_EQ(device.written.size(), 1);
    const ParsedBinaryFrame payment = parseBinaryFrame(device.written[0].bytes);
    ASSERT_TRUE(payment.isComplete());
    // 0x15 is the payment command that model 1 uses, and the first data byte repeats the payment
    // method 2 of the armed line.
    EXPECT_EQ(payment.command(), 0x15);
    EXPECT_EQ(quint8(payment.data()[0]), 2);
}

TEST_F(CardTerminalTest, RestaurantScreensTakeTheCardData)
{
    start.RezimRestoran = 1;
    const struct {
        quint8 poArtiklima, poTurama;
    } cases[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    // A whole payment is run for each pair of flags. Whichever screen holds the amount and shows
    // the messages, the card data has to end up on the restaurant screen.
    for (const auto& c : cases) {
        start.RastavljanjePoArtiklima = c.poArtiklima;
        start.RastavljanjePoTurama = c.poTurama;
        restaurant.cardData.clear();
        restaurant.statuses.clear();
        poArtiklima.statuses.clear();
        poTurama.statuses.clear();
        // Puts zero on the three screens, so that an amount read from the wrong one would give
        // 00000000 and not 00007540.
        restaurant.kartica = poArtiklima.kartica = poTurama.kartica = QStringLiteral("0,00");
        CardScreen* active = eft.AktivniEkran();
        ASSERT_NE(active, nullptr);
        active->setEdtKartica(QStringLiteral("75,40"));
        // Writes pile up over the four payments. Counted from here, each adds three: the ACK at
        // +0, the amount answer at +1 and the ACK of the result at +2.
        const qsizetype before = port.writes.size();
        eft.armCardPayment();
        terminal.startPayment();
        clock.advance(2000);

        ASSERT_EQ(port.writes.size(), before + 3);
        EXPECT_EQ(port.writes[before + 1], amountAnswer("000000001", "00007540"));
        EXPECT_EQ(restaurant.cardData, (QStringList{"VISA", "4111111111111111", "004711"}));
        const QStringList& statuses = active == static_cast<CardScreen*>(&restaurant) ? restaurant.statuses
            : active == &poArtiklima                                                  ? poArtiklima.statuses
                                                                                      : poTurama.statuses;
        EXPECT_EQ(statuses, (QStringList{"SALJEM IZOS", CardTerminal::kUTokuRestoran, " AUTORIZOVANO"}));
    }
    EXPECT_EQ(eft.AktivniEkran(), &poArtiklima); // by articles wins over by rounds
    // In restaurant mode an approved card payment is handed to the screen and is not sent to the
    // fiscal device straight away.
    EXPECT_TRUE(device.written.isEmpty());
    EXPECT_TRUE(retail.statuses.isEmpty());
}

TEST_F(CardTerminalTest, RefusedResultResetsTheCardAmount)
{
    armRetail(QStringLiteral("50,00"), 50);
    terminal.options().resultCode = "051";
    terminal.startPayment();
    clock.advance(2000);

    // A refusal is still answered with an ACK, because the ACK confirms that the message arrived
    // and says nothing about the payment.
    EXPECT_EQ(port.writes.back(), eftAckFrame());
    EXPECT_EQ(retail.statuses.back(), " GRESKA U AUTORIZACIJI");
    EXPECT_EQ(retail.kartica, "0,00");
    // Setting the card amount back to 0,00 changes what the customer still owes or gets back, so
    // the change is recomputed, once.
    EXPECT_EQ(retail.changeRecomputed, 1);
    EXPECT_TRUE(link.TekucaStavka.brojKartice.isEmpty());
    EXPECT_TRUE(device.written.isEmpty());
    EXPECT_EQ(link.rxCount, 0);
}

TEST_F(CardTerminalTest, TerminalRefusesTheAnswerAndAsksAgain)
{
    armRetail(QStringLiteral("10,00"), 10);
    // The simulator answers the first amount with a NAK and takes the second.
    terminal.refuseAnswers = 1;
    terminal.startPayment();
    clock.advance(40); // request, answer, NAK
    EXPECT_EQ(retail.statuses, (QStringList{"SALJEM IZOS", "TRANSAKCIJA NIJE USPELA"}));
    EXPECT_EQ(link.rxCount, 0);
    // A refused answer does not end the wait; if it did, the terminal's repeated request would be
    // turned down.
    EXPECT_TRUE(eft.cardPaymentArmed());

    clock.advance(2000); // the request again, the answer taken, the result
    // The refused answer is not counted by the terminal, so 10,00 appears once, as 1000
    // hundredths.
    EXPECT_EQ(terminal.amounts, QList<qint64>{1000});
    ASSERT_EQ(port.writes.size(), 5); // ACK + answer, twice, then ACK of the result
    EXPECT_EQ(port.writes[3], port.writes[1]);
    EXPECT_EQ(retail.statuses.back(), " AUTORIZOVANO");
    EXPECT_EQ(device.written.size(), 1);
}

TEST_F(CardTerminalTest, ResultAfterTheWaitWasStopped)
{
    armRetail(QStringLiteral("10,00"), 10);
    terminal.startPayment();
    // By now the amount has been sent and acknowledged, so the wait that is stopped next is the
    // one for the result.
    clock.advance(40);
    EXPECT_TRUE(eft.abortWait());
    EXPECT_EQ(start.eftWaitAborted, 1);
    EXPECT_FALSE(eft.abortWait()); // nothing waits any more
    // Copied so that the late result can be shown to add no message.
    const QStringList statuses = retail.statuses;

    clock.advance(2000);
    // The late result still gets its ACK, here spelled out byte by byte, but it changes nothing
    // else: status, amount, card fields and fiscal device stay as they were.
    EXPECT_EQ(port.writes.back(), QByteArray::fromHex("06037a"));
    EXPECT_EQ(retail.statuses, statuses);
    EXPECT_EQ(retail.kartica, "10,00");
    EXPECT_TRUE(link.TekucaStavka.tipKartice.isEmpty());
    EXPECT_TRUE(device.written.isEmpty());
    EXPECT_EQ(link.rxCount, 0);

    // Re-armed, the next payment is served again.
    eft.armCardPayment();
    // Arming clears the mark left by the stopped wait, which lets the next payment run to its end.
    EXPECT_EQ(start.eftWaitAborted, 0);
    terminal.startPayment();
    clock.advance(2000);
    EXPECT_EQ(device.written.size(), 1);
}

TEST_F(CardTerminalTest, AmountRequestWithNothingArmedIsRefused)
{
    retail.kartica = QStringLiteral("10,00");
    terminal.startPayment();
    clock.advance(20);
    // An amount on the screen is not enough: without arming, the request gets a NAK alone, and the
    // terminal goes back to idle.
    EXPECT_EQ(port.writes, QList<QByteArray>{eftNakFrame()});
    EXPECT_EQ(terminal.stage(), TerminalSim::Stage::Idle);
    EXPECT_TRUE(retail.statuses.isEmpty());

    // A card amount that cannot be read is refused the same way, with a message.
    armRetail(QStringLiteral("abc"), 0);
    terminal.startPayment();
    clock.advance(20);
    EXPECT_EQ(port.writes.back(), eftNakFrame());
    EXPECT_EQ(retail.statuses, QStringList{"GRESKA"});
}

TEST_F(CardTerminalTest, ResultWithNothingArmedIsOnlyAcknowledged)
{
    // The current line looks like a card payment, so this shows that arming decides and not the
    // payment method.
    link.TekucaStavka.nacinPlacanja = 2;
    port.arrive(resultWith("000"));
    EXPECT_EQ(port.writes, QList<QByteArray>{eftAckFrame()});
    EXPECT_TRUE(device.written.isEmpty());
    EXPECT_TRUE(retail.statuses.isEmpty());
}

TEST_F(CardTerminalTest, ReceiveBuffer)
{
    armRetail(QStringLiteral("1,00"), 1);
    const QByteArray request = terminal.amountRequest();

    // A wrong first byte empties the buffer, whatever follows in the piece.
    port.arrive(QByteArray("\xaa") + request);
    EXPECT_EQ(link.rxCount, 0);
    EXPECT_TRUE(port.writes.isEmpty());

    // The request in pieces: nothing until all 13 bytes are held.
    port.arrive(request.left(5));
    // 5 and 7 bytes make 12, one short of the 13 a request has, so the buffer keeps them and
    // nothing is answered.
    port.arrive(request.mid(5, 7));
    EXPECT_EQ(rx(), request.left(12));
    EXPECT_TRUE(port.writes.isEmpty());
    port.arrive(request.mid(12));
    EXPECT_EQ(port.writes.size(), 2);
    EXPECT_EQ(link.rxCount, 0);

    // An ACK in two pieces; an ACK with a result behind it in one piece: both are taken.
    port.arrive(QByteArray::fromHex("06"));
    EXPECT_EQ(link.rxCount, 1);
    port.arrive(QByteArray::fromHex("037a") + resultWith("000").left(40));
    EXPECT_EQ(retail.statuses.back(), CardTerminal::kUTokuRetail);
    // The three bytes of the ACK are taken from the front, and the 40 bytes of the unfinished
    // result stay until the rest arrives.
    EXPECT_EQ(link.rxCount, 40);
    port.arrive(resultWith("000").mid(40));
    EXPECT_EQ(retail.statuses.back(), " AUTORIZOVANO");
    EXPECT_EQ(link.rxCount, 0);

    // A broken control message or an unknown message kind is dropped.
    port.arrive(QByteArray::fromHex("060300"));
    EXPECT_EQ(link.rxCount, 0);
    // The length is given because the last byte is zero, and a plain literal would lose it. The
    // literal is split after 02 because the digits that follow would otherwise be read as part of
    // the escape.
    port.arrive(QByteArray("\x02" "000000001X\x03" "\x00", 13));
    EXPECT_EQ(link.rxCount, 0);
    // The count is still ACK, amount answer and ACK of the result, so the two dropped messages
    // were not answered at all.
    EXPECT_EQ(port.writes.size(), 3);
}

TEST_F(CardTerminalTest, FailedWriteIsReportedAndEndsTheEvent)
{
    MemoryTransport broken{clock};
    broken.failWith = 5;
    // Takes the place of the port attached by the fixture for the rest of this test.
    eft.attachEFTComPort(&broken);
    armRetail(QStringLiteral("1,00"), 1);
    // The message appears while the request is being handled, so it has to be announced before the
    // bytes arrive.
    service.expectMessage();
    broken.arrive(terminal.amountRequest());
    service.verify();
    EXPECT_TRUE(broken.written.isEmpty());
    // The first write already fails, and handling stops there: the status that goes with sending
    // the amount is not reached.
    EXPECT_TRUE(retail.statuses.isEmpty());
}

} // namespace
} // namespace kasomir::test
