#pragma once

#include "sim/DeviceState.h"
#include "sim/Faults.h"

#include "core/Scheduler.h"
#include "device/Frames.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <set>

namespace kasomir {

enum class TraceDirection { In, Out };

// The sequence byte a device puts in its answers: the request's, always 0, or a counter of
// its own that moves on with every answer it composes.
enum class ReplySequence { Echo, Zero, Own };

// "echo", "zero" or "own"; nothing for any other text.
std::optional<ReplySequence> replySequenceNamed(const QString& name);

struct SimOptions {
    QString factoryNumber = QStringLiteral("123456");
    bool fiscalised = true;
    int answerDelayMs = 20;
    // Model 4: the sign-on leaves the printer ready with the operator signed on, and the first
    // sale line opens the receipt (by default the sign-on opens it).
    bool receiptOnFirstLine = false;
    ReplySequence replySequence = ReplySequence::Echo;
    // The first sequence byte of ReplySequence::Own.
    std::uint8_t ownSequenceStart = 0;
};

// A simulated fiscal device. Bytes the program sends are fed in (in any split); the device
// recognises whole request frames, executes them on its state and sends its answers through the
// output callback, each after the answer delay on the scheduler's clock. A binary request equal
// to the last one it executed (same bytes, so the same sequence byte) is answered again from the
// copy of the answers, without being executed twice. Faults are scripted through faults().
class Simulator {
public:
    using Output = std::function<void(const QByteArray&)>;
    using Trace = std::function<void(TraceDirection, const QByteArray&, const QString& name)>;

    Simulator(Scheduler& scheduler, const SimOptions& options);
    virtual ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // The model code this device answers as (1-5; the Mirast device answers as 2).
    virtual int model() const = 0;

    void setOutput(Output output) { output_ = std::move(output); }
    // Called when a scripted disconnect comes due (the TCP server drops its client).
    void setDisconnectHandler(std::function<void()> handler) { disconnect_ = std::move(handler); }
    void setTrace(Trace trace) { trace_ = std::move(trace); }

    void feed(QByteArrayView bytes);

    FaultScript& faults() { return faults_; }
    DeviceState& state() { return state_; }
    const DeviceState& state() const { return state_; }
    void setAnswerDelay(int ms) { options_.answerDelayMs = ms; }
    void setReplySequence(ReplySequence style) { options_.replySequence = style; }
    const SimOptions& options() const { return options_; }

    // The device loses its power and comes back: an open receipt, the bytes it was receiving and
    // the answers not yet sent are gone; what it keeps in its memory (counters, journal, tables)
    // is as it was.
    virtual void powerLoss();

    // Requests executed (repeats answered from the copy and refused requests not counted).
    int executedRequests() const { return executed_; }

    // A short readable name of a frame in either direction, for traces.
    virtual QString describe(const QByteArray& frame) const = 0;

protected:
    // What a request leads to: the answers in order, and whether the device executed it.
    struct Outcome {
        QList<QByteArray> answers;
        bool executed = true;
    };
    static Outcome refused(QByteArray answer) { return {{std::move(answer)}, false}; }
    static Outcome silent() { return {{}, false}; }

    virtual Outcome executeBinary(const ParsedBinaryFrame& request) = 0;
    virtual Outcome executeText(const ParsedTextFrame& request) = 0;
    // The scripted refusal of a request, in the model's own answer.
    virtual QByteArray refuseBinary(const ParsedBinaryFrame& request, const Refusal& refusal) = 0;
    virtual QByteArray refuseText(const ParsedTextFrame& request, const Refusal& refusal) = 0;

    // A binary answer to a request: the model's address, the device's factory number and the
    // sequence byte of the reply-sequence setting.
    QByteArray binaryAnswer(const ParsedBinaryFrame& request, std::uint8_t code, QByteArrayView data) const;

    // Sends a frame the device produces of its own accord (after the answers already queued).
    void sendUnsolicited(const QByteArray& frame);

    Scheduler& scheduler_;
    SimOptions options_;
    DeviceState state_;

private:
    void handleFrame(const QByteArray& frame, bool binary);
    void send(const QList<QByteArray>& answers);
    void emitAt(std::int64_t at, QByteArray bytes, QString name);
    void traceIn(const QByteArray& frame, const QString& note = {});

    Output output_;
    std::function<void()> disconnect_;
    Trace trace_;
    FaultScript faults_;
    QByteArray rx_;
    QByteArray lastExecuted_;
    QList<QByteArray> lastAnswers_;
    std::int64_t busyUntil_ = 0;
    std::set<TimerId> pending_;
    int executed_ = 0;
    // Counts the answers composed, for ReplySequence::Own.
    mutable int answersComposed_ = 0;
};

} // namespace kasomir
