#pragma once

#include "device/eft/CardScreens.h"
#include "device/link/TForm1.h"
#include "device/link/Transport.h"

#include <QByteArray>
#include <QString>

namespace kasomir {

// The card-payment terminal on its own serial port. The POS never starts an exchange: a
// sales screen arms a card payment and waits; the terminal asks for the amount, which the
// active screen's card amount answers, and later sends its result, which becomes the card
// data of the payment (in retail, the payment then goes to the fiscal device). The
// terminal's bytes are assembled in the device link's rxFrame, in turn with the link's own
// events.
class CardTerminal {
public:
    inline static const QString kSaljemIznos = QStringLiteral("SALJEM IZOS");
    inline static const QString kAutorizovano = QStringLiteral(" AUTORIZOVANO");
    inline static const QString kGreskaAutorizacije = QStringLiteral(" GRESKA U AUTORIZACIJI");
    inline static const QString kNijeUspela = QStringLiteral("TRANSAKCIJA NIJE USPELA");
    inline static const QString kUTokuRetail = QStringLiteral(
        "TRANSAKCIJA U TOKU. UKOLIKO NE ZELITE DA SACEKATE ODGOVOR TERMINALA PRITISNITE TASTER ESC");
    inline static const QString kUTokuRestoran = QStringLiteral(
        "TRANSAKCIJA U TOKU. UKOLIKO NE ZELITE DA SACEKATE ODGOVOR TERMINALA PRITISNITE TASTER DEL");
    inline static const QString kGreska = QStringLiteral("GRESKA");

    explicit CardTerminal(TForm1& link);
    CardTerminal(const CardTerminal&) = delete;
    CardTerminal& operator=(const CardTerminal&) = delete;

    CardScreens screens;
    // The last message sent to the terminal, as text.
    QString eftMessage;

    // Routes the port's arrivals to EFTComPortRxChar through the link's event guard.
    void attachEFTComPort(Transport* port);
    Transport* EFTComPort() const { return port_; }

    // A sales screen waits for the terminal: eftWaitAborted := 0 (the card amount and, in
    // retail, TekucaStavka are ready).
    void armCardPayment();
    // ESC or DEL: eftWaitAborted := 1, a later result is acknowledged and ignored. True
    // when a card payment was waiting for the terminal.
    bool abortWait();
    bool cardPaymentArmed() const { return armed_ && !aborted(); }

    // The terminal's receive event.
    void EFTComPortRxChar(const QByteArray& bytes);

    // The sales screen the terminal serves now.
    CardScreen* AktivniEkran() const;

private:
    bool restaurantMode() const;
    bool aborted() const;
    void send(const QByteArray& frame);
    QByteArray take(qsizetype count);
    void amountRequest(const QByteArray& request);
    void result(const QByteArray& message);
    void status(const QString& text);

    TForm1& link_;
    Transport* port_ = nullptr;
    bool armed_ = false;
};

} // namespace kasomir
