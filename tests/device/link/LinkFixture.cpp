#include "LinkFixture.h"

namespace kasomir::test {

void FakeReplies::handle(const QString& entry)
{
    ++calls;
    ++depth;
    maxDepth = std::max(maxDepth, depth);
    if (link_.binaryReplyComplete() || link_.textReplyComplete()) {
        taken.append({entry, QByteArray(reinterpret_cast<const char*>(link_.rxFrame.data()), link_.rxCount)});
        link_.TimerKasa.setEnabled(false);
        link_.awaitingReply = 0;
        link_.emptyRx();
        if (whileHandling)
            whileHandling();
    }
    --depth;
}

LinkTest::LinkTest()
{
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
