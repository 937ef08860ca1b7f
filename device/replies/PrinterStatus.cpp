#include "device/replies/PrinterReplies.h"

#include "device/Frames.h"
#include "device/books/BillBooks.h"
#include "device/books/PoslednjiRacun.h"
#include "device/link/TForm1.h"
#include "device/replies/PrinterAnswers.h"

namespace kasomir {

namespace {

constexpr int BusyWaitMs = 5000;
constexpr quint8 PaperOutBits = 8;

enum PrinterStates : quint8 {
    NoOperator = 0,
    ReportDone = 1,
    ReceiptOpen = 2,
    Paying = 3,
    Paid = 4,
    FreeTextOpen = 30,
    FreeTextToEnd = 31,
};

bool busy(quint8 state)
{
    return (state >= 10 && state <= 13) || (state >= 20 && state <= 22);
}

enum OpenBillChoice { CloseIt = 1, VoidIt = 2, GoOn = 3 };
enum ErrorChoice { Nastavi = 1, Zaustavi = 2, Ponovi = 3 };

const QString receiptLeftOpen = QStringLiteral("Poslednji racun na stampacu nije zavrsen. Bice odstampan kraj racuna");

} // namespace

void PrinterReplies::status()
{
    takeBinary();
    focusRetailEntry();
    // A status answer tells where the printer is; a sign-on still waiting from an earlier
    // bill is decided anew from it.
    signOnDue_ = false;
    if (replyByte(link_, printer::Result) != printer::Executed) {
        statusRefused();
        return;
    }
    const quint8 state = replyByte(link_, printer::PrinterState);
    if (state != ReceiptOpen)
        link_.signOnReceiptOpen = false;
    statusByState(state);
}

void PrinterReplies::statusByState(quint8 state)
{
    if (settleByStatus(state))
        return;
    switch (state) {
    case NoOperator:
        // A sales screen that opens, or an interrupted bill settled, decides the unfinished
        // last bill first: no operator means no receipt, as when ready.
        if (link_.windows.start->startStatusCheck || checkingInterrupted())
            break;
        link_.emptyRx();
        link_.PrijavaOperatera(quint8(sales_->BrojOperatera));
        return;
    case ReceiptOpen:
        openReceipt();
        return;
    case Paying:
    case Paid:
        receiptToEnd();
        return;
    case FreeTextOpen:
    case FreeTextToEnd:
        link_.saleBarcodeRelease = 0;
        link_.writeTableJob = 0;
        link_.writeAllJob = 0;
        link_.emptyDeviceJob = 0;
        link_.reportRunning = 0;
        link_.auxCommandPending = 1;
        link_.emptyRx();
        if (state == FreeTextOpen)
            link_.FreeTextPrint(QStringLiteral(" "), 0);
        else
            link_.FreeTextEnd();
        return;
    default:
        break;
    }
    if (busy(state)) {
        link_.emptyRx();
        // The link waits for the printer; no other answer is handled meanwhile.
        link_.scheduler.pause(BusyWaitMs);
        link_.GetStatus();
        return;
    }
    ready(state);
}

void PrinterReplies::openReceipt()
{
    link_.emptyRx();
    const PoslednjiRacun last = poslednjiRacun(*dm_, link_.replyYear());
    if (link_.signOnReceiptOpen && link_.windows.start->startStatusCheck && !last.nezavrsen()) {
        // The receipt is the empty one the program's sign-on opened after the last bill: the
        // screen that opens sells into it, and nothing is left open to deal with.
        link_.windows.start->startStatusCheck = 0;
        return;
    }
    if (restaurant()) {
        // Whatever the receipt holds, the books hold nothing the end would receipt: an
        // interrupted bill's lines are still on their table, and a line whose answer never
        // came is not booked. The receipt is voided.
        voidInterrupted(last.nezavrsen());
        return;
    }
    if (last.status == 1) {
        switch (askOpenBill(QStringLiteral("Stampac je u statusu prodaje. Izaberite neku opciju za nastavak rada!"), last.broj)) {
        case CloseIt:
            link_.KrajRacuna();
            break;
        case VoidIt:
            link_.StornirajRacun();
            break;
        default:
            break;
        }
        return;
    }
    const qint32 choice = askOpenBill(
        QStringLiteral("Stampac je u statusu prodaje i poslednji racun u racunaru nije zatvoren. Izaberite neku opciju za "
                       "nastavak rada."),
        last.broj, QStringLiteral("Nastavi dalje"));
    switch (choice) {
    case CloseIt:
        sales_->BrojRacuna = last.broj;
        link_.KrajRacuna();
        break;
    case VoidIt:
        sales_->BrojRacuna = last.broj;
        link_.StornirajRacun();
        break;
    case GoOn:
        // The cashier goes on selling into the receipt that is open.
        books_->NapuniNastavakRacun(link_.replyYear(), last.broj, sales_->SledeciRed);
        sales_->SledeciRed += 1;
        sales_->BrojRacuna = last.broj;
        break;
    default:
        break;
    }
}

void PrinterReplies::voidInterrupted(bool billUnfinished)
{
    if (billUnfinished)
        javiOtvoreniRacunStola(link_);
    settlingAtOpening_ = true;
    settleVoid();
}

void PrinterReplies::receiptToEnd()
{
    const PoslednjiRacun last = poslednjiRacun(*dm_, link_.replyYear());
    if (restaurant()) {
        link_.emptyRx();
        voidInterrupted(last.nezavrsen());
        return;
    }
    inform(QStringLiteral("Upozorenje!"), receiptLeftOpen);
    if (last.nezavrsen())
        sales_->BrojRacuna = last.broj;
    link_.emptyRx();
    link_.KrajRacuna();
}

void PrinterReplies::ready(quint8 state)
{
    if (state == ReportDone && link_.reportRunning) {
        link_.reportRunning = 0;
        link_.emptyRx();
        if (link_.afterDailyReport) {
            link_.afterDailyReport = 0;
            link_.GetFMInfo();
        } else if (link_.afterArticleReport) {
            link_.afterArticleReport = 0;
            link_.IsprazniTotal();
        } else if (link_.windows.cursor) {
            link_.windows.cursor->setDefault();
        }
        return;
    }
    if (link_.freeTextJob) {
        // The printer's report after a free-text document: no bill is concerned.
        link_.emptyRx();
        link_.freeTextJob = 0;
        return;
    }
    const quint32 fiscal = printer::receiptNumber(link_);
    link_.emptyRx();
    // A bill being settled: the ready printer its check found, or the report after its void
    // or end (whose acknowledgement may have been lost).
    if (settling_ != Settling::None && (settling_ != Settling::Check || checkingInterrupted()))
        settled(fiscal);
    else if (link_.windows.start->startStatusCheck)
        openingCheck(fiscal);
    else
        billFinished(fiscal);
    knownReceipt_ = fiscal;
}

void PrinterReplies::openingCheck(quint32 fiscal)
{
    link_.windows.start->startStatusCheck = 0;
    settling_ = Settling::None;
    const PoslednjiRacun last = poslednjiRacun(*dm_, link_.replyYear());
    if (last.nezavrsen()) {
        // No receipt is open: the printer either closed the bill's receipt or dropped it; the
        // books take the bill as it has it, in retail too, where neither choice of the open-bill
        // dialog could change the receipt.
        javiOtvoreniRacunStola(link_);
        if (!bookInterrupted(closedSince(fiscal), fiscal))
            return;
    }
    signOnForNewBill();
}

void PrinterReplies::signOnForNewBill()
{
    if (restaurant())
        link_.Prijava(link_.TekucaStavka);
    else
        link_.PrijavaOperatera(quint8(sales_->BrojOperatera));
}

void PrinterReplies::billFinished(quint32 fiscal)
{
    // The receipt is closed; the bill is finished in the books once its payments are booked.
    pending_.finishesWith(fiscal);
    // A voided or empty receipt took no number: the one reported is the receipt's before it.
    const std::optional<quint32> number = closedSince(fiscal) ? std::optional(fiscal) : std::nullopt;
    pending_.after([this, number] {
        books_->ZavrsetakRacuna(number);
        // A table bill opens with its own sign-on; the retail screen sells into the receipt
        // that the operator's sign-on opens, once the drawer and the display are done.
        if (restaurant())
            return;
        if (link_.auxCommandPending)
            signOnDue_ = true;
        else
            link_.PrijavaOperatera(quint8(sales_->BrojOperatera));
    });
}

void PrinterReplies::statusRefused()
{
    if (link_.windows.cursor)
        link_.windows.cursor->setDefault();
    TDialog& dialog = link_.dialogs.Dialog;
    if (replyByte(link_, printer::ErrorMask + 3) == PaperOutBits) {
        // The answer stays in the buffer for the next request.
        inform(QStringLiteral("Greska!"), QStringLiteral("Nema papira! Namestite papir u fiskalnom stampacu i pritisnite "
                                                         "taster ON na fiskalnom stampacu!"));
        return;
    }
    const auto b = [this](int i) { return replyByte(link_, printer::ErrorMask + i); };
    dialog.Naslov.setCaption(QStringLiteral("Greska!"));
    dialog.tekst.setText(QStringLiteral("Doslo je do greske ") + TForm1::DekodirajGresku(b(0), b(1), b(2), b(3))
                         + QStringLiteral(". Izaberite neku opciju za nastavak rada."));
    dialog.BtnErrOk.setCaption(QStringLiteral("Nastavi"));
    dialog.BtnErrStop.setCaption(QStringLiteral("Zaustavi"));
    dialog.BtnRepeat.setCaption(QStringLiteral("Ponovi"));
    dialog.errorMode = 1;
    dialog.infoMode = 0;
    dialog.errorChoice = 0;
    link_.PrikaziDialog();
    link_.emptyRx();
    switch (dialog.errorChoice) {
    case Nastavi:
    case Zaustavi:
        link_.freeTextJob = 0;
        link_.displayJob = 0;
        link_.billSending = 0;
        link_.auxCommandPending = 0;
        break;
    case Ponovi: {
        const int last = LastNonZeroIndex(QByteArrayView(link_.savedCommandFrame.data(), SavedFrameSize));
        if (last >= 0) {
            link_.Write_(link_.savedCommandFrame.data(), last + 1);
            link_.TimerKasa.setEnabled(true);
        }
        break;
    }
    default:
        break;
    }
}

} // namespace kasomir
