#pragma once

namespace kasomir {

// The reply handlers of the device models. The receive path calls one of them once per
// receive event, after the new bytes are in rxFrame; a handler acts only on a complete
// reply and empties the buffer when it takes one.
class ReplyHandler {
public:
    virtual ~ReplyHandler() = default;
    // The fiscal printer (model 4), on the serial port or the TCP link.
    virtual void ObradiOdgovorStampaca() = 0;
    // The serial receive branch of the cash registers and the Mirast device (models 1, 2, 3, 5).
    virtual void serialReply() = 0;
    // A table bill was given up after its step went unanswered: the handler of the model in
    // force deals with what the device acknowledged of it.
    virtual void tableBillGivenUp() {}
};

} // namespace kasomir
