#include "device/replies/CashRegisterReplies.h"

#include "device/link/TForm1.h"
#include "device/replies/ReplyFrames.h"
#include "device/replies/StartupAnswers.h"

#include <algorithm>

namespace kasomir {

void CashRegisterReplies::handle()
{
    if (!link_.binaryReplyComplete())
        return;
    switch (link_.rxFrame[7]) {
    case 0x7F:
        fiscalMemory();
        break;
    default:
        break;
    }
}

void CashRegisterReplies::take()
{
    link_.TimerKasa.setEnabled(false);
    link_.frameSequence += 2;
}

void CashRegisterReplies::fiscalMemory()
{
    take();
    // A device that was never fiscalised holds only 0xFF in its fiscal identity.
    const auto identity = link_.rxFrame.begin() + 20;
    const bool fiscalised = std::any_of(identity, identity + 18, [](quint8 b) { return b != 0xFF; });
    link_.emptyRx();
    link_.windows.start->startupCheck = 0;
    if (fiscalised)
        deviceFound(link_);
    else
        startupCheckFailed(link_, notFiscalisedText());
}

} // namespace kasomir
