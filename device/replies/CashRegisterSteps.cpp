/*
 * Turns the cash register's replies into the next move of the open bill. An accepted step is
 * booked and, at a table, the following record is sent after that; a refused one is sent again,
 * passed over or leads to the bill being voided. stepAnswered() raises stepIndex for its reply,
 * and a resend lowers it again first. Reply bytes have to be read before emptyRx(), and answers
 * meant for the drawer or an interrupted bill are handed over before the normal booking is
 * reached.
 */
#include "device/replies/CashRegisterReplies.h"

#include "data/TfrmArtMain.h"
#include "device/books/BillBooks.h"
#include "device/books/PoslednjiRacun.h"
#include "device/link/TForm1.h"
#include "device/replies/RefusalTexts.h"
#include "device/replies/ReplyFrames.h"
#include "device/replies/StepChoices.h"

#include <QtEndian>

#include <utility>

namespace kasomir {

namespace {

// In byte 9 of these replies 0xFF means refused, while the Mirast article jobs read the same value
// as accepted.
constexpr quint8 Refused = 0xFF;
constexpr int DrawerPauseMs = 300;

} // namespace

void CashRegisterReplies::stepAnswered()
{
    const bool refused = replyByte(link_, 9) == Refused;
    const quint8 cause = replyByte(link_, 10);

    closeDialogIfShowing(link_);
    link_.windows.retail->enableEntry();
    if (link_.windows.retail->isVisible())
        link_.windows.retail->focusEntry();
    take();
    link_.emptyRx();
    ++link_.stepIndex;

    if (link_.auxCommandPending) {
        drawerAnswered(refused);
        return;
    }
    if (interruptedStepAnswered(!refused, std::nullopt))
        return;
    if (refused) {
        stepRefused(cause);
        return;
    }

    // stepIndex has already moved on, so the answered record lies one back: after the answer to
    // record 4 it is 5, record 4 is booked and record 5 is sent next.
    const racun* acknowledged = restaurant() ? record(link_.stepIndex - 1) : &link_.TekucaStavka;
    pending_.book(books_->keptStep(KeptStep::Kind::Record, acknowledged), [this] {
        // In retail the screen sends its next line or payment itself.
        if (restaurant())
            if (racun* next = record(link_.stepIndex))
                send(*next);
    });
}

void CashRegisterReplies::drawerAnswered(bool refused)
{
    if (!refused) {
        link_.scheduler.pause(DrawerPauseMs);
        link_.auxCommandPending = 0;
        return;
    }
    link_.dialogs.Dialog.errorChoice = 0;
    showStepError(link_, refusedDrawerText(link_.ModelKase));
    link_.emptyRx();
    if (link_.dialogs.Dialog.errorChoice == Ponovi)
        link_.OtvoriFioku();
    else
        // Closed without a choice counts as "Nastavi": a flag left set would take the next
        // bill's first acknowledgement for the drawer's.
        link_.auxCommandPending = 0;
}

void CashRegisterReplies::stepRefused(quint8 cause)
{
    if (cause == PaperCause) {
        showPaper();
        link_.emptyRx();
        // Undoes the increment made in stepAnswered(), so that currentStep() is the refused record
        // again. It is resent without offering a choice.
        --link_.stepIndex;
        if (racun* step = currentStep())
            send(*step);
        return;
    }

    TDialog& dialog = link_.dialogs.Dialog;
    // "Zaustavi" is offered only at a table; the retail screen has nothing to stop.
    dialog.BtnErrStop.setVisible(restaurant());
    // Reset first, or a choice left from an earlier dialog would be acted on when this one is
    // closed without a pick.
    dialog.errorChoice = 0;
    showStepError(link_, refusedStepText(link_.ModelKase, cause));
    link_.emptyRx();

    switch (dialog.errorChoice) {
    case Nastavi:
        if (restaurant()) {
            // The device drops the open receipt at the next opening: what it acknowledged of
            // the bill is voided, and every line of the bill stays on the table.
            voidGivenUpBill();
            books_->OsveziSto(0, false, false);
            dialog.BtnErrStop.setVisible(false);
        } else if (link_.TekucaStavka.vrsta == 200) {
            books_->PovuciStavku();
        }
        break;
    case Zaustavi:
        voidGivenUpBill();
        stopAtTable(link_);
        break;
    case Ponovi:
        --link_.stepIndex;
        if (racun* step = currentStep())
            send(*step);
        break;
    default:
        break;
    }
}

void CashRegisterReplies::voidGivenUpBill()
{
    const qint32 godina = link_.replyYear();
    const PoslednjiRacun last = poslednjiRacun(*dm_, godina);
    // Both conditions must hold: with bill 57 on the sales screen, a last bill 56 or an already
    // finished 57 is left alone.
    if (last.nezavrsen() && last.broj == books_->sales().BrojRacuna)
        knjiziPrekinutiRacun(link_, *books_, godina, last.broj, false);
}

// True means the reply has been used up, even if the step was refused, and the caller must not
// book it as well.
bool CashRegisterReplies::interruptedStepAnswered(bool accepted, std::optional<quint32> brojFiskalnog)
{
    if (!link_.interruptedStep)
        return false;
    // Emptied before the call, so a further step that the callback sets up is not wiped
    // afterwards.
    const auto answered = std::exchange(link_.interruptedStep, {});
    answered(accepted, brojFiskalnog);
    return true;
}

void CashRegisterReplies::receiptClosed()
{
    closeDialogIfShowing(link_);
    link_.replyTaken();
    // Bytes 11 to 14, highest first: 00 00 04 D2 gives 1234. The number is taken before the buffer
    // is emptied.
    const quint32 brojFiskalnog = qFromBigEndian<quint32>(link_.rxFrame.data() + 11);
    link_.emptyRx();
    link_.frameSequence += 2;
    if (interruptedStepAnswered(true, brojFiskalnog))
        return;

    const racun* completing = currentStep();
    // A current record of vrsta 300 is booked together with the fiscal number; otherwise the bill
    // is finished without a step to book and without that number.
    if (!completing || completing->vrsta != 300) {
        pending_.after([this] { books_->ZavrsetakRacuna(); });
        return;
    }
    KeptStep step = books_->keptStep(KeptStep::Kind::CompletingPayment, completing);
    step.brojFiskalnog = brojFiskalnog;
    pending_.book(std::move(step), [this, brojFiskalnog] { books_->ZavrsetakRacuna(brojFiskalnog); });
}

void CashRegisterReplies::showPaper()
{
    TDialog& dialog = link_.dialogs.Dialog;
    dialog.Naslov.setCaption(QStringLiteral("Greska!"));
    dialog.tekst.setText(paperText());
    dialog.infoMode = 1;
    struct OtherModesAgain {
        TDialog& dialog;
        ~OtherModesAgain() { dialog.infoMode = 0; }
    } restore{dialog};
    // infoMode is reset by the destructor of restore however this call is left, so later dialogs
    // do not inherit the mode.
    link_.PrikaziDialog();
}

} // namespace kasomir
