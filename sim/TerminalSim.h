#pragma once

#include "core/Scheduler.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <set>

namespace kasomir {

struct TerminalOptions {
    int answerDelayMs = 20;       // from a message of the POS to the terminal's answer
    int authorisationMs = 1500;   // from accepting the amount to the result
    QByteArray reference = "000000001"; // 9 characters, echoed by the POS
    QByteArray resultCode = "000";      // "000" approves
    QByteArray cardNumber = "4111111111111111";
    QByteArray transaction = "004711";
    QByteArray cardType = "VISA";
};

// A simulated card-payment terminal. A payment starts on the terminal (a card is
// presented): it asks the POS for the amount, accepts a well-formed answer with ACK and,
// after the authorisation time, sends its result, which the POS acknowledges. A malformed
// answer, or one of the scripted refusals, is answered with NAK, and the terminal asks for
// the amount again. Every message goes out after the answer delay on the scheduler's clock.
class TerminalSim {
public:
    using Output = std::function<void(const QByteArray&)>;
    // AwaitingResultAck covers the authorisation time too: the result is on its way.
    enum class Stage { Idle, AwaitingAmount, AwaitingResultAck };

    TerminalSim(Scheduler& scheduler, TerminalOptions options = {});
    ~TerminalSim();
    TerminalSim(const TerminalSim&) = delete;
    TerminalSim& operator=(const TerminalSim&) = delete;

    void setOutput(Output output) { output_ = std::move(output); }
    TerminalOptions& options() { return options_; }

    // A card is presented: the terminal asks the POS for the amount.
    void startPayment();
    // Bytes from the POS, in any split.
    void feed(QByteArrayView bytes);

    // The check character: 0x7F XOR every character from STX to ETX.
    static char check(QByteArrayView text);
    QByteArray amountRequest() const;
    QByteArray resultMessage() const;

    // Faults: the next N amount answers are refused with NAK.
    int refuseAnswers = 0;
    // > 0: every message goes out in pieces of this many bytes, pieceGapMs apart.
    int pieceSize = 0;
    int pieceGapMs = 5;

    Stage stage() const { return stage_; }
    // The amounts (hundredths) of the answers the terminal accepted.
    QList<qint64> amounts;
    // Every whole message the POS sent, in order.
    QList<QByteArray> received;
    int acksReceived = 0;
    int naksReceived = 0;

private:
    void take(const QByteArray& message);
    void answer(const QByteArray& message);
    void emitAt(std::int64_t at, const QByteArray& bytes);

    Scheduler& scheduler_;
    TerminalOptions options_;
    Output output_;
    Stage stage_ = Stage::Idle;
    QByteArray rx_;
    std::int64_t busyUntil_ = 0;
    std::set<TimerId> pending_;
};

} // namespace kasomir
