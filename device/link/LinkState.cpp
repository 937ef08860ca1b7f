#include "device/link/LinkState.h"

#include "device/Frames.h"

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

QByteArrayView LinkState::held() const
{
    if (rxCount <= 0 || rxCount > RxFrameSize)
        return {};
    return QByteArrayView(reinterpret_cast<const char*>(rxFrame.data()), rxCount);
}

bool LinkState::binaryReplyComplete() const
{
    const ParsedBinaryFrame frame = parseBinaryFrame(held());
    return frame.isComplete() && frame.length() == rxCount;
}

bool LinkState::textReplyComplete() const
{
    const ParsedTextFrame frame = parseTextFrame(held());
    return frame.isComplete() && frame.length() == rxCount;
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

void LinkState::clearSaleWriteState()
{
    saleNewArticle = 0;
    saleChangedArticle = 0;
    salePriceChange = 0;
    saleBarcodeRelease = 0;
}

} // namespace kasomir
