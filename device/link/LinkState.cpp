#include "device/link/LinkState.h"

namespace kasomir {

void LinkState::emptyRx()
{
    rxCount = 0;
    rxFrame.fill(0);
}

void LinkState::appendRx(quint8 byte)
{
    if (rxCount < 0 || rxCount >= RxFrameSize)
        emptyRx();
    rxFrame[rxCount++] = byte;
}

bool LinkState::binaryReplyComplete() const
{
    return rxCount >= 12 && rxCount <= RxFrameSize && rxFrame[0] == 0xAA && rxCount == rxFrame[8] + 12
        && rxFrame[rxCount - 1] == 0x0D;
}

bool LinkState::textReplyComplete() const
{
    return rxCount >= 4 && rxCount <= RxFrameSize && rxFrame[0] == 0x5F && rxCount == rxFrame[2] + 4
        && rxFrame[rxCount - 1] == 0x0D;
}

void LinkState::clearJobState()
{
    freeTextJob = 0;
    displayJob = 0;
    afterDailyReport = 0;
    afterArticleReport = 0;
    awaitingReply = 0;
    retryCount = 0;
    writeTableJob = 0;
    writeAllJob = 0;
    emptyDeviceJob = 0;
    readAllJob = 0;
    verifyTestArticle = 0;
    articleWindowClosed = 0;
    stepIndex = 0;
    fillEmptySlots = 0;
    auxCommandPending = 0;
    reportRunning = 0;
    ignoreNextAck = 0;
}

} // namespace kasomir
