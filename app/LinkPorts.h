#pragma once

#include "device/link/LinkSettings.h"
#include "device/link/Transport.h"

#include <QString>

namespace kasomir {

// The program's ports: the fiscal device's serial port or its TCP link, the barcode
// scanner's port and the card terminal's port. The program uses the system's ports; tests
// put simulators behind them.
class LinkPorts {
public:
    enum class Serial { Kasa, Citac, Terminal };

    virtual ~LinkPorts() = default;

    // Opens the serial port of the COM number; throws TransportError with the component's
    // message when it fails with an error.
    virtual void open(Serial port, int com, const LinkSettings& settings) = 0;
    virtual bool isOpen(Serial port) const = 0;
    // The device's serial link (for the device link), valid for the ports' lifetime.
    virtual Transport& kasa() = 0;
    // The barcode scanner's and the card terminal's serial links, valid for the ports' lifetime.
    virtual Transport& citac() = 0;
    virtual Transport& terminal() = 0;

    // Connects the fiscal printer's TCP link and starts its reader; throws TransportError.
    virtual void connectTcp(const QString& host, quint16 port, int timeoutMs) = 0;
    // Stops the reader and closes the connection.
    virtual void disconnectTcp() = 0;
    virtual bool tcpConnected() const = 0;
    virtual Transport& tcp() = 0;
};

} // namespace kasomir
