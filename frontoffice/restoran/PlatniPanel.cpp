/*
 * Keeps the payment of a bill as text in read-only fields: cheque, card, cash and the change
 * worked out from them. The user types into edtUnosRest, and the handlers move that amount into a
 * field; iznosi() reads the texts back as numbers, so the controls themselves hold the amounts. A
 * card payment can also arm the terminal, and prekidCekanja breaks off the wait for it.
 */
#include "frontoffice/restoran/PlatniPanel.h"

#include "device/books/AmountText.h"
#include "device/eft/CardTerminal.h"
#include "device/link/TForm1.h"
#include "frontoffice/retail/LineRules.h"

namespace kasomir {

namespace {

const QString WrongNumberText = QStringLiteral("POGRESAN BROJ");
const QString AboveTotalText = QStringLiteral("CEK I KARTICA PRELAZE IZNOS RACUNA. UNESITE PLACANJE PONOVO");

// Whole cents compare exactly: as doubles 0.1 + 0.2 is above 0.3, as cents 10 + 20 equals 30.
qint64 cents(double amount) { return qRound64(amount * 100); }

} // namespace

PlatniPanel::PlatniPanel(TForm1& link, StartWindowState& start) : link_(link), start_(start)
{
    for (TextField* f : {&edtCek, &edtKartica, &edtGotovina, &edtPovracaj, &edtStatusRest})
        f->setReadOnly(true);
    resetAmounts();
    lblUkupno.setCaption(zeroAmountText());
}

void PlatniPanel::attachTerminal(CardTerminal& terminal, std::function<bool()> terminalConfigured)
{
    terminal_ = &terminal;
    terminalConfigured_ = std::move(terminalConfigured);
}

// False until attachTerminal has supplied both parts. The check runs at each call, so a changed
// setting counts at once.
bool PlatniPanel::waitsForTerminal() const { return terminal_ && terminalConfigured_ && terminalConfigured_(); }

void PlatniPanel::amountTaken()
{
    edtUnosRest.clear();
    edtUnosRest.setFocus();
    link_.dialogs.service.beep();
}

// The total is left alone, so a refused payment can be entered again for the same bill.
void PlatniPanel::resetAmounts()
{
    for (TextField* f : {&edtCek, &edtKartica, &edtGotovina, &edtPovracaj})
        f->setText(zeroAmountText());
}

void PlatniPanel::setUkupno(double ukupno) { lblUkupno.setCaption(fixedText(ukupno, 2)); }

PlacanjeRacuna PlatniPanel::iznosi() const
{
    PlacanjeRacuna p;
    p.ukupno = amountOf(lblUkupno.caption());
    p.cek = amountOf(edtCek.text());
    p.kartica = amountOf(edtKartica.text());
    p.gotovina = amountOf(edtGotovina.text());
    return p;
}

// True means refused, with the amounts already back at zero. Cash is not tested, as it may exceed
// the total and give change. For a total of 100.00, cheque 60.00 and card 50.00 make 11000 cents
// against 10000 and are refused.
bool PlatniPanel::odbijNegotovinskoIznadUkupnog()
{
    const PlacanjeRacuna p = iznosi();
    if (cents(p.cek) >= 0 && cents(p.kartica) >= 0 && cents(p.cek) + cents(p.kartica) <= cents(p.ukupno))
        return false;
    resetAmounts();
    edtStatusRest.setText(AboveTotalText);
    link_.dialogs.service.beep();
    return true;
}

void PlatniPanel::chequeOrCard(TextField& field, const TextField& other)
{
    const double ukupno = amountOf(lblUkupno.caption());
    const double ostalo = amountOf(other.text());
    // An empty entry means the whole remainder: with a total of 100 and 30 on the other field,
    // this one takes 70.
    if (edtUnosRest.text().isEmpty()) {
        field.setText(fixedText(ukupno - ostalo, 2));
        edtPovracaj.setText(zeroAmountText());
        return;
    }
    edtStatusRest.clear();
    const std::optional<double> a = readNumber(edtUnosRest.text());
    if (!a) {
        edtStatusRest.setText(WrongNumberText);
        return;
    }
    // With a total of 100 and 30 on the other field, typing 80 gives 10 and is cut to 70. Typing
    // 50 gives -20: the field takes 50 and the change shows -20, the part still unpaid. A negative
    // entry also becomes the full remainder.
    const double diff = ostalo + *a - ukupno;
    if (diff > 0 || *a < 0) {
        field.setText(fixedText(ukupno - ostalo, 2));
        edtPovracaj.setText(zeroAmountText());
    } else {
        field.setText(fixedText(*a, 2));
        edtPovracaj.setText(fixedText(diff, 2));
    }
    amountTaken();
}

void PlatniPanel::btnCekClick() { chequeOrCard(edtCek, edtKartica); }

void PlatniPanel::BtnKarticaClick()
{
    // Cleared first, so an earlier broken-off wait does not count for this payment.
    start_.eftWaitAborted = 0;
    edtStatusRest.clear();
    chequeOrCard(edtKartica, edtCek);
    if (waitsForTerminal() && amountOf(edtKartica.text()) != 0) {
        // Set after chequeOrCard, which clears the status line and would wipe this prompt.
        edtStatusRest.setText(QStringLiteral("PROVUCITE KARTICU I SACEKAJTE. UKOLIKO NE ZELITE DA SACEKATE ODGOVOR "
                                             "TERMINALA PRITISNITE TASTER DEL"));
        terminal_->armCardPayment();
    }
}

void PlatniPanel::unosGotovina()
{
    if (edtUnosRest.text().isEmpty())
        return;
    edtStatusRest.clear();
    const std::optional<double> a = readNumber(edtUnosRest.text());
    if (!a) {
        edtStatusRest.setText(WrongNumberText);
        return;
    }
    edtGotovina.setText(fixedText(*a, 2));
    const PlacanjeRacuna p = iznosi();
    // Cash has no upper limit here: with a total of 100, card 30 and cash 100, the change is 30. A
    // negative result is what remains to be paid.
    edtPovracaj.setText(fixedText(p.cek + *a + p.kartica - p.ukupno, 2));
    amountTaken();
}

// The wait ends whatever the answer; the question decides only whether the card amount stands. If
// it is dropped, the change is worked out anew: a total of 100 with 40 in cash then shows -60.
void PlatniPanel::prekidCekanja()
{
    if (terminal_)
        terminal_->abortWait();
    start_.eftWaitAborted = 1;
    edtStatusRest.clear();
    link_.dialogs.service.beep();
    const bool keep = link_.dialogs.ask(
        QStringLiteral("PREKID"),
        QStringLiteral("Prekinuto cekanje odgovora terminala.Ukoliko zelite da odstampate ovo placanje pritisnite dugme "
                       "U REDU,u suprotnom pritisnite dugme OTKAZ!"));
    if (keep)
        return;
    edtKartica.setText(zeroAmountText());
    const PlacanjeRacuna p = iznosi();
    edtPovracaj.setText(fixedText(p.cek + p.kartica + p.gotovina - p.ukupno, 2));
}

// Raises cash to cover the bill but never lowers it. With a total of 100 and card 30, cash 20
// becomes 70 and the change is zero, while cash 90 stays and gives 20 back.
void PlatniPanel::dopuniGotovinu()
{
    PlacanjeRacuna p = iznosi();
    if (p.cek + p.kartica + p.gotovina < p.ukupno) {
        p.gotovina = p.ukupno - p.cek - p.kartica;
        edtGotovina.setText(fixedText(p.gotovina, 2));
    }
    edtPovracaj.setText(fixedText(p.cek + p.kartica + p.gotovina - p.ukupno, 2));
}

} // namespace kasomir
