/*
 * Plays the terminal's side of a card payment as a small state machine driven by received bytes
 * and scheduler timers. feed() cuts the input into messages, take() checks them and moves the
 * stage, and replies leave through emitAt(). The shared busyUntil_ is the time of the last
 * scheduled output, which keeps queued messages in order.
 */
#include "sim/TerminalSim.h"

#include <memory>

namespace kasomir {

namespace {

constexpr char kStx = 0x02;
constexpr char kEtx = 0x03;
constexpr char kAck = 0x06;
constexpr char kNak = 0x15;
constexpr qsizetype kAnswerSize = 57;
constexpr qsizetype kResultSize = 80;

QByteArray withCheck(QByteArray text)
{
    text += TerminalSim::check(text);
    return text;
}

QByteArray control(char byte)
{
    // For ACK this gives 06 03 7A, since 7F xor 06 xor 03 is 7A; for NAK it gives 15 03 69.
    QByteArray text(1, byte);
    text += kEtx;
    return withCheck(text);
}

// A text field of the result, blank-padded to its width.
void put(QByteArray& message, qsizetype at, qsizetype width, const QByteArray& text)
{
    // Cutting and padding to exactly the width keeps the message length, so later fields stay at
    // their offsets.
    message.replace(at, width, text.left(width).leftJustified(width, ' '));
}

} // namespace

TerminalSim::TerminalSim(Scheduler& scheduler, TerminalOptions options)
    : scheduler_(scheduler), options_(std::move(options))
{
}

TerminalSim::~TerminalSim()
{
    // The scheduled callbacks capture this, so none may fire after destruction.
    for (const TimerId id : pending_)
        scheduler_.cancel(id);
}

char TerminalSim::check(QByteArrayView text)
{
    quint8 c = 0x7F;
    for (const char byte : text)
        c ^= quint8(byte);
    return char(c);
}

QByteArray TerminalSim::amountRequest() const
{
    return withCheck(kStx + options_.reference.left(9).leftJustified(9, '0') + 'I' + kEtx);
}

QByteArray TerminalSim::resultMessage() const
{
    // ETX and the check character, appended below, bring the 78 characters to kResultSize.
    QByteArray m(kResultSize - 2, ' ');
    m[0] = kStx;
    put(m, 1, 9, options_.reference);
    m[10] = 'E';
    put(m, 11, 3, options_.resultCode);
    put(m, 14, 19, options_.cardNumber);
    put(m, 42, 6, options_.transaction);
    put(m, 58, 16, options_.cardType);
    m += kEtx;
    return withCheck(m);
}

void TerminalSim::startPayment()
{
    stage_ = Stage::AwaitingAmount;
    answer(amountRequest());
}

void TerminalSim::feed(QByteArrayView bytes)
{
    rx_ += bytes;
    while (!rx_.isEmpty()) {
        const char first = rx_.front();
        if (first == kAck || first == kNak) {
            // An incomplete message stays in rx_ until a later feed() brings the rest.
            if (rx_.size() < 3)
                return;
            take(rx_.left(3));
            rx_.remove(0, 3);
        } else if (first == kStx) {
            const qsizetype etx = rx_.indexOf(kEtx);
            // The check character follows ETX, so a message ends one byte after it.
            if (etx < 0 || rx_.size() < etx + 2)
                return;
            take(rx_.left(etx + 2));
            rx_.remove(0, etx + 2);
        } else {
            rx_.remove(0, 1); // line noise
        }
    }
}

void TerminalSim::take(const QByteArray& message)
{
    received.append(message);
    // The comparison includes the check character; a damaged ACK is not counted and falls through
    // to the tests below.
    if (message == control(kAck)) {
        ++acksReceived;
        if (stage_ == Stage::AwaitingResultAck)
            stage_ = Stage::Idle;
        return;
    }
    if (message == control(kNak)) {
        // The POS will not take this payment.
        ++naksReceived;
        stage_ = Stage::Idle;
        return;
    }
    if (stage_ != Stage::AwaitingAmount)
        return;
    // The 57 bytes are STX, reference (1-9), 'I' (10), amount (11-18), a fixed block of 36
    // (19-54), ETX and check character.
    const bool wellFormed = message.size() == kAnswerSize && message[10] == 'I'
        && message.mid(1, 9) == options_.reference && message.back() == check(message.chopped(1))
        && message.mid(19, 36) == "0" "123456789" "M" "0" "123456789012345678901234";
    bool digits = wellFormed;
    for (const char c : message.mid(11, 8))
        digits = digits && c >= '0' && c <= '9';
    if (!digits || refuseAnswers > 0) {
        // Only answers that would have been accepted use up a scripted refusal; malformed ones
        // leave the count alone.
        if (digits)
            --refuseAnswers;
        answer(control(kNak));
        answer(amountRequest());
        return;
    }
    amounts.append(message.mid(11, 8).toLongLong());
    answer(control(kAck));
    // The authorisation time runs from the ACK just queued: with the default options the ACK
    // leaves after 20 ms and the result after 1520 ms.
    const std::int64_t at = std::max(busyUntil_, scheduler_.nowMs()) + options_.authorisationMs;
    busyUntil_ = at;
    emitAt(at, resultMessage());
    stage_ = Stage::AwaitingResultAck;
}

void TerminalSim::answer(const QByteArray& message)
{
    const std::int64_t at = std::max(busyUntil_, scheduler_.nowMs()) + options_.answerDelayMs;
    busyUntil_ = at;
    emitAt(at, message);
}

void TerminalSim::emitAt(std::int64_t at, const QByteArray& bytes)
{
    const qsizetype size = pieceSize > 0 ? pieceSize : bytes.size();
    // With pieceSize 5 and pieceGapMs 5, a 13-byte message leaves as 5, 5 and 3 bytes at 0, 5 and
    // 10 ms after its start.
    for (qsizetype i = 0; i * size < bytes.size(); ++i) {
        const std::int64_t when = at + i * (pieceSize > 0 ? pieceGapMs : 0);
        busyUntil_ = std::max(busyUntil_, when);
        // The callback has to remove its own id from pending_, but the id is known only once
        // singleShot returns, so both share it through a pointer.
        auto id = std::make_shared<TimerId>(0);
        *id = scheduler_.singleShot(int(when - scheduler_.nowMs()), [this, id, piece = bytes.mid(i * size, size)] {
            pending_.erase(*id);
            if (output_)
                output_(piece);
        });
        pending_.insert(*id);
    }
}

} // namespace kasomir
