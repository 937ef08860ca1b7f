#pragma once

#include "device/eft/ScannerTargets.h"
#include "device/link/Transport.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <array>

namespace kasomir {

// The barcode scanner on its own serial port. It sends digit codes ended by CR or LF; each
// code is typed into whichever entry field waits for one.
class BarcodeScanner {
public:
    static constexpr int BufferSize = 20;

    ScanTargets targets;
    // The scanner's bytes until a code ends.
    std::array<quint8, BufferSize> barcodeBuffer{};
    qint32 barcodeCount = 0;

    // Routes the port's arrivals to BCComPortRxChar.
    void attachBCComPort(Transport* port);

    // The scanner's receive event.
    void BCComPortRxChar(const QByteArray& bytes);

private:
    void emptyBuffer();
    void deliver(const QString& code);

    // A code longer than the buffer is being skipped up to its end.
    bool skipping_ = false;
};

} // namespace kasomir
