/*
 * Checks the faults that can be scripted into a simulated device: silence, refusals, answers in
 * pieces, stray bytes, disconnects and different reply sequence bytes. A test sets the fault on
 * the device, sends frames over SimWire and looks at the answer, the state or the number of
 * executed requests. The fixture has already exchanged one request with sequence byte 5, so the
 * tests continue with higher numbers to avoid getting the copy of that answer.
 */
#include "SimWire.h"

#include "sim/CashRegisterSim.h"
#include "sim/PrinterSim.h"

#include <gtest/gtest.h>

using namespace kasomir;
using namespace kasomir::test;

namespace {

const QByteArray kFiscalMemory = hex("AA011112345005 7F 02 0000 D8B4 0D");

QByteArray fiscalMemory(int seq) { return request(1, seq, 0x7F, hex("0000")); }

class Faults : public ::testing::Test {
protected:
    SimWire wire;
    // Built on the wire's clock, so wire has to be declared first.
    LumarSim sim{wire.clock, simOptions()};
    QByteArray whole;

    void SetUp() override
    {
        wire.attach(sim);
        whole = wire.exchange(sim, kFiscalMemory);
        ASSERT_EQ(whole.size(), 41);
    }
};

} // namespace

TEST_F(Faults, SilenceSwallowsRequestsWithoutExecutingThem)
{
    sim.faults().silentRequests = 2;
    const QByteArray opening = request(1, 7, 0x01, hex("0165D20E07"));
    EXPECT_TRUE(wire.exchange(sim, opening).isEmpty());
    EXPECT_TRUE(wire.exchange(sim, opening).isEmpty());
    EXPECT_FALSE(sim.state().receipt);
    // The third copy of the same frame is executed, since the swallowed ones left no answer that
    // could be repeated.
    EXPECT_EQ(at(wire.exchange(sim, opening), 7), 0x1F);
    EXPECT_TRUE(sim.state().receipt);
}

TEST_F(Faults, ScriptedRefusalCarriesTheCauseAndExecutesNothing)
{
    // One refusal with cause 0x10; in the answer it follows the length byte 02 and the refusal
    // mark FF.
    sim.faults().refusal = {1, 0x10, 0};
    const QByteArray opening = request(1, 7, 0x01, hex("0165D20E07"));
    const QByteArray refused = wire.exchange(sim, opening);
    EXPECT_EQ(refused.mid(7, 4), hex("1F 02 FF 10"));
    EXPECT_FALSE(sim.state().receipt);
    // Not executed, so the same frame again is executed now rather than answered from a copy.
    EXPECT_EQ(at(wire.exchange(sim, opening), 9), 0x00);
    EXPECT_TRUE(sim.state().receipt);

    SimWire printerWire;
    PrinterSim printer(printerWire.clock, simOptions());
    printerWire.attach(printer);
    // Two refusals, one for each kind of frame the printer understands. The binary answer carries
    // the four status bytes 80000001, while the answer to the 5F frame carries the cause 12 as 0C.
    printer.faults().refusal = {2, 12, 0x80000001};
    EXPECT_EQ(printerWire.exchange(printer, request(4, 3, 0x0D)).mid(9, 7), hex("00 00 80000001 0D"));
    EXPECT_EQ(printerWire.exchange(printer, hex("5F 20 00 0D")), hex("5F F5 03 20 00 0C 0D"));
}

TEST_F(Faults, PaperOutHoldsUntilCleared)
{
    // Part of the device state and not a counted fault, so it lasts for any number of requests
    // until the test clears it.
    sim.state().paperOut = true;
    for (int seq : {7, 9})
        EXPECT_EQ(wire.exchange(sim, request(1, seq, 0x01, hex("0165D20E07"))).mid(9, 2), hex("FF 40"));
    sim.state().paperOut = false;
    EXPECT_EQ(at(wire.exchange(sim, request(1, 11, 0x01, hex("0165D20E07"))), 9), 0x00);
}

TEST_F(Faults, AnswerInPiecesAndAfterStrayBytes)
{
    sim.faults().pieceSize = 16;
    sim.faults().pieceGapMs = 10;
    sim.faults().strayBytes = hex("00 FF");
    sim.faults().strayAnswers = 1;
    wire.chunks.clear();
    // Fed directly so that the test moves the clock itself. The 41 bytes come as 16, 16 and 9, 10
    // ms apart, and the stray bytes arrive as a chunk of their own before them.
    sim.feed(fiscalMemory(7));
    wire.clock.advance(20);
    ASSERT_EQ(wire.chunks.size(), 2);
    EXPECT_EQ(wire.chunks[0], hex("00 FF"));
    EXPECT_EQ(wire.chunks[1].size(), 16);
    wire.clock.advance(10);
    EXPECT_EQ(wire.chunks.size(), 3);
    wire.clock.advance(10);
    ASSERT_EQ(wire.chunks.size(), 4);
    // A second device without faults supplies the whole answer to the same request for comparison.
    SimWire referenceWire;
    LumarSim reference(referenceWire.clock, simOptions());
    referenceWire.attach(reference);
    EXPECT_EQ(wire.chunks.mid(1).join(), referenceWire.exchange(reference, fiscalMemory(7)));

    // The stray bytes were for one answer only.
    EXPECT_EQ(wire.exchange(sim, fiscalMemory(9)).left(1), hex("AA"));
}

TEST_F(Faults, RequestsArriveInAnySplitAndAfterGarbage)
{
    const QByteArray frame = fiscalMemory(7);
    wire.chunks.clear();
    sim.feed(hex("00 13"));
    // Single bytes after two that belong to no frame: the device must skip those and answer once,
    // when the frame is complete.
    for (char byte : frame)
        sim.feed(QByteArrayView(&byte, 1));
    wire.clock.advance(100);
    ASSERT_EQ(wire.chunks.size(), 1);
    EXPECT_EQ(at(wire.chunks[0], 6), 7);

    QByteArray broken = frame;
    broken[9] = 1; // check bytes no longer match: a real device ignores the frame
    // The sequence byte is that of the request just answered, so the silence also shows that no
    // copy is sent for a damaged frame.
    EXPECT_TRUE(wire.exchange(sim, broken).isEmpty());
}

TEST_F(Faults, DisconnectComesAtTheScriptedRequest)
{
    int disconnects = 0;
    sim.setDisconnectHandler([&] { ++disconnects; });
    // Counted from here: the first request is answered, the second brings the disconnect in place
    // of an answer, and the third is answered again.
    sim.faults().disconnectAfter = 2;
    EXPECT_FALSE(wire.exchange(sim, fiscalMemory(7)).isEmpty());
    EXPECT_TRUE(wire.exchange(sim, fiscalMemory(9)).isEmpty());
    EXPECT_EQ(disconnects, 1);
    EXPECT_FALSE(wire.exchange(sim, fiscalMemory(11)).isEmpty());
}

// The answers' sequence byte by the reply-sequence setting; an answer repeated from the copy
// keeps the byte it was first sent with.
TEST_F(Faults, ReplySequenceStyles)
{
    struct Case {
        ReplySequence style;
        QList<int> bytes; // of the answers to requests 9, 11 and 11 again
    };
    const Case cases[] = {
        {ReplySequence::Echo, {9, 11, 11}},
        {ReplySequence::Zero, {0, 0, 0}},
        {ReplySequence::Own, {0x40, 0x41, 0x41}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.style));
        LumarSim device{wire.clock, [&] {
                            SimOptions o = simOptions();
                            o.replySequence = c.style;
                            o.ownSequenceStart = 0x40;
                            return o;
                        }()};
        wire.attach(device);
        QList<int> bytes;
        for (int seq : {9, 11, 11})
            bytes << at(wire.exchange(device, fiscalMemory(seq)), 6);
        EXPECT_EQ(bytes, c.bytes);
        // Three frames but two executions: the second 11 was served from the copy.
        EXPECT_EQ(device.executedRequests(), 2);
    }
    // The setting can also be changed on a device that is already running.
    sim.setReplySequence(ReplySequence::Zero);
    EXPECT_EQ(at(wire.exchange(sim, fiscalMemory(13)), 6), 0);
    EXPECT_EQ(replySequenceNamed(QStringLiteral("own")), ReplySequence::Own);
    EXPECT_FALSE(replySequenceNamed(QStringLiteral("echoed")).has_value());
}
