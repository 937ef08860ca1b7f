#include "device/replies/PrinterReplies.h"

#include "device/Frames.h"
#include "device/books/BillBooks.h"
#include "device/link/TForm1.h"
#include "device/replies/PrinterAnswers.h"

namespace kasomir {

namespace {

constexpr quint8 ArticleAnswerClass = 0x22;
constexpr quint8 ReadyState = 1;
constexpr quint8 ReceiptOpenState = 2;
constexpr quint8 PayingState = 3;
constexpr quint8 PaidState = 4;
constexpr quint8 FreeTextOpenState = 30;
constexpr quint8 FreeTextToEndState = 31;

constexpr quint8 DisplayCommand = 0x1D;
constexpr quint8 SignOnAgainCommand = 0x08;
constexpr quint8 WriteArticleCommand = 0x13;
constexpr quint8 DeleteArticlesCommand = 0x0F;

enum Choice { First = 1, Second = 2, Third = 3 };

bool lineCommand(quint8 c) { return c == printer::SaleCommand || c == printer::VoidLineCommand; }
bool customerCommand(quint8 c) { return c == printer::DrawerCommand || c == DisplayCommand; }
bool freeTextCommand(quint8 c)
{
    return c == printer::FreeTextLineCommand || c == printer::FreeTextEndCommand || c == printer::FreeTextBeginCommand;
}
bool articleJobCommand(quint8 c) { return c == WriteArticleCommand || c == DeleteArticlesCommand; }

const QString errorTitle = QStringLiteral("Greska!");

QString saleText(const QString& mask)
{
    return QStringLiteral("Doslo je do greske prilikom prodaje") + mask + QStringLiteral(". Izaberite neku opciju za nastavak rada.");
}

QString mustEndText(const QString& mask)
{
    return QStringLiteral("Doslo je do greske ") + mask + QStringLiteral(". Racun mora da bude zavrsen.");
}

} // namespace

void PrinterReplies::commandRefused(quint8 command)
{
    using namespace printer;
    if (link_.windows.cursor)
        link_.windows.cursor->setDefault();
    const quint8 state = replyByte(link_, PrinterState);
    // A printer that demands the end of its receipt gets it at once: a table's windows wait
    // for the end's answer, as for any step of the bill.
    const bool endFollows = (state == PayingState || state == PaidState) && !customerCommand(command);
    if (restaurant() && !endFollows)
        giveRestaurantWindowsBack();
    else if (!restaurant() && (command == EndCommand || command == VoidReceiptCommand))
        // The other commands gave the entry back with every answer.
        focusRetailEntry();
    const auto b = [this](int i) { return replyByte(link_, ErrorMask + i); };
    const QString mask = TForm1::DekodirajGresku(b(0), b(1), b(2), b(3));
    refusalSettles_ = settlesAfterRefusal(command, state);

    switch (state) {
    case PayingState:
    case PaidState:
        refusedReceiptToEnd(command, mask);
        break;
    case ReadyState:
        refusedWhileReady(command, mask);
        break;
    case ReceiptOpenState:
        refusedReceiptOpen(command, mask);
        break;
    case FreeTextOpenState:
    case FreeTextToEndState:
        clearArticleJobs();
        link_.reportRunning = 0;
        link_.auxCommandPending = 1;
        link_.emptyRx();
        if (state == FreeTextOpenState)
            link_.FreeTextPrint(QStringLiteral(" "), 0);
        else
            link_.FreeTextEnd();
        break;
    default:
        refusedOtherState(command, mask);
        break;
    }
}

void PrinterReplies::refusedReceiptToEnd(quint8 command, const QString& mask)
{
    clearArticleJobs();
    link_.reportRunning = 0;
    link_.auxCommandPending = 0;
    link_.emptyRx();
    if (customerCommand(command)) {
        link_.displayJob = 0;
        inform(errorTitle, mustEndText(mask));
    } else {
        endReceipt(command, true);
    }
}

void PrinterReplies::refusedWhileReady(quint8 command, const QString& mask)
{
    link_.auxCommandPending = 0;
    link_.reportRunning = 0;
    inform(errorTitle, QStringLiteral("Doslo je do greske ") + mask + QStringLiteral("."));
    if (articleJobCommand(command)) {
        endArticleJobs();
    } else if (lineCommand(command)) {
        updateMirrorFromRefusal();
        link_.emptyRx();
        if (!restaurant())
            books_->PovuciStavku();
    }
    // A ready printer holds no receipt of the bill: it closed or dropped it.
    if (refusalSettles_)
        settleAfterRefusal();
    // Any other answer stays in the buffer for the next request.
}

void PrinterReplies::refusedReceiptOpen(quint8 command, const QString& mask)
{
    clearArticleJobs();
    link_.reportRunning = 0;
    link_.auxCommandPending = 0;
    if (customerCommand(command)) {
        link_.displayJob = 0;
        link_.emptyRx();
        inform(errorTitle, mustEndText(mask));
        return;
    }
    if (freeTextCommand(command)) {
        link_.freeTextJob = 0;
        link_.emptyRx();
        inform(errorTitle,
               QStringLiteral("Doslo je do greske ") + mask
                   + QStringLiteral(". Ne mozete stampati slobodan tekst dok ne zavrsite racun."));
        return;
    }
    if (lineCommand(command))
        updateMirrorFromRefusal();
    const qint32 choice = askChoice(saleText(mask), QStringLiteral("Zatvori prethodni"),
                                    QStringLiteral("Storniraj prethodni"), QStringLiteral("Nastavi dalje"));
    link_.emptyRx();
    if (choice == First) {
        endReceipt(command, false);
    } else if (choice == Second) {
        voidReceipt();
    } else if (choice == Third) {
        if (command == printer::SignOnCommand || command == SignOnAgainCommand) {
            focusRetailEntry();
            if (restaurant())
                giveRestaurantWindowsBack();
        } else if (articleJobCommand(command)) {
            focusRetailEntry();
        } else if (restaurant()) {
            // No receipt was closed: every line stays on the table.
            books_->OsveziSto(0, false, false);
        } else {
            link_.endSent = 0;
            books_->PovuciStavku();
        }
        // The bill given up at a table: the receipt it left open is dealt with at once. A
        // refused void of a settled bill is left as it is, to the next check.
        if (restaurant() && refusedSettling_ == Settling::None && refusalSettles_)
            settleAfterRefusal();
    }
    if (articleJobCommand(command))
        endArticleJobs();
}

void PrinterReplies::refusedOtherState(quint8 command, const QString& mask)
{
    const QString text = QStringLiteral("Doslo je do greske prilikom izvrsenja komande(") + QString::number(command)
                         + QStringLiteral(") ") + mask;
    if (link_.auxCommandPending) {
        link_.auxCommandPending = 0;
        link_.emptyDeviceJob = 0;
        inform(errorTitle, text);
        link_.emptyRx();
        return;
    }
    if (link_.reportRunning) {
        link_.reportRunning = 0;
        link_.afterDailyReport = 0;
        link_.afterArticleReport = 0;
        inform(errorTitle, text);
        link_.emptyRx();
        return;
    }
    if (link_.saleBarcodeRelease || link_.writeTableJob || link_.writeAllJob || link_.emptyDeviceJob) {
        endArticleJobs();
        inform(errorTitle, text);
        link_.emptyRx();
        return;
    }
    const qint32 choice = askChoice(saleText(mask), QStringLiteral("Nastavi"), QStringLiteral("Zaustavi"), QStringLiteral("Ponovi"));
    link_.emptyRx();
    if (choice == First || choice == Second) {
        // The refused step is given up, a final payment too: the bill is settled with the
        // printer as it has it.
        link_.billSending = 0;
        link_.endSent = 0;
        if (refusalSettles_)
            settleAfterRefusal();
    } else if (choice == Third) {
        settling_ = refusedSettling_;
        const int last = LastNonZeroIndex(QByteArrayView(link_.savedBillFrame.data(), SavedFrameSize));
        if (last >= 0) {
            link_.Write_(link_.savedBillFrame.data(), last + 1);
            link_.TimerKasa.setEnabled(true);
        }
    }
}

void PrinterReplies::updateMirrorFromRefusal()
{
    if (replyByte(link_, 7) == ArticleAnswerClass)
        updateMirror(currentLine());
}

void PrinterReplies::clearArticleJobs()
{
    link_.saleBarcodeRelease = 0;
    link_.writeTableJob = 0;
    link_.writeAllJob = 0;
    link_.emptyDeviceJob = 0;
}

void PrinterReplies::endArticleJobs()
{
    OslobodiArtikle();
    if (link_.windows.articleJobs)
        link_.windows.articleJobs->setLblCount({});
    clearArticleJobs();
}

void PrinterReplies::giveRestaurantWindowsBack()
{
    const LinkWindows& w = link_.windows;
    if (w.restaurant)
        w.restaurant->enableTablesAndEntry();
    if (w.poArtiklima)
        w.poArtiklima->enableListsAndEntries();
    if (w.poTurama)
        w.poTurama->enableListsAndEntries();
}

qint32 PrinterReplies::askChoice(const QString& tekst, const QString& ok, const QString& stop, const QString& repeat)
{
    TDialog& dialog = link_.dialogs.Dialog;
    dialog.Naslov.setCaption(errorTitle);
    dialog.tekst.setText(tekst);
    dialog.BtnErrOk.setCaption(ok);
    dialog.BtnErrStop.setCaption(stop);
    dialog.BtnRepeat.setCaption(repeat);
    dialog.errorMode = 1;
    dialog.infoMode = 0;
    dialog.errorChoice = 0;
    // The open-receipt captions are for this question only; every other refusal shows the usual three.
    struct UsualCaptionsAgain {
        TDialog& dialog;
        ~UsualCaptionsAgain()
        {
            dialog.BtnErrOk.setCaption(QStringLiteral("Nastavi"));
            dialog.BtnErrStop.setCaption(QStringLiteral("Zaustavi"));
            dialog.BtnRepeat.setCaption(QStringLiteral("Ponovi"));
        }
    } restore{dialog};
    link_.PrikaziDialog();
    return dialog.errorChoice;
}

} // namespace kasomir
