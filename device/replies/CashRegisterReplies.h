#pragma once

#include "device/link/Racun.h"

#include <QString>
#include <QtGlobal>

namespace kasomir {

class ArticleCheck;
class BillBooks;
class TForm1;
class TfrmArtMain;

// The replies of the cash registers (models 1 and 5): every binary request is answered by
// one binary reply, chosen here by its reply code. Bill steps are answered 0x1F, except the
// payment that completes the receipt, which the device answers 0x1C with the fiscal receipt
// number; the article write of the article check is answered 0x74.
class CashRegisterReplies {
public:
    explicit CashRegisterReplies(TForm1& link) : link_(link) {}

    // The bill's database work and the article check, which the bill replies go on with.
    // Until they are connected the bill replies stay in the buffer untouched.
    void connectBills(TfrmArtMain& dm, BillBooks& books, ArticleCheck& check);

    // Takes the reply in rxFrame when it is complete and its code is one answered here; any
    // other frame stays in the buffer untouched.
    void handle();

private:
    // Every reply taken: the time-out stopped, the sequence moved on.
    void take();
    // The device's second answer to a request already answered, such as a step resent
    // after a late reply.
    bool stale() const;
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
    // 0x1C, the completing payment closed the receipt.
    void receiptClosed();
    void bookCompletingPayment(const racun& line);
    // 0x74, an article written.
    void articleWritten();

    // Sends a step record by its kind.
    void send(racun& step);
    void showPaper();

    TForm1& link_;
    TfrmArtMain* dm_ = nullptr;
    BillBooks* books_ = nullptr;
    ArticleCheck* check_ = nullptr;
};

} // namespace kasomir
