#pragma once

#include "device/link/LinkState.h"

namespace kasomir {

// A complete text reply in rxFrame with this command byte (byte 1).
inline bool textReply(const LinkState& link, quint8 code) { return link.textReplyComplete() && link.rxFrame[1] == code; }

// A complete binary reply in rxFrame with this reply code (byte 7).
inline bool binaryReply(const LinkState& link, quint8 code)
{
    return link.binaryReplyComplete() && link.rxFrame[7] == code;
}

// A byte of the reply held; a byte beyond it reads as 0.
inline quint8 replyByte(const LinkState& link, int index)
{
    return index >= 0 && index < link.rxCount ? link.rxFrame[index] : 0;
}

} // namespace kasomir
