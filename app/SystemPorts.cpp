/*
 * Routes each port request to the transport that serves it; opening and querying a serial port
 * share one lookup.
 */
#include "app/SystemPorts.h"

namespace kasomir {

SerialTransport& SystemPorts::serial(Serial port)
{
    // The cast drops just the const added for the lookup, since this overload runs on a non-const
    // object.
    return const_cast<SerialTransport&>(static_cast<const SystemPorts*>(this)->serial(port));
}

const SerialTransport& SystemPorts::serial(Serial port) const
{
    switch (port) {
    case Serial::Citac:
        return citac_;
    case Serial::Terminal:
        return terminal_;
    case Serial::Kasa:
        break;
    }
    return kasa_;
}

void SystemPorts::open(Serial port, int com, const LinkSettings& settings) { serial(port).open(com, settings); }

bool SystemPorts::isOpen(Serial port) const { return serial(port).isOpen(); }

void SystemPorts::connectTcp(const QString& host, quint16 port, int timeoutMs) { tcp_.connectTo(host, port, timeoutMs); }

} // namespace kasomir
