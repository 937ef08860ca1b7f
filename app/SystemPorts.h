#pragma once

#include "app/LinkPorts.h"
#include "device/link/SerialTransport.h"
#include "device/link/TcpTransport.h"

namespace kasomir {

// The computer's serial ports (the device's at 57600 baud, the scanner's and the card
// terminal's at 9600) and the TCP client.
class SystemPorts : public LinkPorts {
public:
    void open(Serial port, int com, const LinkSettings& settings) override;
    bool isOpen(Serial port) const override;
    Transport& kasa() override { return kasa_; }
    Transport& citac() override { return citac_; }
    Transport& terminal() override { return terminal_; }

    void connectTcp(const QString& host, quint16 port, int timeoutMs) override;
    void disconnectTcp() override { tcp_.disconnect(); }
    bool tcpConnected() const override { return tcp_.isConnected(); }
    Transport& tcp() override { return tcp_; }

private:
    SerialTransport& serial(Serial port);
    const SerialTransport& serial(Serial port) const;

    SerialTransport kasa_;
    SerialTransport citac_{SerialTransport::PeripheralBaudRate};
    SerialTransport terminal_{SerialTransport::PeripheralBaudRate};
    TcpTransport tcp_;
};

} // namespace kasomir
