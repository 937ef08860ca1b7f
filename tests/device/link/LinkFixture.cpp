/*
 * Wires the link under test to in-memory ports, logged windows and recording reply handlers, and
 * lists what a port wrote.
 */
#include "LinkFixture.h"

namespace kasomir::test {

LinkTest::LinkTest()
{
    // The dialogs are built before the link, so their model callback gives 0 until this pointer is
    // set.
    linkPtr = &link;
    link.clockSetter = [](const QDateTime&) { ADD_FAILURE() << "the computer clock must not be set in tests"; };
    link.attachComPort(&com);
    link.attachClient(&tcp);
    link.windows = windows.all();
    link.replies = &replies;
    link.FabrickiBroj = QStringLiteral("123456");
    link.frameSequence = 0x21;
}

QList<QByteArray> LinkTest::frames(const MemoryTransport& t)
{
    QList<QByteArray> out;
    for (const auto& w : t.written)
        out.append(w.bytes);
    return out;
}

QList<std::int64_t> LinkTest::times(const MemoryTransport& t)
{
    QList<std::int64_t> out;
    for (const auto& w : t.written)
        out.append(w.atMs);
    return out;
}

} // namespace kasomir::test
