#include "LinkFixture.h"

#include "device/Frames.h"

#include <random>

namespace kasomir::test {
namespace {

// Random traffic on the receive path: frames of every size (also longer than the buffer),
// stray bytes and cut frames, split anywhere. Nothing may be written past the buffer and
// no reply may be taken that is not complete.
class ReceiveFuzzTest : public LinkTest {
protected:
    QByteArray randomFrame(std::mt19937& rng)
    {
        std::uniform_int_distribution<int> byte(0, 255);
        QByteArray f;
        switch (std::uniform_int_distribution<int>(0, 4)(rng)) {
        case 0: // binary frame, any length byte (up to 267 bytes in all)
        case 1: {
            const int n = byte(rng);
            f = hex("aa");
            for (int i = 1; i < 8; ++i)
                f += char(byte(rng));
            f += char(n);
            for (int i = 0; i < n + 2; ++i)
                f += char(byte(rng));
            f += '\r';
            break;
        }
        case 2: { // text frame
            const int n = byte(rng);
            f = hex("5f") + char(byte(rng)) + char(n);
            for (int i = 0; i < n; ++i)
                f += char(byte(rng));
            f += '\r';
            break;
        }
        default: // junk
            for (int i = std::uniform_int_distribution<int>(1, 30)(rng); i > 0; --i)
                f += char(byte(rng));
            break;
        }
        if (std::uniform_int_distribution<int>(0, 5)(rng) == 0) // cut short
            f.truncate(std::uniform_int_distribution<int>(0, int(f.size())) (rng));
        return f;
    }

    static bool independentlyComplete(const QByteArray& taken)
    {
        const ParsedBinaryFrame b = parseBinaryFrame(taken);
        const ParsedTextFrame t = parseTextFrame(taken);
        return (b.isComplete() && b.length() == taken.size()) || (t.isComplete() && t.length() == taken.size());
    }
};

TEST_F(ReceiveFuzzTest, RandomTrafficForEveryModel)
{
    std::mt19937 rng(20250305);
    for (int model = 1; model <= 5; ++model) {
        for (const bool overTcp : {false, true}) {
            if (overTcp && model != 4)
                continue;
            SCOPED_TRACE(model * 10 + overTcp);
            link.ModelKase = model;
            link.emptyRx();
            replies.taken.clear();
            MemoryTransport& wire = overTcp ? tcp : com;
            for (int i = 0; i < 400; ++i) {
                // Now and then the next request empties the buffer, as the time-out does.
                if (std::uniform_int_distribution<int>(0, 2)(rng) == 0)
                    link.emptyRx();
                const QByteArray frame = randomFrame(rng);
                for (qsizetype at = 0; at < frame.size();) {
                    const qsizetype piece = std::uniform_int_distribution<qsizetype>(1, 80)(rng);
                    wire.arrive(frame.mid(at, piece));
                    at += piece;
                    ASSERT_GE(link.rxCount, 0);
                    ASSERT_LE(link.rxCount, RxFrameSize);
                }
            }
            EXPECT_FALSE(replies.taken.isEmpty());
            for (const auto& t : replies.taken)
                EXPECT_TRUE(independentlyComplete(t.frame)) << t.frame.toHex(' ').toStdString();
        }
    }
}

} // namespace
} // namespace kasomir::test
