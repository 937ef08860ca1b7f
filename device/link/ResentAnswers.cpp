/*
 * Counts the copies of a request and, after the first answer, how many repeats are still due. sent
 * starts the count at one, taken turns the extra copies into expected answers, and repeated ticks
 * them off until awaiting turns false. Receipt and document ends also expect a status report per
 * copy.
 */
#include "device/link/ResentAnswers.h"

namespace kasomir {

namespace {

constexpr quint8 PrinterFiscalMemoryClass = 0x21;
constexpr quint8 PrinterStatusCommand = 0x0D;

// The printer's commands after which it reports its status of its own: end of receipt, void
// receipt and end of a free-text document.
bool reportFollows(const AnswerKind& answer)
{
    return answer.printer && !answer.text
           && (answer.code == 0x0B || answer.code == 0x0C || answer.code == 0x06);
}

bool statusReport(const AnswerKind& answer)
{
    return answer.printer && !answer.text && answer.code == PrinterStatusCommand;
}

} // namespace

std::optional<AnswerKind> heldAnswerKind(const LinkState& link)
{
    const bool printer = link.ModelKase == 4;
    if (link.textReplyComplete())
        return AnswerKind{printer, true, link.rxFrame[1]};
    if (!link.binaryReplyComplete())
        return std::nullopt;
    const quint8 code = link.rxFrame[7];
    // This class keeps its own code; other long printer answers are told apart by the command in
    // byte 15.
    if (printer && code != PrinterFiscalMemoryClass && link.rxCount > 15)
        return AnswerKind{true, false, link.rxFrame[15]};
    return AnswerKind{printer, false, code};
}

void ResentAnswers::sent(std::int64_t now)
{
    copies_ = 1;
    firstSent_ = now;
}

bool ResentAnswers::taken(std::int64_t now, const AnswerKind& answer)
{
    if (awaiting())
        return false;
    const int others = copies_ - 1;
    const std::int64_t took = now - firstSent_;
    copies_ = 1;
    firstSent_ = now;
    if (others <= 0)
        return false;
    // With a request sent at 0, resent twice and answered at 7000 ms, two answers stay due and
    // quietMs_ becomes 8000.
    answer_ = answer;
    answersDue_ = others;
    reportsDue_ = reportFollows(answer) ? others : 0;
    reportSeen_ = false;
    quietMs_ = int(took) + QuietMarginMs;
    return true;
}

bool ResentAnswers::repeated(const AnswerKind& answer)
{
    if (answersDue_ > 0 && answer == answer_) {
        --answersDue_;
        return true;
    }
    if (reportsDue_ > 0 && statusReport(answer)) {
        // The first report passes as genuine without lowering the count, so after three copies one
        // report is handled and two are dropped.
        if (!reportSeen_) {
            reportSeen_ = true;
            return false;
        }
        --reportsDue_;
        return true;
    }
    return false;
}

void ResentAnswers::end()
{
    answersDue_ = 0;
    reportsDue_ = 0;
}

} // namespace kasomir
