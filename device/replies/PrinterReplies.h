#pragma once

#include "device/replies/PendingBooking.h"
#include "data/mirror/ArticleMirrorFile.h"
#include "device/replies/OpenBillDialog.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace kasomir {

class ArticleCheck;
class ArticleMirror;
class BillBooks;
class PrinterArticleJobs;
class TForm1;
class TfrmArtMain;
struct SalesState;
struct racun;

// The replies of the fiscal printer (model 4), on the serial port or the TCP link. Every binary
// request is answered with one binary answer (a status answer for the status request, a
// command answer for any other command, the fiscal-memory information for its request) and
// every text request with one text answer. One complete answer is taken per call.
class PrinterReplies {
public:
    explicit PrinterReplies(TForm1& link) : link_(link) {}

    // The database, the bill's bookkeeping and the article check that the answers go on with.
    // Until they are connected the answers that need them stay in the buffer untouched.
    void connectBills(TfrmArtMain& dm, BillBooks& books, ArticleCheck& check);
    // The sales screens' bill state and their open-bill dialog, for the status answers.
    void connectSales(SalesState& sales, OpenBillDialog openBill);
    // The article window's jobs and the sale-time barcode release; until they are connected
    // their answers stay in the buffer.
    void connectJobs(PrinterArticleJobs& jobs) { jobs_ = &jobs; }
    // The local article mirror and its file, which follow the articles the printer creates or
    // reprices while it sells. Until they are connected the mirror is left as it is.
    void connectMirror(ArticleMirror& mirror, ArticleMirrorFile file);

    // Handles at most one complete answer per call; anything else stays in the buffer.
    void ObradiOdgovorStampaca();
    // A table bill was given up (its step unanswered, or refused): the printer's status is
    // asked at once, and the receipt it may still hold for the bill is voided, or the bill is
    // booked as the printer closed or dropped it.
    void tableBillGivenUp();

private:
    // Every answer taken: the time-out stopped, the command answered, the sequence moved on.
    void take();
    // A status or command answer: also a dialog of an earlier step closed first.
    void takeBinary();
    bool restaurant() const;
    bool billsConnected() const { return dm_ && books_ && sales_ && openBill_.connected(); }
    // The article window's job buttons enabled and the cursor back to normal.
    void OslobodiArtikle();
    void focusRetailEntry();

    // Text answers.
    void info();
    void dateTime();
    void taxRates();
    void operatorRead();
    void textRefused();
    // Binary class 0x21, the fiscal-memory information after the daily report.
    void fiscalMemoryInfo();

    // Status answers: the printer's state decides how the link goes on.
    void status();
    void statusByState(quint8 state);
    void openReceipt();
    void receiptToEnd();
    void ready(quint8 state);
    void openingCheck(quint32 fiscal);
    // A table screen found a receipt open on the printer: the printer voids it, and the books
    // void the unfinished last bill, whose lines never left the table (the waiter is told).
    void voidInterrupted(bool billUnfinished);
    void billFinished(quint32 fiscal);
    void statusRefused();
    // The sign-on for a new bill: the restaurant screen's opening, the retail operator.
    void signOnForNewBill();

    // Command answers; an executed one that an article job waits for goes on to the job.
    void commandThenJob();
    void commandAnswer();
    void auxiliaryAnswered(quint8 command);
    void billStepAnswered(quint8 command);
    void receiptEnded();
    // The bill line the answer belongs to: at a table the record at stepIndex, else TekucaStavka.
    racun currentLine() const;
    // A sale or void line's answer: the mirror takes the article the printer created (flags
    // 0x01, 0x02 and 0x04 in byte 24) or the price it changed (0x02), and is saved.
    void updateMirror(const racun& line);

    // Refused command answers, by the printer's state.
    void commandRefused(quint8 command);
    void refusedReceiptToEnd(quint8 command, const QString& mask);
    void refusedWhileReady(quint8 command, const QString& mask);
    void refusedReceiptOpen(quint8 command, const QString& mask);
    void refusedOtherState(quint8 command, const QString& mask);
    // The refused answer's mirror update: only an answer of class 0x22 carries article flags.
    void updateMirrorFromRefusal();
    void clearArticleJobs();
    // The article jobs given up: the window's buttons back, its count emptied, the flags cleared.
    void endArticleJobs();
    void giveRestaurantWindowsBack();
    // TDialog in error mode with the three choices captioned as given; the choice made.
    qint32 askChoice(const QString& tekst, const QString& ok, const QString& stop, const QString& repeat);

    // The open-bill dialog: the question, the captions, the third button when given, the
    // bill's lines; shown modally. The choice made, 0 when none.
    qint32 askOpenBill(const QString& tekst, qint32 broj, const QString& third = {});
    // TDialog in information mode with a title and a text, modal.
    void inform(const QString& naslov, const QString& tekst);

    TForm1& link_;
    PendingBooking pending_{link_};
    TfrmArtMain* dm_ = nullptr;
    BillBooks* books_ = nullptr;
    ArticleCheck* check_ = nullptr;
    PrinterArticleJobs* jobs_ = nullptr;
    SalesState* sales_ = nullptr;
    OpenBillDialog openBill_;
    ArticleMirror* mirror_ = nullptr;
    std::optional<ArticleMirrorFile> mirrorFile_;
    // In retail the operator is signed on again once a finished bill's drawer and display
    // jobs are over, so that the next bill has its receipt open.
    bool signOnDue_ = false;
    // An interrupted bill settled with the printer (PrinterInterrupted.cpp): the status asked,
    // the printer's void or end of the receipt the bill left open, the status report after it;
    // then the books take the bill as the printer has it.
    enum class Settling { None, Check, Void, Voided, End, Ended };
    void settleCheck();
    // The settling after a refused bill step: a new one, or the refused settling's own going on.
    void settleAfterRefusal();
    void settleVoid();
    void settleEnd();
    // The status asked to settle a bill is in (and not a sales screen's opening check).
    bool checkingInterrupted() const;
    // A status answer of a receipt open while settling: the receipt is voided. False for any
    // other state: a ready one is settled with the ready printer, a busy one asked again.
    bool settleByStatus(quint8 state);
    // A command answer while settling: the void or end it waits for moves it on; any other
    // answer ends it (the bill is left to the next check).
    void settleByCommand(quint8 command, bool executed);
    // The status report after the void or the end, or a ready printer found by the check.
    void settled(quint32 fiscal);
    // The unfinished last bill booked: finished with the fiscal number when the printer closed
    // its receipt, voided otherwise; false when the database refused.
    bool bookInterrupted(bool closed, quint32 fiscal);
    // The printer's last fiscal number in a ready status is beyond the one it had before.
    bool closedSince(quint32 fiscal) const;
    // The end of the receipt after a refusal of `command`, chosen ("Zatvori prethodni") or
    // `demanded` by the printer (a paid receipt): through the settling when the refused command
    // was the settling's own.
    void endReceipt(quint8 command, bool demanded);
    void voidReceipt();
    // After a bill step refused or given up: at a table and in retail with a ready printer the
    // bill is settled at once.
    bool settlesAfterRefusal(quint8 command, quint8 state) const;
    // The table bill's lines sent before the current record and those after it can each be
    // receipted alone: no cancellation is parted from its sale.
    bool linesStandApart() const;
    // What settlesAfterRefusal said of the refusal being handled, before its flags changed.
    bool refusalSettles_ = false;

    Settling settling_ = Settling::None;
    // The last fiscal receipt number a ready status answer carried.
    std::optional<quint32> knownReceipt_;
    // The settling began as a sales screen opened: the new bill's sign-on follows it.
    bool settlingAtOpening_ = false;
    // The settling's own step that the refusal being handled answers (None when it is not).
    Settling refusedSettling_ = Settling::None;
};

} // namespace kasomir
