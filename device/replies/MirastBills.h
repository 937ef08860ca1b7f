#pragma once

#include "device/link/Racun.h"
#include "device/replies/PendingBooking.h"

#include <QtGlobal>

#include <optional>

namespace kasomir {

class ArticleCheck;
class BillBooks;
class TForm1;
class TfrmArtMain;

// The bills of the Mirast device (codes 2 and 3). Every bill step, and every article write
// of the article check, is answered with the generic 0x20, whose byte 9 says whether it was
// taken: code 2 takes 0xFF only, code 3 anything but 0. An accepted step is booked, a table
// bill goes on with its next record, and the acknowledged closing step runs the end of the
// bill; a refused step offers "Nastavi", "Ponovi" and, at a table, "Zaustavi".
//
// The caller has taken the reply's first steps (dialog closed, time-out stopped, sequence
// moved on) and, for a bill step, raised stepIndex and given the retail entry back; the
// reply is still in rxFrame.
class MirastBills {
public:
    explicit MirastBills(TForm1& link) : link_(link) {}

    void connect(TfrmArtMain& dm, BillBooks& books, ArticleCheck& check);
    bool connected() const { return books_ != nullptr; }

    // The answer to a bill step.
    void stepAnswered();
    // The answer to a step on the receipt that an interrupted bill left open, when one is
    // awaited: it goes to the link's interruptedStep and true is returned.
    bool interruptedStepAnswered();
    // A table bill given up: the receipt is voided on the device and the bill in the books, and
    // every line of it stays on the table. Once that is done the window in use is given back,
    // or with `stop` all three restaurant windows.
    void giveTableUp(bool stop = false);
    // Code 3: the answer to an article write of the article check.
    void saleWriteAnswered();

private:
    bool restaurant() const;
    bool accepted() const;
    // A record of StavkeRacuna; null outside it.
    racun* record(qint32 index);
    // The record the reply answers: at a table element stepIndex - 1, in retail TekucaStavka.
    racun* stepRecord();

    // After the acknowledged step is booked: the next step, or the end of the bill.
    void goOnAfterStep();
    // The bill finished; endAwaited: the end command sent with it still waits for its answer.
    void endOfBill(bool endAwaited);

    void stepRefused();
    // Code 3 gives a whole table up: all its order lines go, the table is free again.
    // Sends a record of a table bill by its kind; the end record as the end command.
    void send(racun& step);
    void sendRefusedAgain();

    void saleWriteRefused();
    void clearSaleWrite();
    void resendArticleWrite();

    TForm1& link_;
    PendingBooking pending_{link_};
    TfrmArtMain* dm_ = nullptr;
    BillBooks* books_ = nullptr;
    ArticleCheck* check_ = nullptr;
};

} // namespace kasomir
