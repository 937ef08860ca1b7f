#pragma once

#include "device/link/Racun.h"
#include "device/replies/PendingBooking.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace kasomir {

class ArticleCheck;
class ArticleJobs;
class BillBooks;
class TableReads;
class TForm1;
class TfrmArtMain;

// The replies of the cash registers (models 1 and 5): every binary request is answered by
// one binary reply, chosen here by its reply code. Bill steps are answered 0x1F, except the
// payment that completes the receipt, which the device answers 0x1C with the fiscal receipt
// number. The single commands that read an entry of the operator, tax-rate or article table
// are answered 0x75, 0x6B and 0x73, an article write 0x74 (an article job's, or the article
// check's at sale time).
class CashRegisterReplies {
public:
    // A table bill given up: the device drops its open receipt at the next opening, so what it
    // acknowledged of the bill is voided in the books at once and the bill's number is done.
    void voidGivenUpBill();
    explicit CashRegisterReplies(TForm1& link) : link_(link) {}

    // The bill's database work and the article check, which the bill replies go on with.
    // Until they are connected the bill replies stay in the buffer untouched.
    void connectBills(TfrmArtMain& dm, BillBooks& books, ArticleCheck& check);
    // The operator and tax-rate reads and the article jobs. Until they are connected their
    // replies stay in the buffer untouched.
    void connectJobs(TableReads& tables, ArticleJobs& articles);

    // Takes the reply in rxFrame when it is complete and its code is one answered here; any
    // other frame stays in the buffer untouched.
    void handle();

private:
    // Every reply taken: the time-out stopped, the sequence moved on.
    void take();
    bool restaurant() const;
    // A record of StavkeRacuna; null outside it.
    racun* record(qint32 index);
    // The step the device refused or asked paper for, or that is sent next.
    racun* currentStep();

    // 0x7F, the fiscal-memory read of the start-up check.
    void fiscalMemory();
    // 0x1F, a bill step (or the drawer command) acknowledged or refused.
    void stepAnswered();
    void drawerAnswered(bool refused);
    void stepRefused(quint8 cause);
    // Hands the answer to the step that deals with an interrupted bill's receipt, when one
    // waits for it (true).
    bool interruptedStepAnswered(bool accepted, std::optional<quint32> brojFiskalnog);
    // 0x1C, the completing payment closed the receipt.
    void receiptClosed();
    // Whether a reply to a single command (0x75, 0x6B, 0x73, 0x74) has its handler here.
    bool commandReplyHandled(quint8 code) const;
    // 0x75, 0x6B, 0x73 and 0x74: an entry of a device table read, an article written.
    void commandAnswered(quint8 code);

    // Sends a step record by its kind.
    void send(racun& step);
    void showPaper();

    TForm1& link_;
    PendingBooking pending_{link_};
    TfrmArtMain* dm_ = nullptr;
    BillBooks* books_ = nullptr;
    ArticleCheck* check_ = nullptr;
    TableReads* tables_ = nullptr;
    ArticleJobs* articles_ = nullptr;
};

} // namespace kasomir
