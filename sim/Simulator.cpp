/*
 * Cuts incoming bytes into frames and answers them on the scheduler's clock. feed collects bytes
 * in rx_ and passes whole frames to handleFrame, which applies the fault script, recognises
 * repeats and otherwise has the derived device execute or refuse the request. send then plans the
 * answers one after another with busyUntil_, and emitAt sets a timer for each. Those timers stay
 * in pending_ until they fire, so that a power loss or the destructor can cancel them.
 */
#include "sim/Simulator.h"

#include "device/DeviceRange.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace kasomir {

std::int64_t SimReceipt::total() const
{
    std::int64_t sum = 0;
    for (const auto& line : lines)
        sum += line.amount;
    return sum;
}

std::int64_t SimReceipt::paid() const
{
    std::int64_t sum = 0;
    for (const auto& payment : payments)
        sum += payment.amount;
    return sum;
}

std::int64_t SimReceipt::soldQuantity(int article) const
{
    std::int64_t sum = 0;
    for (const auto& line : lines)
        if (line.article == article)
            sum += line.quantity;
    return sum;
}

std::int64_t SimReceipt::soldQuantity(int article, const QByteArray& barcode) const
{
    std::int64_t sum = 0;
    for (const auto& line : lines)
        if (line.article == article && line.barcode == barcode)
            sum += line.quantity;
    return sum;
}

// Rounds to the nearest hundredth, halves away from zero: 333 x 1500 is 499500, which gives 500,
// and -499500 gives -500. The sign is put back at the end because integer division cuts towards
// zero.
std::int64_t lineAmount(std::int64_t price, std::int64_t quantity)
{
    const std::int64_t product = price * quantity; // hundredths x thousandths
    const std::int64_t magnitude = (std::abs(product) + 500) / 1000;
    return product < 0 ? -magnitude : magnitude;
}

// Judges the total the receipt would reach, so it must be asked before the line is added.
bool lineInDeviceRange(const SimReceipt& receipt, std::int64_t quantity, std::int64_t amount)
{
    return quantity <= MaxQuantityThousandths && std::abs(receipt.total() + amount) <= MaxAmountHundredths;
}

Simulator::Simulator(Scheduler& scheduler, const SimOptions& options)
    : scheduler_(scheduler), options_(options)
{
    state_.fiscalised = options.fiscalised;
}

Simulator::~Simulator()
{
    for (TimerId id : pending_)
        scheduler_.cancel(id);
}

void Simulator::powerLoss()
{
    for (TimerId id : pending_)
        scheduler_.cancel(id);
    pending_.clear();
    busyUntil_ = 0;
    rx_.clear();
    // With the last frame forgotten, the same bytes sent after the power loss are executed and not
    // answered as a repeat.
    lastExecuted_.clear();
    lastAnswers_.clear();
    state_.receipt.reset();
}

void Simulator::feed(QByteArrayView bytes)
{
    rx_.append(bytes.data(), bytes.size());
    while (!rx_.isEmpty()) {
        const char first = rx_.at(0);
        if (!isFrameStart(first)) {
            qsizetype skip = 1;
            while (skip < rx_.size() && !isFrameStart(rx_.at(skip)))
                ++skip;
            traceIn(rx_.left(skip), QStringLiteral("ignored: no frame start"));
            rx_.remove(0, skip);
            continue;
        }
        const bool binary = first == kBinaryFrameStart;
        const FrameStatus status = binary ? parseBinaryFrame(rx_).status() : parseTextFrame(rx_).status();
        // The bytes stay in rx_ and are parsed again when the next ones arrive.
        if (status == FrameStatus::Incomplete)
            return;
        // Only one byte is dropped, so a real frame that begins further on is still found.
        if (status == FrameStatus::NotAFrame) {
            traceIn(rx_.left(1), QStringLiteral("ignored: not a frame"));
            rx_.remove(0, 1);
            continue;
        }
        const qsizetype length = binary ? parseBinaryFrame(rx_).length() : parseTextFrame(rx_).length();
        const QByteArray frame = rx_.left(length);
        rx_.remove(0, length);
        handleFrame(frame, binary);
    }
}

void Simulator::handleFrame(const QByteArray& frame, bool binary)
{
    // Comes before the fault counters, so a damaged frame uses none of them up.
    if (binary && !parseBinaryFrame(frame).checkBytesMatch()) {
        traceIn(frame, QStringLiteral("ignored: wrong check bytes"));
        return;
    }
    if (faults_.silentRequests > 0) {
        --faults_.silentRequests;
        traceIn(frame, QStringLiteral("not heard"));
        return;
    }
    // With 3, two requests pass and the third drops the client; the counter then rests at 0, which
    // turns the fault off.
    if (faults_.disconnectAfter > 0 && --faults_.disconnectAfter == 0) {
        traceIn(frame, QStringLiteral("disconnect"));
        if (disconnect_)
            disconnect_();
        return;
    }
    // A sender that missed the answer repeats its frame, and executing it again would, for
    // example, sell a line twice. Text requests never match, because executing one leaves
    // lastExecuted_ empty.
    if (binary && frame == lastExecuted_) {
        traceIn(frame, QStringLiteral("repeat, answered again"));
        send(lastAnswers_);
        return;
    }
    traceIn(frame);

    Outcome outcome;
    if (faults_.refusal.count > 0) {
        --faults_.refusal.count;
        outcome = refused(binary ? refuseBinary(parseBinaryFrame(frame), faults_.refusal)
                                 : refuseText(parseTextFrame(frame), faults_.refusal));
    } else {
        outcome = binary ? executeBinary(parseBinaryFrame(frame)) : executeText(parseTextFrame(frame));
    }

    if (outcome.executed) {
        ++executed_;
        lastAnswers_ = outcome.answers;
        lastExecuted_ = binary ? frame : QByteArray();
    } else {
        // A refused request sent again is tried afresh, as its cause may be gone by then.
        lastExecuted_.clear();
    }

    // The request has already run and its answers are stored, so a repeat of a binary frame can
    // still fetch them.
    if (faults_.lostAnswers > 0 && !outcome.answers.isEmpty()) {
        --faults_.lostAnswers;
        return;
    }
    send(outcome.answers);
}

void Simulator::send(const QList<QByteArray>& answers)
{
    for (const QByteArray& answer : answers) {
        // Each answer waits for the one before it: with a delay of 20 at time 100, two answers go
        // out at 120 and 140.
        const std::int64_t at = std::max(scheduler_.nowMs(), busyUntil_) + options_.answerDelayMs;
        const QString name = describe(answer);
        if (faults_.strayAnswers != 0 && !faults_.strayBytes.isEmpty()) {
            if (faults_.strayAnswers > 0)
                --faults_.strayAnswers;
            emitAt(at, faults_.strayBytes, QStringLiteral("stray bytes"));
        }
        if (faults_.pieceSize <= 0) {
            emitAt(at, answer, name);
            busyUntil_ = at;
            continue;
        }
        const qsizetype size = faults_.pieceSize;
        // Rounded up, so 10 bytes in pieces of 4 make three: 4, 4 and 2. With a gap of 5 the last
        // leaves 10 ms after the first, and busyUntil_ ends there.
        const qsizetype pieces = (answer.size() + size - 1) / size;
        for (qsizetype i = 0; i < pieces; ++i) {
            const std::int64_t when = at + i * faults_.pieceGapMs;
            emitAt(when, answer.mid(i * size, size),
                   QStringLiteral("%1, piece %2/%3").arg(name).arg(i + 1).arg(pieces));
            busyUntil_ = when;
        }
    }
}

void Simulator::sendUnsolicited(const QByteArray& frame) { send({frame}); }

void Simulator::emitAt(std::int64_t at, QByteArray bytes, QString name)
{
    auto id = std::make_shared<TimerId>(0);
    *id = scheduler_.singleShot(int(at - scheduler_.nowMs()), [this, id, bytes = std::move(bytes), name = std::move(name)] {
        pending_.erase(*id);
        if (trace_)
            trace_(TraceDirection::Out, bytes, name);
        if (output_)
            output_(bytes);
    });
    pending_.insert(*id);
}

void Simulator::traceIn(const QByteArray& frame, const QString& note)
{
    if (!trace_)
        return;
    // The word "ignored" at the start of a note is what keeps describe from being called, so the
    // notes of feed and handleFrame must keep it.
    QString name = note.startsWith(QStringLiteral("ignored")) ? QString() : describe(frame);
    if (!note.isEmpty())
        name = name.isEmpty() ? note : QStringLiteral("%1 (%2)").arg(name, note);
    trace_(TraceDirection::In, frame, name);
}

std::optional<ReplySequence> replySequenceNamed(const QString& name)
{
    if (name == QLatin1String("echo"))
        return ReplySequence::Echo;
    if (name == QLatin1String("zero"))
        return ReplySequence::Zero;
    if (name == QLatin1String("own"))
        return ReplySequence::Own;
    return std::nullopt;
}

QByteArray Simulator::binaryAnswer(const ParsedBinaryFrame& request, std::uint8_t code, QByteArrayView data) const
{
    std::uint8_t sequence = request.sequence();
    if (options_.replySequence == ReplySequence::Zero)
        sequence = 0;
    else if (options_.replySequence == ReplySequence::Own)
        sequence = std::uint8_t(options_.ownSequenceStart + answersComposed_);
    ++answersComposed_;
    return binaryFrame(frameAddress(model()), options_.factoryNumber, sequence, code, data);
}

} // namespace kasomir
