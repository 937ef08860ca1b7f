#include "device/replies/PrinterReplies.h"

#include "device/books/BillBooks.h"
#include "device/books/PoslednjiRacun.h"
#include "device/books/SalesState.h"
#include "device/link/TForm1.h"
#include "device/replies/PrinterAnswers.h"

#include <QtMath>

#include <algorithm>
#include <map>

namespace kasomir {

void PrinterReplies::tableBillGivenUp()
{
    settlingAtOpening_ = false;
    settleCheck();
}

void PrinterReplies::settleAfterRefusal()
{
    // A refusal of the settling's own step goes on with the settling as it began.
    if (refusedSettling_ == Settling::None)
        settlingAtOpening_ = false;
    settleCheck();
}

void PrinterReplies::settleCheck()
{
    settling_ = Settling::Check;
    link_.billSending = 0;
    link_.saleInProgress = 0;
    link_.endSent = 0;
    link_.GetStatus();
}

void PrinterReplies::settleVoid()
{
    settling_ = Settling::Void;
    // Sent as a bill step: silence is resent and then given up like any step of a bill.
    link_.billSending = 1;
    link_.StornirajRacun();
}

void PrinterReplies::settleEnd()
{
    settling_ = Settling::End;
    link_.billSending = 1;
    link_.KrajRacuna();
}

void PrinterReplies::settleByCommand(quint8 command, bool executed)
{
    using namespace printer;
    refusedSettling_ = Settling::None;
    const bool awaited = (settling_ == Settling::Void && command == VoidReceiptCommand)
                         || (settling_ == Settling::End && command == EndCommand);
    if (!awaited) {
        // A status is awaited, or the answer is not the settling's: the bill is left to the
        // next check.
        settling_ = Settling::None;
        return;
    }
    if (executed) {
        settling_ = command == VoidReceiptCommand ? Settling::Voided : Settling::Ended;
        return;
    }
    // Refused: the refusal's choices say how it goes on (endReceipt, voidReceipt).
    refusedSettling_ = settling_;
    settling_ = Settling::None;
}

bool PrinterReplies::checkingInterrupted() const
{
    return settling_ == Settling::Check && !link_.windows.start->startStatusCheck;
}

bool PrinterReplies::settleByStatus(quint8 state)
{
    constexpr quint8 ReceiptOpen = 2, Paying = 3, Paid = 4;
    if (!checkingInterrupted() || !(state == ReceiptOpen || state == Paying || state == Paid))
        return false;
    link_.emptyRx();
    settleVoid();
    return true;
}

void PrinterReplies::settled(quint32 fiscal)
{
    const bool voided = settling_ == Settling::Void || settling_ == Settling::Voided;
    settling_ = Settling::None;
    const bool closed = !voided && closedSince(fiscal);
    // In retail the cashier is told why the screen empties.
    if (!restaurant() && !settlingAtOpening_ && poslednjiRacun(*dm_, link_.replyYear()).nezavrsen())
        javiOtvoreniRacunStola(link_);
    if (!bookInterrupted(closed, fiscal))
        return;
    if (settlingAtOpening_) {
        signOnForNewBill();
    } else if (!restaurant()) {
        // The cashier goes on with a new bill in a new receipt.
        books_->NoviRacun();
        link_.PrijavaOperatera(quint8(sales_->BrojOperatera));
    }
}

bool PrinterReplies::closedSince(quint32 fiscal) const
{
    // A receipt the printer closed took the next fiscal number; a void or a dropped receipt did
    // not. Without a status answer since the start the books' highest number stands for it.
    return fiscal > (knownReceipt_ ? *knownReceipt_ : books_->PoslednjiFiskalni());
}

bool PrinterReplies::bookInterrupted(bool closed, quint32 fiscal)
{
    const qint32 godina = link_.replyYear();
    const PoslednjiRacun last = poslednjiRacun(*dm_, godina);
    if (!last.nezavrsen())
        return true;
    return knjiziPrekinutiRacun(link_, *books_, godina, last.broj, closed, closed ? std::optional(fiscal) : std::nullopt);
}

void PrinterReplies::endReceipt(quint8 command, bool demanded)
{
    using namespace printer;
    // At a table a receipt ended at a line holds part of the bill only: when a cancellation would
    // be parted from its sale, or the receipt is an interrupted bill's, it is voided unless the
    // printer demands its end.
    const bool partOfTableBill = restaurant() && !demanded
                                 && (refusedSettling_ != Settling::None
                                     || ((command == SaleCommand || command == VoidLineCommand) && !linesStandApart()));
    if (partOfTableBill)
        voidReceipt();
    else if (refusedSettling_ != Settling::None)
        settleEnd();
    else
        link_.KrajRacuna();
}

void PrinterReplies::voidReceipt()
{
    if (refusedSettling_ == Settling::None && !restaurant()) {
        link_.StornirajRacun();
        return;
    }
    // At a table the voided receipt's bill is voided in the books, its lines kept.
    if (refusedSettling_ == Settling::None)
        settlingAtOpening_ = false;
    settleVoid();
}

bool PrinterReplies::linesStandApart() const
{
    // Per article code, what each part sells is at least what it cancels.
    const auto& records = link_.StavkeRacuna;
    std::map<QString, qint64> sent;
    std::map<QString, qint64> unsent;
    for (qint32 i = 1; i < qint32(records.size()) && records[size_t(i)].vrsta == 200; ++i)
        (i < link_.stepIndex ? sent : unsent)[records[size_t(i)].sifra.trimmed()] += qRound64(records[size_t(i)].kolicina * 1000);
    const auto covered = [](const std::map<QString, qint64>& part) {
        return std::all_of(part.begin(), part.end(), [](const auto& article) { return article.second >= 0; });
    };
    return covered(sent) && covered(unsent);
}

bool PrinterReplies::settlesAfterRefusal(quint8 command, quint8 state) const
{
    using namespace printer;
    // A refused sign-on opened no bill; a job's command is no bill's.
    const bool billStep = command == SaleCommand || command == VoidLineCommand || command == PaymentCommand
                          || command == EndCommand || command == VoidReceiptCommand;
    if (!billStep || link_.auxCommandPending || link_.reportRunning || link_.saleBarcodeRelease || link_.writeTableJob
        || link_.writeAllJob || link_.emptyDeviceJob)
        return false;
    // In retail only a printer without operator or ready has lost the receipt the screen sells into.
    constexpr quint8 Ready = 1;
    return restaurant() || state <= Ready;
}

} // namespace kasomir
