#pragma once

#include "sim/Simulator.h"

#include <QIODevice>

namespace kasomir {

// A readable trace of every frame: one line each, with the time, the direction ("->" towards
// the device, "<-" from it), the bytes in hex and the short name of the frame.
//   2025-01-01 08:00:00.020 <- AA 01 11 ... 0D  fiscal memory
class TraceWriter {
public:
    TraceWriter(Scheduler& scheduler, QIODevice& out) : scheduler_(scheduler), out_(out) {}

    void write(TraceDirection direction, const QByteArray& bytes, const QString& name);
    Simulator::Trace sink()
    {
        return [this](TraceDirection d, const QByteArray& b, const QString& n) { write(d, b, n); };
    }

private:
    Scheduler& scheduler_;
    QIODevice& out_;
};

} // namespace kasomir
