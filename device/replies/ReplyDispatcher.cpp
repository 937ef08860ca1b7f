/*
 * Routes device events to one of three reply handlers, which it owns and which share the same
 * link; ModelKase is read anew at each routed call, and an unlisted model is ignored.
 */
#include "device/replies/ReplyDispatcher.h"

#include "device/link/TForm1.h"

namespace kasomir {

ReplyDispatcher::ReplyDispatcher(TForm1& link) : link_(link), cashRegister_(link), mirast_(link), printer_(link) {}

void ReplyDispatcher::ObradiOdgovorStampaca() { printer_.ObradiOdgovorStampaca(); }

void ReplyDispatcher::serialReply()
{
    // Model 4 has no case here; its handler is reached through ObradiOdgovorStampaca.
    switch (link_.ModelKase) {
    case 1:
    case 5:
        cashRegister_.handle();
        break;
    case 2:
    case 3:
        mirast_.handle();
        break;
    default:
        break;
    }
}

void ReplyDispatcher::tableBillGivenUp()
{
    switch (link_.ModelKase) {
    case 1:
    case 5:
        cashRegister_.voidGivenUpBill();
        break;
    case 2:
    case 3:
        mirast_.tableBillGivenUp();
        break;
    case 4:
        printer_.tableBillGivenUp();
        break;
    default:
        break;
    }
}

} // namespace kasomir
