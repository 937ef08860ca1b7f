#pragma once

#include "device/link/LinkState.h"

#include <QtGlobal>

#include <cstdint>
#include <optional>

namespace kasomir {

// What an answer is, as far as telling a repeated answer from another one goes: a text or a
// binary frame and its code. The fiscal printer's command answers are named by the command
// they answer (byte 15), whatever their class.
struct AnswerKind {
    bool printer = false;
    bool text = false;
    quint8 code = 0;
    friend bool operator==(const AnswerKind&, const AnswerKind&) = default;
};

// The kind of the complete answer in the receive buffer; nothing while none is complete.
std::optional<AnswerKind> heldAnswerKind(const LinkState& link);

// A device answers every copy of a request that it hears (a repeated frame is answered again
// and not executed twice). So when a request that the time-out sent again is answered, the
// answers to its other copies may still be on their way, and none of them may be taken for
// the answer to the request that follows, whatever sequence byte it carries. This counts the
// copies of the request in flight and, once one of them is answered, the answers still to
// come. The link drops those answers and keeps its next frames back until they have come, or
// until the device has been quiet for as long as the first answer took and a margin more.
class ResentAnswers {
public:
    static constexpr int QuietMarginMs = 1000;

    // A new request went out (a kept-back one: when it went out at last).
    void sent(std::int64_t now);
    // The request in flight went out again.
    void resent() { ++copies_; }
    // The answer to the request in flight was taken. True when the answers to its other
    // copies are awaited from now on; while they are, an answer taken is no new request's.
    bool taken(std::int64_t now, const AnswerKind& answer);
    bool awaiting() const { return answersDue_ > 0 || reportsDue_ > 0; }
    // Whether the answer is one more answer to the request taken; it is counted when it is.
    bool repeated(const AnswerKind& answer);
    // How long the device may be quiet before no further answer is expected.
    int quietMs() const { return quietMs_; }
    // No further answer is awaited.
    void end();

private:
    int copies_ = 1;
    std::int64_t firstSent_ = 0;
    AnswerKind answer_;
    int answersDue_ = 0;
    // The printer reports its status of its own after ending a receipt or a document; the
    // first report is the one that tells the end, each copy's report after it is repeated.
    int reportsDue_ = 0;
    bool reportSeen_ = false;
    int quietMs_ = 0;
};

} // namespace kasomir
