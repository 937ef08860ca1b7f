#pragma once

#include "core/Scheduler.h"
#include "device/link/Transport.h"

#include <QList>

#include <cstdint>

namespace kasomir {

// A link with a scripted device at its end: it records every write with the virtual time
// it went out, and lets the script hand reply bytes to the link, at once or later.
class MemoryTransport : public Transport {
public:
    struct Written {
        std::int64_t atMs;
        QByteArray bytes;
    };

    explicit MemoryTransport(Scheduler& clock) : clock_(clock) {}

    void write(QByteArrayView bytes) override;
    void ensureReader() override { ++readerChecks; }

    // The bytes reach the link now, as one arrival.
    void arrive(const QByteArray& bytes) { deliver(bytes); }
    // The bytes reach the link after ms of the scheduler's time.
    void arriveAfter(int ms, const QByteArray& bytes);

    QList<Written> written;
    // Non-zero: every write fails with this error number.
    int failWith = 0;
    // Called after each recorded write (a scripted device answering).
    std::function<void(const QByteArray&)> onWrite;
    int readerChecks = 0;

private:
    Scheduler& clock_;
};

} // namespace kasomir
