#pragma once

namespace kasomir {

class TForm1;

// The replies of the fiscal printer (model 4), on the serial port or the TCP link.
class PrinterReplies {
public:
    explicit PrinterReplies(TForm1& link) : link_(link) {}

    // Handles at most one complete answer per call; anything else stays in the buffer.
    void ObradiOdgovorStampaca();

private:
    // Every answer taken: the time-out stopped, the command answered, the sequence moved on.
    void take();
    // Text 0x20, the answer to Info: the start-up check.
    void info();

    TForm1& link_;
};

} // namespace kasomir
