#pragma once

#include "device/link/LinkState.h"

namespace kasomir {

class TForm1;
class TfrmArtMain;

// The cash registers' operator and tax-rate tables read into KONOBARI and PORSTOPE, one
// entry per reply: the code lists window empties the table and asks for entry 0, and each
// answer stores its entry and asks for the next, up to operator 24 and tax group 8.
class TableReads {
public:
    TableReads(TForm1& link, TfrmArtMain& dm) : link_(link), dm_(dm) {}

    // An operator entry (0x75): byte 9 the number, 10-27 the name (byte 10 0xFF for an
    // empty entry), 29-32 the operator's code.
    void operatorRead(const RxFrame& reply);
    // A tax rate (0x6B): byte 9 the group, 12-13 the rate in hundredths of a percent
    // (0xFF 0xFF when it is not set).
    void taxRateRead(const RxFrame& reply);

private:
    TForm1& link_;
    TfrmArtMain& dm_;
};

} // namespace kasomir
