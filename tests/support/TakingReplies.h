#pragma once

#include "device/link/ReplyHandler.h"
#include "device/link/TForm1.h"

#include <QByteArray>

namespace kasomir::test {

// Takes a complete reply off the link as the real reply handlers do: the reply timer off, no
// reply awaited, the receive buffer emptied; its bytes into frame when one is given. False,
// touching nothing, while the reply is not complete yet.
inline bool takeReply(TForm1& link, QByteArray* frame = nullptr)
{
    if (!link.binaryReplyComplete() && !link.textReplyComplete())
        return false;
    if (frame)
        *frame = QByteArray(reinterpret_cast<const char*>(link.rxFrame.data()), link.rxCount);
    link.TimerKasa.setEnabled(false);
    link.awaitingReply = 0;
    link.emptyRx();
    return true;
}

// The reply handler that only takes every complete reply, from either entry.
class TakingReplies : public ReplyHandler {
public:
    explicit TakingReplies(TForm1& link) : link_(link) {}
    void ObradiOdgovorStampaca() override { takeReply(link_); }
    void serialReply() override { takeReply(link_); }

private:
    TForm1& link_;
};

} // namespace kasomir::test
