#pragma once

namespace kasomir {

class TForm1;

// The replies of the Mirast device. Code 2 while it is known only in its text protocol, code 3
// once it has answered in the binary protocol: the code-2 branch runs first and, in the same
// event, the code-3 branch when the code is 3 by then. A branch that turns the code to 3 has
// emptied the buffer, so one reply is taken once.
class MirastReplies {
public:
    explicit MirastReplies(TForm1& link) : link_(link) {}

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
    void dailyReportDue();              // 0xFD
    void programmingEntered(bool code2); // 0x00
    void status();                      // 0x20 during the start-up check
    void programmingLeft(bool code2);    // 0x10

    // Binary replies of code 2.
    void fiscalMemory(); // 0x19
    void articleRead();  // 0x16
    void generic();      // 0x20
    void signOnAtStartup();

    // The binary generic answer of code 3 outside a sale.
    void programmingAnswer();

    void sendStatusRequest();
    void sendLeaveProgramming();

    TForm1& link_;
};

} // namespace kasomir
