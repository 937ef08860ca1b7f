#include "device/replies/MirastBills.h"

#include "data/TfrmArtMain.h"
#include "device/books/BillBooks.h"
#include "device/books/PoslednjiRacun.h"
#include "device/check/ArticleCheck.h"
#include "device/link/TForm1.h"
#include "device/replies/ReplyFrames.h"
#include "device/replies/StepChoices.h"

namespace kasomir {

namespace {

constexpr quint8 EndCommand = 0x0B;

const QString saleErrorText =
    QStringLiteral("Doslo je do greske prilikom prodaje.Izaberite neku opciju za nastavak rada.");

} // namespace

void MirastBills::connect(TfrmArtMain& dm, BillBooks& books, ArticleCheck& check)
{
    dm_ = &dm;
    books_ = &books;
    check_ = &check;
    pending_.connect(books, [&dm] { return dm.putanjaBaze(); });
}

bool MirastBills::restaurant() const { return link_.windows.start && link_.windows.start->RezimRestoran; }

bool MirastBills::accepted() const
{
    const quint8 result = replyByte(link_, 9);
    return link_.ModelKase == 3 ? result != 0 : result == 0xFF;
}

racun* MirastBills::record(qint32 index)
{
    if (index < 0 || index >= qint32(link_.StavkeRacuna.size()))
        return nullptr;
    return &link_.StavkeRacuna[size_t(index)];
}

racun* MirastBills::stepRecord() { return restaurant() ? record(link_.stepIndex - 1) : &link_.TekucaStavka; }

bool MirastBills::interruptedStepAnswered()
{
    if (!link_.interruptedStep)
        return false;
    const auto answered = std::move(link_.interruptedStep);
    link_.interruptedStep = {};
    const bool done = accepted();
    link_.emptyRx();
    answered(done, std::nullopt);
    return true;
}

void MirastBills::stepAnswered()
{
    if (!accepted()) {
        stepRefused();
        return;
    }
    const bool retailEnd = !restaurant() && link_.savedBillFrame[7] == EndCommand;
    link_.emptyRx();
    if (retailEnd && link_.endAcknowledged) {
        // The end command that took the bill's last payment with it: the payment and the end
        // of the bill are booked as one step.
        link_.endAcknowledged = 0;
        pending_.book(books_->keptStep(KeptStep::Kind::ClosingWithPayment, stepRecord()),
                      [this] { books_->ZavrsetakRacuna(); });
        return;
    }
    // The retail end command that the final payment's acknowledgement sent: that payment
    // was booked and the bill closed then, so its answer books nothing.
    pending_.book(books_->keptStep(KeptStep::Kind::Record, retailEnd ? nullptr : stepRecord()),
                  [this] { goOnAfterStep(); });
}

void MirastBills::goOnAfterStep()
{
    if (restaurant()) {
        if (link_.endSent) {
            link_.endSent = 0;
            link_.endAcknowledged = 1;
        } else if (racun* next = record(link_.stepIndex)) {
            send(*next);
        }
    } else if (link_.endSent) {
        // The final cash payment is acknowledged: the receipt is ended at once, and the bill
        // finished while the end waits for its answer.
        link_.endSent = 0;
        link_.endAcknowledged = 1;
        link_.KrajRacuna();
        endOfBill(true);
        return;
    }
    if (link_.endAcknowledged)
        endOfBill(false);
}

void MirastBills::endOfBill(bool endAwaited)
{
    link_.endAcknowledged = 0;
    // The device gives no fiscal receipt number; there is no information box and no drawer.
    pending_.book(books_->keptStep(KeptStep::Kind::Closing, stepRecord()), [this, endAwaited] {
        books_->ZavrsetakRacuna();
        // The next bill's entry waits for the answer to the end, as for any step.
        if (endAwaited && link_.TimerKasa.enabled() && link_.windows.retail)
            link_.windows.retail->disableEntry();
    });
}

void MirastBills::send(racun& step)
{
    if (step.vrsta == -1) {
        link_.endSent = 1;
        link_.KrajRacuna();
    } else {
        sendStepRecord(link_, step);
    }
}

void MirastBills::stepRefused()
{
    TDialog& dialog = link_.dialogs.Dialog;
    // "Zaustavi" is offered only at a table; the retail screen has nothing to stop.
    dialog.BtnErrStop.setVisible(restaurant());
    dialog.errorChoice = 0;
    showStepError(link_, saleErrorText);
    link_.emptyRx();

    switch (dialog.errorChoice) {
    case Nastavi:
        link_.endSent = 0;
        link_.endAcknowledged = 0;
        if (restaurant()) {
            giveTableUp();
            dialog.BtnErrStop.setVisible(false);
        } else if (link_.TekucaStavka.vrsta == 200) {
            books_->PovuciStavku();
        }
        break;
    case Zaustavi:
        link_.endSent = 0;
        link_.endAcknowledged = 0;
        giveTableUp(true);
        break;
    case Ponovi:
        --link_.stepIndex;
        sendRefusedAgain();
        break;
    default:
        break;
    }
}

void MirastBills::giveTableUp(bool stop)
{
    const auto giveBack = [this, stop] {
        if (stop)
            stopAtTable(link_);
        else
            books_->OsveziSto(0, false, false);
    };
    if (link_.interruptedStep) {
        // The device fell silent while its receipt was being voided: the bill stays unfinished
        // for the next opening of a sales screen.
        link_.interruptedStep = {};
        giveBack();
        return;
    }
    const qint32 godina = link_.replyYear();
    const PoslednjiRacun last = poslednjiRacun(*dm_, godina);
    if (!last.nezavrsen() || last.broj != books_->sales().BrojRacuna) {
        giveBack();
        return;
    }
    if (books_->placenBezGotovine(godina, last.broj)) {
        // The device took a cheque or card payment, which it cannot take back: every line of
        // the queue went before it, and the receipt is ended with them. The lines leave the
        // table once the device closed the receipt; a refused end leaves them all on it.
        const qint32 sent = qint32(link_.StavkeRacuna.size());
        zavrsiRacunMirastNaKasi(link_, *books_, godina, last.broj, books_->billedOrderLines(sent),
                                [this, sent, giveBack](bool zatvoren) {
                                    if (!zatvoren) {
                                        giveBack();
                                        return;
                                    }
                                    // "Nastavi" and "Zaustavi" alike: the bill is done.
                                    books_->OsveziSto(sent, true, false);
                                    link_.dialogs.Dialog.BtnErrStop.setVisible(false);
                                });
        return;
    }
    ArticleCheck* check = check_;
    stornirajRacunNaKasi(link_, *books_, godina, last.broj,
                         [check](const racun& line) { return check ? check->BrojUKasi(line) : 0; }, giveBack);
}

void MirastBills::sendRefusedAgain()
{
    if (restaurant()) {
        if (racun* step = record(link_.stepIndex))
            send(*step);
        return;
    }
    // The retail end command: sent at once for a paid bill, or after the final payment.
    if (link_.endAcknowledged || link_.savedBillFrame[7] == EndCommand) {
        link_.KrajRacuna();
        return;
    }
    sendStepRecord(link_, link_.TekucaStavka);
}

} // namespace kasomir
