/*
 * Stands in for a device link: a non-zero failWith throws before anything is recorded, otherwise
 * the write is logged and then passed to onWrite.
 */
#include "device/link/MemoryTransport.h"

namespace kasomir {

void MemoryTransport::write(QByteArrayView bytes)
{
    if (failWith != 0)
        throw TransportError(writeErrorText(failWith));
    const QByteArray copy = bytes.toByteArray();
    written.append({clock_.nowMs(), copy});
    if (onWrite)
        onWrite(copy);
}

void MemoryTransport::arriveAfter(int ms, const QByteArray& bytes)
{
    clock_.singleShot(ms, [this, bytes] { deliver(bytes); });
}

} // namespace kasomir
