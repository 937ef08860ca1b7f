#include "device/link/TForm1.h"

#include "device/Frames.h"

namespace kasomir {

void TForm1::ComPortRxChar(const QByteArray& bytes)
{
    for (const char byte : bytes)
        appendRx(quint8(byte));
    if (rxCount > 0 && !isFrameStart(char(rxFrame[0])))
        emptyRx();
    if (!replies || dropRepeatedAnswer())
        return;
    arriving_ = heldAnswerKind(*this);
    switch (ModelKase) {
    case 4:
        replies->ObradiOdgovorStampaca();
        break;
    case 3:
        // The generic answer to a resent command outside a sale reads as success.
        if (retryCount > 0 && binaryReplyComplete() && rxFrame[7] == 0x20 && saleInProgress == 0)
            rxFrame[9] = 0xFF;
        replies->serialReply();
        break;
    case 1:
    case 2:
    case 5:
        replies->serialReply();
        break;
    default:
        break;
    }
}

void TForm1::ClientRxByte(quint8 byte)
{
    // Bytes of the answers to a resent request's other copies answer no request kept back.
    const bool repeatsAwaited = resentAnswers_.awaiting();
    appendRx(byte);
    if (!isFrameStart(char(rxFrame[0])))
        emptyRx();
    if (replies && !dropRepeatedAnswer()) {
        arriving_ = heldAnswerKind(*this);
        replies->ObradiOdgovorStampaca();
    }
    // A byte came back, so the command is answered as far as the time-out is concerned.
    if (!repeatsAwaited)
        awaitingReply = 0;
}

} // namespace kasomir
