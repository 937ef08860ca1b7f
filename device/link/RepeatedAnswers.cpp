/*
 * Sorts late answers to the copies of a resent request from answers that matter. replyTaken starts
 * the wait if other copies went out, and dropRepeatedAnswer empties the buffer of each repeat.
 * Frames that Write_ and writeComPort queue meanwhile go out from releaseKeptFrames, after the
 * last repeat or when the quiet timer fires.
 */
#include "device/link/TForm1.h"

namespace kasomir {

void TForm1::replyTaken()
{
    TimerKasa.setEnabled(false);
    if (arriving_ && resentAnswers_.taken(scheduler.nowMs(), *arriving_))
        awaitQuiet();
}

bool TForm1::dropRepeatedAnswer()
{
    if (!resentAnswers_.awaiting())
        return false;
    const std::optional<AnswerKind> kind = heldAnswerKind(*this);
    if (!kind)
        return false;
    if (!resentAnswers_.repeated(*kind)) {
        // The device is not quiet: the answers to the copies may come after this one.
        awaitQuiet();
        return false;
    }
    emptyRx();
    if (resentAnswers_.awaiting())
        awaitQuiet();
    else
        releaseKeptFrames();
    return true;
}

void TForm1::awaitQuiet()
{
    // A pending timer is replaced, so the quiet period counts from the latest answer.
    if (quietTimer_ != 0)
        scheduler.cancel(quietTimer_);
    quietTimer_ = scheduler.singleShot(resentAnswers_.quietMs(), [this] {
        quietTimer_ = 0;
        guard_.run([this] {
            if (resentAnswers_.awaiting())
                releaseKeptFrames();
        });
    });
}

void TForm1::releaseKeptFrames()
{
    if (quietTimer_ != 0) {
        scheduler.cancel(quietTimer_);
        quietTimer_ = 0;
    }
    // The wait must end before the writes below, or Write_ and writeComPort would queue the same
    // frames again.
    resentAnswers_.end();
    std::vector<KeptFrame> frames;
    frames.swap(keptFrames_);
    if (frames.empty())
        return;
    // The request kept back goes out now, and its time-out counts from now.
    resentAnswers_.sent(scheduler.nowMs());
    for (const KeptFrame& frame : frames) {
        if (frame.printer)
            Write_(reinterpret_cast<const quint8*>(frame.bytes.constData()), int(frame.bytes.size()));
        else
            writeComPort(frame.bytes);
    }
    if (TimerKasa.enabled())
        TimerKasa.restart();
}

} // namespace kasomir
