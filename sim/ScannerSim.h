#pragma once

#include "core/Scheduler.h"

#include <QByteArray>

#include <functional>
#include <set>

namespace kasomir {

// A stand-in for the barcode scanner: each scan sends the code's digits and its ending
// (CR, LF or both), at once or in pieces some milliseconds apart on the scheduler's clock.
class ScannerSim {
public:
    using Output = std::function<void(const QByteArray&)>;

    explicit ScannerSim(Scheduler& scheduler) : scheduler_(scheduler) {}
    ~ScannerSim();
    ScannerSim(const ScannerSim&) = delete;
    ScannerSim& operator=(const ScannerSim&) = delete;

    void setOutput(Output output) { output_ = std::move(output); }

    // Sends code + ending after delayMs; pieceSize > 0 splits it, pieceGapMs apart.
    void scan(const QByteArray& code, const QByteArray& ending = "\r", int pieceSize = 0, int delayMs = 0,
              int pieceGapMs = 5);

private:
    Scheduler& scheduler_;
    Output output_;
    std::set<TimerId> pending_;
};

} // namespace kasomir
