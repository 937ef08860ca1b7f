#pragma once

namespace kasomir {

class TForm1;

// The replies of the cash registers (models 1 and 5): every binary request is answered by
// one binary reply, chosen here by its reply code.
class CashRegisterReplies {
public:
    explicit CashRegisterReplies(TForm1& link) : link_(link) {}

    // Takes the reply in rxFrame when it is complete and its code is one answered here; any
    // other frame stays in the buffer untouched.
    void handle();

private:
    // Every reply taken: the time-out stopped, the sequence moved on.
    void take();
    // 0x7F, the fiscal-memory read of the start-up check.
    void fiscalMemory();

    TForm1& link_;
};

} // namespace kasomir
