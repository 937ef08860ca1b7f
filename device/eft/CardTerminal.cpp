/*
 * Answers the card terminal's messages as they arrive: bytes gather in the link's receive buffer
 * and whole messages are cut off its front. An amount request is answered from the active screen's
 * card field; an approved result goes to the restaurant screen or, in retail, into the link's
 * current line and on to Placanje(). Whether a payment waits depends on both armed_ and the start
 * window's eftWaitAborted, so armCardPayment() has to come before the terminal's request.
 */
#include "device/eft/CardTerminal.h"

#include "core/SilentAbort.h"
#include "device/eft/EftFrames.h"

#include <QLocale>

#include <cerrno>

namespace kasomir {

CardTerminal::CardTerminal(TForm1& link) : link_(link) {}

void CardTerminal::attachEFTComPort(Transport* port)
{
    port_ = port;
    if (port)
        port->setReceiver([this](const QByteArray& bytes) { link_.runLinkEvent([this, bytes] { EFTComPortRxChar(bytes); }); });
}

void CardTerminal::armCardPayment()
{
    armed_ = true;
    if (link_.windows.start)
        link_.windows.start->eftWaitAborted = 0;
}

bool CardTerminal::abortWait()
{
    // Read before the flags change below, since cardPaymentArmed() is false from then on.
    const bool waiting = cardPaymentArmed();
    armed_ = false;
    if (link_.windows.start)
        link_.windows.start->eftWaitAborted = 1;
    return waiting;
}

bool CardTerminal::aborted() const { return link_.windows.start && link_.windows.start->eftWaitAborted != 0; }

bool CardTerminal::restaurantMode() const { return link_.windows.start && link_.windows.start->RezimRestoran != 0; }

// In restaurant mode RastavljanjePoArtiklima is tested first and wins when both flags are set. The
// result is null while the chosen screen is not set, so callers test it.
CardScreen* CardTerminal::AktivniEkran() const
{
    const StartWindowState* s = link_.windows.start;
    if (!restaurantMode())
        return screens.retail;
    if (s->RastavljanjePoArtiklima != 0)
        return screens.poArtiklima;
    if (s->RastavljanjePoTurama != 0)
        return screens.poTurama;
    return screens.restaurant;
}

void CardTerminal::status(const QString& text)
{
    if (CardScreen* screen = AktivniEkran())
        screen->showStatus(text);
}

void CardTerminal::send(const QByteArray& frame)
{
    try {
        // A missing port is raised as the same error as a failed write, so both reach the dialog
        // and silentAbort() in one place.
        if (!port_)
            throw TransportError(writeErrorText(EBADF));
        port_->write(frame);
    } catch (const TransportError& e) {
        link_.dialogs.service.error(e.text());
        silentAbort();
    }
}

// Cuts the first count bytes off the buffer and appends the rest again: with 5 bytes held, take(3)
// returns three and leaves two for the next pass.
QByteArray CardTerminal::take(qsizetype count)
{
    const QByteArray held = link_.held().toByteArray();
    link_.emptyRx();
    for (const char byte : held.mid(count))
        link_.appendRx(quint8(byte));
    return held.left(count);
}

void CardTerminal::EFTComPortRxChar(const QByteArray& bytes)
{
    for (const char byte : bytes)
        link_.appendRx(quint8(byte));
    // Each pass takes one whole message from the front of the buffer; a part of one waits.
    while (link_.rxCount > 0) {
        const char first = char(link_.rxFrame[0]);
        const qsizetype count = link_.rxCount;
        if (first == kEftAck || first == kEftNak) {
            if (count < 3)
                return;
            const QByteArray control = take(3);
            // The comparison covers the check byte too; a control message that matches neither
            // frame empties the buffer.
            if (control == eftAckFrame()) {
                status(restaurantMode() ? kUTokuRestoran : kUTokuRetail);
            } else if (control == eftNakFrame()) {
                status(kNijeUspela);
            } else {
                link_.emptyRx();
                return;
            }
        } else if (first == kEftStx) {
            // The kind letter is at index 10, so at least 11 bytes must be in before it is read.
            if (count <= 10)
                return;
            const char kind = char(link_.rxFrame[10]);
            if (kind == 'I') {
                if (count < kAmountRequestSize)
                    return;
                if (char(link_.rxFrame[11]) != kEftEtx) {
                    link_.emptyRx();
                    return;
                }
                amountRequest(take(kAmountRequestSize));
            } else if (kind == 'E') {
                // A result's length is not fixed: it counts as complete once the minimum is
                // reached and the last byte but one is ETX, with the check byte after it.
                if (count < kMinResultSize || char(link_.rxFrame[count - 2]) != kEftEtx)
                    return;
                result(take(count));
            } else {
                link_.emptyRx();
                return;
            }
        } else {
            link_.emptyRx();
            return;
        }
    }
}

void CardTerminal::amountRequest(const QByteArray& request)
{
    CardScreen* screen = AktivniEkran();
    const std::optional<QByteArray> amount =
        cardPaymentArmed() && screen ? cardAmountDigits(screen->edtKartica()) : std::nullopt;
    if (!amount) {
        // No card payment waits for this amount (or it cannot be read): the terminal is
        // refused rather than let it charge a card the POS would not book.
        send(eftNakFrame());
        if (cardPaymentArmed())
            status(kGreska);
        return;
    }
    send(eftAckFrame());
    const QByteArray answer = amountAnswer(request.mid(1, kReferenceSize), *amount);
    eftMessage = QString::fromLatin1(answer);
    status(kSaljemIznos);
    send(answer);
}

void CardTerminal::result(const QByteArray& message)
{
    send(eftAckFrame());
    if (!cardPaymentArmed())
        return;
    // Disarmed before the result is used, so that a repeated result is acknowledged and goes no
    // further.
    armed_ = false;
    const CardResult r = parseCardResult(message);
    CardScreen* screen = AktivniEkran();
    if (!r.approved()) {
        status(kGreskaAutorizacije);
        // Written with the locale's decimal point because cardAmountDigits() reads the field by
        // the same locale. The change is recomputed only afterwards, since it counts the card
        // amount.
        if (screen)
            screen->setEdtKartica(QStringLiteral("0") + QLocale().decimalPoint() + QStringLiteral("00"));
        if (!restaurantMode() && screens.retail)
            screens.retail->recomputeChange();
        return;
    }
    if (restaurantMode()) {
        if (screens.restaurant)
            screens.restaurant->setCardData(r.tipKartice, r.brojKartice, r.brojTransakcije);
        status(kAutorizovano);
        return;
    }
    racun& line = link_.TekucaStavka;
    line.tipKartice = r.tipKartice;
    line.brojKartice = r.brojKartice;
    line.brojTransakcije = r.brojTransakcije;
    status(kAutorizovano);
    // The entry waits for the device's answer to the payment, as for any step of the bill.
    if (link_.windows.retail)
        link_.windows.retail->disableEntry();
    link_.Placanje(line);
}

} // namespace kasomir
