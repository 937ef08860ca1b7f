#pragma once

#include "device/replies/MirastBills.h"

#include <QString>

namespace kasomir {

class MirastArticleJobs;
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
    // The article jobs of the article window; until they are connected their replies are dropped.
    void connectJobs(MirastArticleJobs& jobs) { jobs_ = &jobs; }

    void handle();
    // A table bill given up after silence (MirastBills::giveTableUp).
    void tableBillGivenUp() { bills_.giveTableUp(); }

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
    void jobRefused();
    void showNotice(const QString& naslov, const QString& tekst);

    // Binary replies of code 2.
    void fiscalMemory(); // 0x19
    void articleRead();  // 0x16
    void generic();      // 0x20
    void signOnAtStartup();

    // Code 2 article replies in the text protocol (0x80, 0x85).
    void textArticle(bool written);
    // Code 3 article read (0x16) outside the start-up probe.
    void binaryArticle();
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
    MirastArticleJobs* jobs_ = nullptr;
};

} // namespace kasomir
