#pragma once

#include "core/Controls.h"
#include "frontoffice/restoran/RacunStola.h"

#include <QObject>

#include <functional>

namespace kasomir {

class CardTerminal;
class TForm1;
struct StartWindowState;

// The payment panel of the windows that bill a table (the restaurant screen and the partial
// bills): the entry, the cheque, card and cash amounts, the change, the total of the lines
// to be billed and the status line, with the commands that only change them. Nothing goes
// to the device before the window's ZBIR, which reads the amounts from here.
class PlatniPanel : public QObject {
    Q_OBJECT
public:
    PlatniPanel(TForm1& link, StartWindowState& start);

    TextField edtUnosRest;
    TextField edtCek;
    TextField edtKartica;
    TextField edtGotovina;
    TextField edtPovracaj;
    TextField edtStatusRest;
    Label lblUkupno;
    Button btnCek{QStringLiteral("CEK (F3)")};
    Button BtnKartica{QStringLiteral("KARTICA (F4)")};
    Button BitBtn9{QStringLiteral("GOTOVINA (+)")};
    Button BitBtn6{QStringLiteral("ZBIR (ENTER)")};

    // The card terminal a card payment waits for while terminalConfigured holds; without
    // one a card amount is only written down.
    void attachTerminal(CardTerminal& terminal, std::function<bool()> terminalConfigured);

    // Cheque, card and cash: the typed amount (or, with an empty entry, the rest of the
    // total) into its field, and the change.
    void btnCekClick();
    void BtnKarticaClick();
    void unosGotovina();
    // DEL: the wait for the card terminal is stopped; the user chooses to keep the card
    // amount for the bill or to drop it.
    void prekidCekanja();

    // Cheque, card, cash and change at zero.
    void resetAmounts();
    // The total of the lines, two decimals.
    void setUkupno(double ukupno);
    // The bill's cash covers what cheque and card leave of the total, and the change follows.
    void dopuniGotovinu();
    // The amounts as numbers (a field that holds none counts 0).
    PlacanjeRacuna iznosi() const;
    // ZBIR's check of the amounts: cheque and card must be amounts the bill can take, neither
    // below 0 nor together above the total (typed for lines since moved out of the bill).
    // Otherwise the status line says so, the amounts are zeroed to be typed again, a beep
    // sounds and true is returned: the bill is not sent.
    bool odbijNegotovinskoIznadUkupnog();

private:
    void chequeOrCard(TextField& field, const TextField& other);
    // A typed amount was taken: the entry emptied and focused, a beep.
    void amountTaken();
    bool waitsForTerminal() const;

    TForm1& link_;
    StartWindowState& start_;
    CardTerminal* terminal_ = nullptr;
    std::function<bool()> terminalConfigured_;
};

} // namespace kasomir
