#pragma once

#include "device/link/Transport.h"
#include "sim/Simulator.h"

#include <QByteArray>
#include <QList>

namespace kasomir {

// Connects a link to an in-process simulator (the fiscal device, the card terminal): what the
// link writes is fed to it, and its output arrives at the link (at the simulator's answer
// delay on the shared virtual clock).
template <class Device>
class SimWire : public Transport {
public:
    explicit SimWire(Device& device) : device_(device)
    {
        device_.setOutput([this](const QByteArray& bytes) { deliver(bytes); });
    }
    ~SimWire() override { device_.setOutput({}); }

    void write(QByteArrayView bytes) override
    {
        writes.append(bytes.toByteArray());
        device_.feed(bytes);
    }
    void ensureReader() override {}
    // Bytes from the simulator's side of the line, unasked.
    void arrive(const QByteArray& bytes) { deliver(bytes); }

    // Every write, in order.
    QList<QByteArray> writes;

private:
    Device& device_;
};

using SimTransport = SimWire<Simulator>;

} // namespace kasomir
