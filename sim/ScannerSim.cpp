/*
 * Cuts a scan into timed pieces and keeps each timer in pending_ until it fires, so that the
 * destructor can cancel those still waiting.
 */
#include "sim/ScannerSim.h"

#include <memory>

namespace kasomir {

ScannerSim::~ScannerSim()
{
    for (const TimerId id : pending_)
        scheduler_.cancel(id);
}

void ScannerSim::scan(const QByteArray& code, const QByteArray& ending, int pieceSize, int delayMs, int pieceGapMs)
{
    const QByteArray bytes = code + ending;
    const qsizetype size = pieceSize > 0 ? pieceSize : bytes.size();
    for (qsizetype i = 0; i * size < bytes.size(); ++i) {
        // The id is shared because the timer's number is known only after the lambda is built.
        auto id = std::make_shared<TimerId>(0);
        *id = scheduler_.singleShot(delayMs + int(i) * pieceGapMs, [this, id, piece = bytes.mid(i * size, size)] {
            pending_.erase(*id);
            if (output_)
                output_(piece);
        });
        pending_.insert(*id);
    }
}

} // namespace kasomir
