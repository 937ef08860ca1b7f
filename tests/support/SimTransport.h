#pragma once

#include "device/link/Transport.h"
#include "sim/Simulator.h"

#include <QByteArray>
#include <QList>

namespace kasomir {

// Connects the device link to an in-process simulator: what the link writes is fed to the
// device, and the device's answers arrive at the link (at the simulator's answer delay on
// the shared virtual clock).
class SimTransport : public Transport {
public:
    explicit SimTransport(Simulator& device) : device_(device)
    {
        device_.setOutput([this](const QByteArray& bytes) { deliver(bytes); });
    }
    ~SimTransport() override { device_.setOutput({}); }

    void write(QByteArrayView bytes) override
    {
        writes.append(bytes.toByteArray());
        device_.feed(bytes);
    }
    void ensureReader() override {}

    // Every write, in order.
    QList<QByteArray> writes;

private:
    Simulator& device_;
};

} // namespace kasomir
