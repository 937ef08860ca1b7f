#pragma once

#include "device/replies/MirastBills.h"

#include <QString>

namespace kasomir {

class ArticleMirror;
class TForm1;

// The replies of the Mirast device. Code 2 while it is known only in its text protocol, code 3
// once it has answered in the binary protocol: the code-2 branch runs first and, in the same
// event, the code-3 branch when the code is 3 by then. A branch that turns the code to 3 has
// emptied the buffer, so one reply is taken once.
class MirastReplies {
public:
    explicit MirastReplies(TForm1& link) : link_(link), bills_(link) {}

    // The bill's database work and the article check, which the bill replies go on with.
    // Until they are connected a bill step's answer is dropped.
    void connectBills(TfrmArtMain& dm, BillBooks& books, ArticleCheck& check) { bills_.connect(dm, books, check); }
    // The article mirror whose rows the programming jobs write to the device.
    void connectMirror(ArticleMirror& mirror) { mirror_ = &mirror; }

    void handle();

private:
    void code2();
    void code3();

    // The first steps of every text reply taken: time-out stopped, an open TDialog closed.
    void takeText();
    // The first steps of every binary reply taken: TDialog closed, time-out stopped, the
    // sequence moved on.
    void takeBinary();
    bool checking() const;

    // Text replies.
    void dailyReportDue(bool code2);     // 0xFD
    void programmingEntered(bool code2); // 0x00
    void status();                       // 0x20
    void programmingLeft(bool code2);    // 0x10

    // Programming mode of code 2 outside the start-up check.
    void startJob();
    void jobRefused();
    void showNotice(const QString& naslov, const QString& tekst);

    // Binary replies of code 2.
    void fiscalMemory(); // 0x19
    void articleRead();  // 0x16
    void generic();      // 0x20
    void signOnAtStartup();

    // The binary generic answer of code 3 outside a sale.
    void programmingAnswer();
    // The binary generic answer of code 3 while a sales screen is open.
    void saleAnswer();
    // Every answer to a bill step gives the retail entry back.
    void giveEntryBack();

    void sendStatusRequest();
    void sendLeaveProgramming();

    TForm1& link_;
    MirastBills bills_;
    ArticleMirror* mirror_ = nullptr;
};

} // namespace kasomir
