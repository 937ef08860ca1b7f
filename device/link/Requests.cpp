/*
 * Builds request frames, writes them and keeps what the reply time-out needs to send them again. A
 * timed request starts the timer, saves its frame and is noted as sent before it is written. Bill
 * steps and single commands keep separate saved frames and retry counts, so neither overwrites the
 * other's. Resending leaves those counts alone; the time-out handler raises them.
 */
#include "device/link/TForm1.h"

#include "device/Frames.h"

#include <algorithm>

namespace kasomir {

namespace {

// The copy is zero-filled beyond the frame, which is how resend finds its length; a frame longer
// than SavedFrameSize is cut.
SavedFrame savedCopy(const QByteArray& frame)
{
    SavedFrame copy{};
    std::copy_n(frame.constData(), std::min<qsizetype>(frame.size(), SavedFrameSize), copy.begin());
    return copy;
}

} // namespace

QByteArray TForm1::modelFrame(quint8 command, const QByteArray& data) const
{
    return binaryFrame(frameAddress(ModelKase), FabrickiBroj, frameSequence, command, data);
}

QByteArray TForm1::printerFrame(quint8 command, const QByteArray& data) const
{
    return binaryFrame(frameAddress(4), FabrickiBroj, frameSequence, command, data);
}

void TForm1::writeFrame(const QByteArray& frame, Route route)
{
    if (route == Route::Printer)
        Write_(reinterpret_cast<const quint8*>(frame.constData()), int(frame.size()));
    else
        writeComPort(frame);
}

void TForm1::sendRequest(const QByteArray& frame, Kind kind, Route route)
{
    switch (kind) {
    case Kind::SingleCommand:
    case Kind::SingleCommandKeepingBuffer:
        if (kind == Kind::SingleCommand)
            emptyRx();
        TimerKasa.setEnabled(true);
        awaitingReply = 1;
        retryCount = 0;
        // Text frames are saved whole, as resendText sends them without looking for an end.
        if (route == Route::MirastText)
            lastTextFrame = frame;
        else
            savedCommandFrame = savedCopy(frame);
        break;
    case Kind::BillStep:
        TimerKasa.setEnabled(true);
        billRetryCount = 0;
        savedBillFrame = savedCopy(frame);
        break;
    case Kind::TimerOnly:
        TimerKasa.setEnabled(true);
        break;
    case Kind::NotTimed:
        break;
    }
    if (kind != Kind::NotTimed)
        resentAnswers_.sent(scheduler.nowMs());
    writeFrame(frame, route);
}

void TForm1::sendBillStep(const QByteArray& frame, Route route, bool emptyFirst, int pauseMs)
{
    if (emptyFirst)
        emptyRx();
    TimerKasa.setEnabled(true);
    billRetryCount = 0;
    savedBillFrame = savedCopy(frame);
    if (pauseMs > 0)
        scheduler.pause(pauseMs);
    // Noted after the pause, so the pause does not count as time the device took to answer.
    resentAnswers_.sent(scheduler.nowMs());
    writeFrame(frame, route);
}

void TForm1::keepBillFrame(const QByteArray& frame) { savedBillFrame = savedCopy(frame); }

void TForm1::resend(const SavedFrame& frame, bool printer)
{
    // Only the zero padding is dropped: a saved frame of 5f 00 02 followed by zeros goes out as
    // three bytes. A cleared frame has no non-zero byte and nothing is sent.
    const int last = LastNonZeroIndex(QByteArrayView(frame.data(), SavedFrameSize));
    if (last < 0)
        return;
    resentAnswers_.resent();
    if (printer)
        Write_(frame.data(), last + 1);
    else
        writeComPort(QByteArrayView(frame.data(), last + 1));
}

void TForm1::resendText(const QByteArray& frame)
{
    if (frame.isEmpty())
        return;
    resentAnswers_.resent();
    writeComPort(frame);
}

} // namespace kasomir
