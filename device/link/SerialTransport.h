#pragma once

#include "device/link/LinkSettings.h"
#include "device/link/Transport.h"

#include <QSerialPort>

namespace kasomir {

// A serial link: the fiscal device's at 57600 baud, the card terminal's and the scanner's
// at 9600; 8 data bits, no parity, 1 stop bit, no flow control; DTR and RTS are left alone.
// Lives on the GUI thread, where the port's arrivals are delivered.
class SerialTransport : public Transport {
public:
    static constexpr int BaudRate = 57600;
    static constexpr int PeripheralBaudRate = 9600;
    static constexpr int InputBufferSize = 16384;

    explicit SerialTransport(int baudRate = BaudRate);
    int baudRate() const { return baudRate_; }

    // Opens the port of the COM number; throws TransportError with the open error text.
    void open(int com, const LinkSettings& settings);
    void close();
    bool isOpen() const { return port_.isOpen(); }

    void write(QByteArrayView bytes) override;
    void ensureReader() override {}

private:
    int baudRate_;
    QSerialPort port_;
};

} // namespace kasomir
