#include "device/replies/PrinterReplies.h"

#include "device/link/TForm1.h"
#include "device/replies/ReplyFrames.h"
#include "device/replies/StartupAnswers.h"

namespace kasomir {

void PrinterReplies::ObradiOdgovorStampaca()
{
    if (textReply(link_, 0x20))
        info();
}

void PrinterReplies::take()
{
    link_.TimerKasa.setEnabled(false);
    link_.awaitingReply = 0;
    link_.frameSequence += 2;
}

void PrinterReplies::info()
{
    take();
    const bool fiscalised = replyByte(link_, 79) == 0xCC;
    StartWindowState& start = *link_.windows.start;
    start.startupCheck = 0;
    start.linkPhase.clear();
    link_.emptyRx();
    if (fiscalised)
        deviceFound(link_);
    else
        startupCheckFailed(link_, notFiscalisedText());
}

} // namespace kasomir
