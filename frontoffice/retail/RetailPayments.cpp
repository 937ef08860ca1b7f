/*
 * Turns typed amounts into payments. A method reads the entry, checks it, writes the amount into
 * its box and works out the change; sendPayment or ZBIR then fills the link's TekucaStavka and
 * sends it, or leaves it there for the card terminal. The boxes and the total label are the
 * working state: amounts are read back from their text. Because that one record is shared, a
 * waiting card is given up before another payment is prepared. The remaining keys go to the link
 * or to other windows, and some answer with a message unless the model is 4.
 */
#include "frontoffice/retail/LineRules.h"
#include "frontoffice/retail/TForm2.h"

#include "core/Numbers.h"
#include "data/TfrmArtMain.h"
#include "device/DeviceRange.h"
#include "device/books/AmountText.h"
#include "device/eft/CardTerminal.h"
#include "device/link/TForm1.h"
#include "frontoffice/TFrmFreeText.h"
#include "settings/SetKonfiguracija.h"

namespace kasomir {

namespace {

const QString WrongNumberText = QStringLiteral("POGRESAN BROJ");

} // namespace

void TForm2::osveziPovracaj()
{
    const std::optional<double> cek = readNumber(edtCek.text());
    const std::optional<double> kartica = readNumber(edtKartica.text());
    const std::optional<double> gotovina = readNumber(edtGotovina.text());
    const std::optional<double> ukupno = readNumber(lblUkupno.caption());
    if (!cek || !kartica || !gotovina || !ukupno) {
        edtStatus.setText(QStringLiteral("GRESKA"));
        return;
    }
    // A negative change is the sum still owed, and ZBIR relies on that sign. With a total of 100
    // and a cheque of 60 it shows -40.00.
    edtPovracaj.setText(fixedText(*cek + *kartica + *gotovina - *ukupno, 2));
}

void TForm2::dropCardWait()
{
    if (!terminal_ || !terminal_->cardPaymentArmed())
        return;
    terminal_->abortWait();
    edtKartica.setText(zeroAmountText());
    osveziPovracaj();
}

bool TForm2::waitsForTerminal() const { return terminal_ && ctx_.settings.EFTPos != 0; }

// The callers pass 0 for cash, 1 for a cheque and 2 for a card. Without gotovina that field of the
// record is left as it was.
void TForm2::sendPayment(qint32 nacin, double iznos, std::optional<double> gotovina)
{
    racun& line = ctx_.link.TekucaStavka;
    line.vrsta = 300;
    line.nacinPlacanja = nacin;
    line.iznosPlacanja = iznos;
    if (gotovina)
        line.gotovina = *gotovina;
    // A card waits for the terminal when one is connected; it sends the payment on approval.
    if (nacin == 2 && waitsForTerminal()) {
        // The entry stays enabled during this wait, because run() ignores keys while it is
        // disabled and Esc has to reach prekidCekanja.
        terminal_->armCardPayment();
        return;
    }
    // A payment is a step with the device like a line: the entry waits for its answer.
    edtUnos.setEnabled(false);
    ctx_.link.Placanje(line);
}

void TForm2::btnCekClick() { cardOrCheque(false); }

void TForm2::BtnKarticaClick()
{
    ctx_.start.eftWaitAborted = 0;
    cardOrCheque(true);
}

// An empty entry pays whatever the other box leaves of the total, and a typed amount is cut to
// that rest. Cash must come last: once the cash box is not zero, both kinds are refused.
void TForm2::cardOrCheque(bool card)
{
    edtStatus.clear();
    const double ukupno = number(lblUkupno.caption());
    const auto refuse = [this](const QString& text) {
        edtUnos.clear();
        edtUnos.setFocus();
        edtStatus.setText(text);
        beep();
    };
    if (ukupno == 0) {
        refuse(QStringLiteral("NEMOGUCA OPERACIJA.IZNOS ZA PLACANJE JE 0!"));
        return;
    }
    if (number(edtGotovina.text()) != 0) {
        refuse(card ? QStringLiteral("NE MOZETE UNETI PLACANJE KARTICOM POSLE GOTOVINE")
                    : QStringLiteral("NE MOZETE UNETI PLACANJE CEKOM POSLE GOTOVINE"));
        return;
    }
    // Must precede reading the other box, or a cheque would be reduced by a card amount that is
    // still waiting.
    dropCardWait();
    TextField& field = card ? edtKartica : edtCek;
    const double other = number((card ? edtCek : edtKartica).text());
    const bool typed = !edtUnos.text().isEmpty();
    if (typed) {
        const std::optional<double> x = readNumber(edtUnos.text());
        if (!x || !amountInDeviceRange(*x)) {
            edtStatus.setText(WrongNumberText);
            return;
        }
        field.setText(fixedText(*x, 2));
        // With a total of 100 and a cheque of 30, a typed card amount of 90 becomes 70.00 with no
        // change, while 50 is kept and leaves -20.00. A negative amount also becomes the rest.
        if (other + *x > ukupno || *x < 0) {
            field.setText(fixedText(ukupno - other, 2));
            edtPovracaj.setText(zeroAmountText());
        } else {
            edtPovracaj.setText(fixedText(other + *x - ukupno, 2));
        }
    } else {
        field.setText(fixedText(ukupno - other, 2));
        edtPovracaj.setText(zeroAmountText());
    }
    const double iznos = number(field.text());
    if (card && waitsForTerminal() && (!typed || iznos != 0))
        edtStatus.setText(QStringLiteral("PROVUCITE KARTICU I SACEKAJTE. UKOLIKO NE ZELITE DA SACEKATE ODGOVOR "
                                         "TERMINALA PRITISNITE TASTER ESC"));
    sendPayment(card ? 2 : 1, iznos, std::nullopt);
    if (typed) {
        edtUnos.clear();
        edtUnos.setFocus();
        beep();
    }
}

void TForm2::prekidCekanja()
{
    // True only while a card payment was waiting: "U redu" sends that one, nothing else.
    const bool pending = terminal_ && terminal_->abortWait();
    ctx_.start.eftWaitAborted = 1;
    edtStatus.clear();
    beep();
    const bool print = ctx_.link.dialogs.ask(
        QStringLiteral("PREKID"),
        QStringLiteral("Prekinuto cekanje odgovora terminala.Ukoliko zelite da odstampate ovo placanje pritisnite dugme "
                       "U REDU,u suprotnom pritisnite dugme OTKAZ!"));
    if (print) {
        if (pending) {
            edtUnos.setEnabled(false);
            ctx_.link.Placanje(ctx_.link.TekucaStavka);
        }
        return;
    }
    edtKartica.setText(zeroAmountText());
    osveziPovracaj();
}

void TForm2::unosGotovina()
{
    if (edtUnos.text().isEmpty())
        return;
    edtStatus.clear();
    const std::optional<double> typed = readNumber(edtUnos.text());
    if (!typed || !amountInDeviceRange(*typed)) {
        edtStatus.setText(WrongNumberText);
        return;
    }
    dropCardWait();
    const double x = MyRound(-2, *typed);
    edtGotovina.setText(fixedText(x, 2));
    const double cek = number(edtCek.text());
    const double kartica = number(edtKartica.text());
    const double ukupno = number(lblUkupno.caption());
    const double povracaj = cek + kartica + x - ukupno;
    edtPovracaj.setText(fixedText(povracaj, 2));
    // The last argument is the cash kept, without the change. With a total of 100 and 30 by card,
    // 100 in cash gives change of 30 and passes 70; 50 in cash leaves -20 and passes 50.
    sendPayment(0, x, povracaj > 0 || x < 0 ? ukupno - cek - kartica : x);
    edtUnos.clear();
    edtUnos.setFocus();
    beep();
}

void TForm2::ZBIR()
{
    edtStatus.clear();
    // Text that is not a number passes here and counts as nothing typed, so the whole sum due is
    // taken.
    if (const std::optional<double> typed = readNumber(edtUnos.text()); typed && !amountInDeviceRange(*typed)) {
        edtStatus.setText(WrongNumberText);
        return;
    }
    dropCardWait();
    double due = 0;
    const double povracaj = number(edtPovracaj.text());
    // With -40.00 in the change box, due is 40. An empty entry puts 40.00 in the cash box; a typed
    // 50 puts 50.00 there, but gotovina still gets 40.
    if (povracaj < 0) {
        due = -povracaj;
        const std::optional<double> typed = readNumber(edtUnos.text());
        edtGotovina.setText(fixedText(typed ? *typed : due, 2));
    }
    osveziPovracaj();
    racun& line = ctx_.link.TekucaStavka;
    line.vrsta = 300;
    line.nacinPlacanja = 0;
    line.iznosPlacanja = number(edtGotovina.text());
    line.gotovina = due;
    const int m = model();
    edtUnos.setEnabled(false);
    if (number(edtPovracaj.text()) >= 0 && m != 1 && m != 5) {
        // The end-of-receipt command closes the bill; the cash is booked from racun.gotovina.
        ctx_.link.endAcknowledged = 1;
        ctx_.link.endSent = 0;
        ctx_.link.KrajRacuna();
    } else {
        ctx_.link.endAcknowledged = 0;
        ctx_.link.endSent = 1;
        ctx_.link.Placanje(line);
    }
}

void TForm2::notForThisModel()
{
    ctx_.link.dialogs.showMessage(QStringLiteral("GRESKA"), QStringLiteral("Nije dostupno za model kase sa kojom radite!"));
}

void TForm2::displej()
{
    if (model() != 4) {
        notForThisModel();
        return;
    }
    ctx_.link.auxCommandPending = 1;
    const QString text = edtUnos.text();
    edtUnos.clear();
    if (rb0.checked())
        ctx_.link.LcdShow(text, 0);
    else if (rb1.checked())
        ctx_.link.LcdShow(text, 1);
    else
        ctx_.link.LcdShow(QString(), 2);
}

void TForm2::slobodanTekst()
{
    if (model() != 4) {
        notForThisModel();
        return;
    }
    // Opening the window clears billSending through the free-text link.
    ctx_.freeText.otvori(true);
}

void TForm2::stornoRacun()
{
    if (model() != 4) {
        notForThisModel();
        return;
    }
    edtUnos.setEnabled(false);
    ctx_.link.StornirajRacun();
}

void TForm2::prikaziRacune()
{
    // The first racuni is the bills table, the second the list window, which may be null; then
    // just the order is set.
    prikaziRacuneNajnovijePrvo(ctx_.dm.racuni, racuni);
}

} // namespace kasomir
