/*
 * Feeds hand-made replies to the link through in-memory ports and checks when buffered bytes
 * become a reply for the handlers. An arrival fills rxFrame, and a frame is handed over once the
 * count matches the length it states, which empties the buffer. Serial arrivals are judged as a
 * whole, TCP ones byte by byte. The last tests let bytes or a timer tick come during a dialog.
 */
#include "LinkFixture.h"

#include "device/Frames.h"

namespace kasomir::test {
namespace {

class ReceiveTest : public LinkTest {
protected:
    void SetUp() override { link.ModelKase = 1; }
};

TEST_F(ReceiveTest, ReplyInTwoPiecesIsTakenAtTheSecondEvent)
{
    // Byte 8 gives N = 2, so the reply is 12 + 2 = 14 bytes; the first five end before that length
    // byte and must stay buffered.
    const QByteArray reply = hex("aa0111123456211f02ff00") + hex("aaaa0d");
    ASSERT_EQ(reply.size(), 14);
    com.arrive(reply.left(5));
    EXPECT_TRUE(replies.taken.isEmpty());
    EXPECT_EQ(rx(), reply.left(5));
    com.arrive(reply.mid(5));
    ASSERT_EQ(replies.taken.size(), 1);
    EXPECT_EQ(replies.taken[0].entry, "serial");
    EXPECT_EQ(replies.taken[0].frame, reply);
    EXPECT_EQ(link.rxCount, 0);
}

TEST_F(ReceiveTest, StrayLeadingByteDropsTheWholeArrival)
{
    const QByteArray reply = hex("aa0111123456211f02ff00aaaa0d");
    // 07 starts neither an AA nor a 5F frame, and the link does not search for the good reply
    // behind it. The buffer is zeroed, not just counted as empty.
    com.arrive(hex("07") + reply + hex("0d"));
    EXPECT_TRUE(replies.taken.isEmpty());
    EXPECT_EQ(link.rxCount, 0);
    EXPECT_TRUE(std::all_of(link.rxFrame.begin(), link.rxFrame.end(), [](quint8 b) { return b == 0; }));
}

TEST_F(ReceiveTest, OnlyAFrameOfExactlyItsLengthIsTaken)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        bool taken;
    };
    // A binary frame has 12 + N bytes with N in byte 8, a text frame 4 + N with N in byte 2. The
    // count must match exactly: two good frames arriving together make 24 bytes where 12 are due,
    // so neither is taken.
    const Case cases[] = {
        {"short", hex("aa0111123456211f00aa0d"), false}, // N = 0 wants 12 bytes
        {"binary N=0", hex("aa0111123456211f00ccdd0d"), true},
        {"wrong end byte", hex("aa0111123456211f00ccdd0e"), false},
        {"extra byte", hex("aa0111123456211f00ccdd0d0d"), false},
        {"two frames", hex("aa0111123456211f00ccdd0d") + hex("aa0111123456211f00ccdd0d"), false},
        {"text", hex("5f1000") + hex("0d"), true},
        {"text short", hex("5f8002012c"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        link.emptyRx();
        replies.taken.clear();
        com.arrive(c.bytes);
        EXPECT_EQ(replies.taken.size(), c.taken ? 1 : 0);
    }
}

TEST_F(ReceiveTest, AFullBufferIsDroppedBeforeTheNextByte)
{
    com.arrive(hex("aaff") + QByteArray(258, '\x01'));
    EXPECT_EQ(link.rxCount, 260);
    com.arrive(hex("5f"));
    EXPECT_EQ(link.rxCount, 1);
    EXPECT_EQ(link.rxFrame[0], 0x5F);
    EXPECT_EQ(link.rxFrame[1], 0);
    // Within one arrival too: the bytes after the 260th start the buffer anew.
    link.emptyRx();
    // 5f1000 states N = 0 but lacks its closing 0D, so these three bytes stay in the buffer to be
    // checked.
    com.arrive(hex("aaff") + QByteArray(258, '\x01') + hex("5f1000"));
    EXPECT_EQ(rx(), hex("5f1000"));
}

TEST_F(ReceiveTest, ModelThreeGenericAnswerToAResendOutsideASaleReadsAsSuccess)
{
    link.ModelKase = 3;
    struct Case {
        int retryCount;
        quint8 saleInProgress;
        quint8 command;
        quint8 byte9;
    };
    const Case cases[] = {
        {1, 0, 0x20, 0xFF}, // resent, outside a sale: success
        {0, 0, 0x20, 0x01}, // first answer: as the device said
        {2, 1, 0x20, 0x01}, // during a sale: as the device said
        {1, 0, 0x16, 0x01}, // another answer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.retryCount * 100 + c.saleInProgress * 10);
        replies.taken.clear();
        link.retryCount = c.retryCount;
        link.saleInProgress = c.saleInProgress;
        // Byte 7 is the command, set for each case, and byte 9 the result, sent as 01. Just the
        // first case must reach the handler with that 01 turned into FF.
        QByteArray frame = hex("aa021112345621000101aaaa0d");
        frame[7] = char(c.command);
        com.arrive(frame);
        ASSERT_EQ(replies.taken.size(), 1);
        EXPECT_EQ(quint8(replies.taken[0].frame[9]), c.byte9);
    }
}

TEST_F(ReceiveTest, EachModelReachesItsHandler)
{
    const QByteArray reply = hex("aa0111123456211f00ccdd0d");
    for (int model : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(model);
        link.ModelKase = model;
        replies.taken.clear();
        com.arrive(reply);
        ASSERT_EQ(replies.taken.size(), 1);
        EXPECT_EQ(replies.taken[0].entry, model == 4 ? "printer" : "serial");
    }
    EXPECT_EQ(link.replyYear(), 2025);
}

TEST_F(ReceiveTest, TcpBytesAreHandledOneAtATimeAndEachEndsTheWaitForTheCommand)
{
    link.ModelKase = 4;
    link.awaitingReply = 1;
    const QByteArray reply = hex("5f20020102") + hex("0d");
    tcp.arrive(reply.left(1));
    EXPECT_EQ(link.awaitingReply, 0);
    EXPECT_EQ(replies.calls, 1);
    link.awaitingReply = 1;
    tcp.arrive(reply.mid(1));
    // The handler is called for each byte: once for the first, then five times for the rest. Just
    // the sixth call finds a complete frame.
    EXPECT_EQ(replies.calls, 6);
    ASSERT_EQ(replies.taken.size(), 1);
    EXPECT_EQ(replies.taken[0].entry, "printer");
    EXPECT_EQ(replies.taken[0].frame, reply);
    EXPECT_EQ(link.awaitingReply, 0);
    // A stray byte on the TCP link is dropped at once.
    tcp.arrive(hex("33"));
    EXPECT_EQ(link.rxCount, 0);
}

// While a handler shows a dialog, bytes that arrive wait until it has returned.
TEST_F(ReceiveTest, BytesArrivingWhileAHandlerShowsADialogAreHandledAfterIt)
{
    const QByteArray first = hex("aa0111123456211f00ccdd0d");
    const QByteArray second = hex("aa0111123456231c00ccdd0d");
    bool shownOnce = false;
    replies.whileHandling = [&] {
        // The hook runs for the second reply too, and would then open a dialog that no script
        // entry answers.
        if (shownOnce)
            return;
        shownOnce = true;
        link.PrikaziDialog();
        EXPECT_EQ(replies.taken.size(), 1) << "the second reply must wait for the dialog";
        // Bytes that came during the dialog are held outside rxFrame, so the count is still 0.
        EXPECT_EQ(link.rxCount, 0);
    };
    service.expect("TDialog", [&](ModalModel&) {
        com.arrive(second.left(4));
        com.arrive(second.mid(4));
        dialogs.Dialog.Button1.click();
    });
    com.arrive(first);
    ASSERT_EQ(replies.taken.size(), 2);
    EXPECT_EQ(replies.taken[1].frame, second);
    EXPECT_EQ(replies.maxDepth, 1);
}

TEST_F(ReceiveTest, TimeOutTickDuringADialogOfTheLinkIsSkipped)
{
    link.awaitingReply = 1;
    link.TimerKasa.setEnabled(true);
    service.expect("TDialog", [&](ModalModel&) {
        // This tick is lost, not postponed: retryCount is still 0 once the dialog closes and needs
        // another 3000 ms to reach 1.
        clock.advance(3000);
        dialogs.Dialog.Button1.click();
    });
    link.PrikaziDialog();
    EXPECT_TRUE(com.written.isEmpty()) << "no resend while the dialog shows";
    EXPECT_EQ(link.retryCount, 0);
    clock.advance(3000);
    EXPECT_EQ(link.retryCount, 1);
}

} // namespace
} // namespace kasomir::test
