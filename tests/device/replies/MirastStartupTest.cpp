// The Mirast device (codes 2 and 3): the start-up check in the binary and the text protocol,
// and the log-on with its protocol probe when the main menu opens, against the simulator.
#include "ReplyFixture.h"

#include "device/link/MemoryTransport.h"

namespace kasomir::test {

namespace {

// Text-protocol frames start with 0x5F, carry the length of their data in the third byte and end
// with 0x0D. The tests compare whole frames with what was written, so a change to one byte here
// shows up as a failure in each text road.
const QByteArray enterProgramming = hex("5f000202110d");
const QByteArray statusRequest = hex("5f20000d");
const QByteArray leaveProgramming = hex("5f10000d");

SimOptions notFiscalised() { return SimOptions{QStringLiteral("123456"), false, 20}; }

} // namespace

// The parameter says who runs the check: true for the configuration window, false for program
// start. The requests on the wire are the same either way; what differs is the dialog shown on
// some failures and whether the configuration window is closed at the end.
class MirastStartup : public ReplyTest, public ::testing::WithParamInterface<bool> {
protected:
    bool fromConfiguration() const { return GetParam(); }

    // Starts from code 2 in each case, so a later code 3 can only come from the device's answers.
    // The log-on is already written when this returns; answers and time-outs follow only as the
    // test advances the clock.
    void start(SimOptions options = {}, bool textFirmware = false)
    {
        connect(2, options, textFirmware);
        windows.configurationShowing = fromConfiguration();
        PocetnaProvera();
    }
};

TEST_P(MirastStartup, BinaryRoadTurnsTheCodeTo3)
{
    start();
    clock.advance(20000);

    ASSERT_EQ(writes().size(), 2);
    EXPECT_EQ(command(writes()[0]), 0x01); // log-on
    EXPECT_EQ(command(writes()[1]), 0x18); // fiscal-memory read
    EXPECT_EQ(quint8(writes()[1][6]), 0x23); // sent after the log-on's answer moved the sequence on
    EXPECT_TRUE(service.shown().isEmpty());
    EXPECT_EQ(link.ModelKase, 3);
    // Each binary answer moves the sequence on by 2: 0x21 at the log-on, 0x23 at the fiscal-memory
    // read, 0x25 after its answer.
    EXPECT_EQ(link.frameSequence, 0x25);
    // The phase of the last request stays behind on this road, whereas the text road ends with an
    // empty one. Code3LogOnEmptiesThePhase starts from this leftover.
    EXPECT_EQ(windows.start.linkPhase, "CITANJEFM");
    EXPECT_EQ(windows.start.deviceReady, 1);
    EXPECT_EQ(windows.start.startupCheck, 0);
    EXPECT_TRUE(windows.kasaEnabled);
    EXPECT_EQ(windows.configurationCloses, fromConfiguration() ? 1 : 0);
    EXPECT_EQ(link.stepIndex, 1);
    EXPECT_EQ(link.rxCount, 0);
    EXPECT_FALSE(link.TimerKasa.enabled());
}

TEST_P(MirastStartup, RefusedLogOnEndsTheCheck)
{
    // The expected dialog has to be registered before the clock runs, because it opens while the
    // refused answer is being handled.
    if (fromConfiguration())
        service.expect(QStringLiteral("TDialogMain"), ok());
    else
        service.expect(QStringLiteral("TUputstvo"), ok());
    start(notFiscalised());
    clock.advance(20000);

    ASSERT_EQ(service.shown().size(), 1);
    if (fromConfiguration()) {
        EXPECT_EQ(service.last().title, "GRESKA");
        EXPECT_EQ(service.last().text, "Provera da li je kasa fiskalizovana nije uspela. Prebacite kasu u SETUP rezim "
                                       "i startujte program ponovo!");
        EXPECT_EQ(service.beeps(), 1);
    }
    EXPECT_EQ(writes().size(), 1); // no fiscal-memory read, no time-out afterwards
    EXPECT_FALSE(link.TimerKasa.enabled());
    // A refused log-on leaves the check unfinished: the flag and the phase stay as they were when
    // the log-on was sent, and the code stays 2 because nothing confirmed the binary protocol.
    EXPECT_EQ(windows.start.startupCheck, 1);
    EXPECT_EQ(windows.start.linkPhase, "PRIJAVASTART");
    EXPECT_EQ(windows.start.deviceReady, 0);
    EXPECT_FALSE(windows.kasaEnabled);
    EXPECT_EQ(windows.configurationCloses, 0);
    EXPECT_EQ(link.ModelKase, 2);
    EXPECT_EQ(link.rxCount, 0);
}

TEST_P(MirastStartup, TextRoadAfterTheUnansweredLogOnKeepsCode2)
{
    start({}, true);
    // The text firmware leaves the binary log-on unanswered, and the time-out comes at exactly
    // 3000 ms. One millisecond earlier the log-on must still be the only write.
    clock.advance(2999);
    EXPECT_EQ(writes().size(), 1);
    clock.advance(1);
    ASSERT_EQ(writes().size(), 2);
    EXPECT_EQ(writes()[1], enterProgramming);
    clock.advance(20000);

    EXPECT_EQ(writes().mid(1), (QList<QByteArray>{enterProgramming, statusRequest, leaveProgramming}));
    EXPECT_TRUE(service.shown().isEmpty());
    EXPECT_EQ(link.ModelKase, 2);
    EXPECT_EQ(link.frameSequence, 0x21); // text replies leave it
    EXPECT_EQ(windows.start.linkPhase, "");
    EXPECT_EQ(windows.start.deviceReady, 1);
    EXPECT_EQ(windows.start.startupCheck, 0);
    EXPECT_TRUE(windows.kasaEnabled);
    EXPECT_EQ(windows.configurationCloses, fromConfiguration() ? 1 : 0);
    // The mirror is emptied when the device enters programming mode; the test with the daily
    // report due gets 0 here.
    EXPECT_EQ(windows.mirrorEmptied, 1);
    EXPECT_EQ(link.programmingMode, 0);
    EXPECT_EQ(link.rxCount, 0);
    EXPECT_FALSE(link.TimerKasa.enabled());
}

TEST_P(MirastStartup, TextRoadWithTheDailyReportDueStillReadsTheStatus)
{
    // The flag must be set on the simulated device before the check begins, which is why this test
    // connects by itself instead of calling start().
    connect(2, {}, true).state().dailyReportDue = true;
    windows.configurationShowing = fromConfiguration();
    PocetnaProvera();
    clock.advance(20000);

    // The refusal to enter programming mode does not cut the sequence short: the status is still
    // read and the leave request still sent, and the check succeeds.
    EXPECT_EQ(writes().mid(1), (QList<QByteArray>{enterProgramming, statusRequest, leaveProgramming}));
    EXPECT_TRUE(service.shown().isEmpty());
    EXPECT_TRUE(windows.kasaEnabled);
    EXPECT_EQ(windows.start.startupCheck, 0);
    EXPECT_EQ(windows.mirrorEmptied, 0); // programming mode was refused
    EXPECT_EQ(link.programmingMode, 0);
}

TEST_P(MirastStartup, TextRoadOfADeviceNotFiscalisedWarnsOnceItLeftProgrammingMode)
{
    start(notFiscalised(), true);
    // Log-on at 0, enter at 3000, status at 3020, leave at 3040, its answer at 3060.
    clock.advance(3050);
    // At 3050 the leave request is out but its answer is still 10 ms away, so all three text
    // requests are written and no message may have appeared yet.
    EXPECT_EQ(writes().mid(1), (QList<QByteArray>{enterProgramming, statusRequest, leaveProgramming}));
    EXPECT_TRUE(service.shown().isEmpty());

    // The message comes whether or not the configuration window runs the check.
    service.expect(QStringLiteral("TDialogMain"), ok());
    clock.advance(20000);
    ASSERT_EQ(service.shown().size(), 1);
    EXPECT_EQ(service.last().title, "GRESKA");
    EXPECT_EQ(service.last().text, "Kasa nije fiskalizovana.Dalji rad je onemogucen!");
    EXPECT_EQ(service.beeps(), 1);
    // Unlike after a refused log-on, the check counts as over here, but the device is not ready
    // and the program stays locked.
    EXPECT_EQ(windows.start.startupCheck, 0);
    EXPECT_EQ(windows.start.deviceReady, 0);
    EXPECT_FALSE(windows.kasaEnabled);
    EXPECT_EQ(windows.configurationCloses, 0);
    EXPECT_EQ(link.programmingMode, 0);
}

TEST_P(MirastStartup, SilentDeviceFailsAfterTheTextFallBack)
{
    // 100 is far more than the two requests this road sends, so none of them is answered.
    connect(2, {}, true).faults().silentRequests = 100;
    windows.configurationShowing = fromConfiguration();
    PocetnaProvera();
    // Two time-outs of 3000 ms follow each other, the log-on's and then that of the
    // enter-programming request, so the failure is reported at 6000 and not a millisecond before.
    clock.advance(5999);
    EXPECT_EQ(writes().size(), 2);
    EXPECT_TRUE(service.shown().isEmpty());

    service.expect(fromConfiguration() ? QStringLiteral("TDialogMain") : QStringLiteral("TUputstvo"), ok());
    clock.advance(1);
    ASSERT_EQ(service.shown().size(), 1);
    if (fromConfiguration()) {
        EXPECT_EQ(service.last().text, "Doslo je do prekida u komunikaciji.Provera da li je kasa fiskalizovana nije "
                                       "uspela. Proverite kablove i da li je kasa u odgovarajucem rezimu rada!");
    }
    // Much more time passes to show that the failure is final: no request is repeated and no
    // second message comes.
    clock.advance(20000);
    EXPECT_EQ(service.shown().size(), 1);
    EXPECT_EQ(writes().size(), 2);
    EXPECT_EQ(windows.start.startupCheck, 1);
    EXPECT_FALSE(windows.kasaEnabled);
}

INSTANTIATE_TEST_SUITE_P(Mirast, MirastStartup, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "FromConfiguration" : "AtStartUp"; });

// The log-on sent when the main menu opens, and the binary article read that follows it on
// code 2 to tell which protocol the device programs in.
class MirastMainMenu : public ReplyTest {
protected:
    // The device as start-up left it.
    void startUp(bool textFirmware)
    {
        connect(2, {}, textFirmware);
        PocetnaProvera();
        clock.advance(20000);
        ASSERT_TRUE(windows.kasaEnabled);
        // Drops the start-up traffic, so that writes()[0] is the main menu's log-on.
        port->writes.clear();
    }
};

TEST_F(MirastMainMenu, ProbeAnsweredInBinaryTurnsCode2Into3)
{
    // The settings say 2 and the device has not been asked yet.
    connect(2);
    mainMenuShown();
    clock.advance(20000);

    ASSERT_EQ(writes().size(), 2);
    EXPECT_EQ(command(writes()[0]), 0x01);
    EXPECT_EQ(command(writes()[1]), 0x14); // article read
    // The article number is little-endian, 01 00 being 1. The sequence is 0x23 because the
    // log-on's answer has moved it on from 0x21.
    EXPECT_EQ(writes()[1].mid(6, 5), hex("2314020100")); // sequence, command, N, article 1
    EXPECT_TRUE(service.shown().isEmpty());
    EXPECT_EQ(link.ModelKase, 3);
    EXPECT_EQ(windows.start.linkPhase, "");
    EXPECT_EQ(link.awaitingReply, 0);
    EXPECT_EQ(link.frameSequence, 0x25);
    EXPECT_EQ(link.rxCount, 0);
    EXPECT_FALSE(link.TimerKasa.enabled());
}

TEST_F(MirastMainMenu, ProbeRefusedKeepsCode2)
{
    startUp(true);
    mainMenuShown();
    clock.advance(20000);

    ASSERT_EQ(writes().size(), 2);
    EXPECT_EQ(command(writes()[1]), 0x14);
    // No message tells this case from an unanswered probe, which reports a break in communication.
    EXPECT_TRUE(service.shown().isEmpty());
    EXPECT_EQ(link.ModelKase, 2);
    EXPECT_EQ(windows.start.linkPhase, "");
    EXPECT_EQ(link.awaitingReply, 0);
    EXPECT_FALSE(link.TimerKasa.enabled());
}

TEST_F(MirastMainMenu, Code3LogOnEmptiesThePhase)
{
    startUp(false);
    ASSERT_EQ(link.ModelKase, 3);
    mainMenuShown();
    clock.advance(20000);

    ASSERT_EQ(writes().size(), 1); // no probe: the device is known to be binary
    EXPECT_TRUE(service.shown().isEmpty());
    EXPECT_EQ(link.ModelKase, 3);
    // The binary start-up left CITANJEFM here, so the empty phase is the work of the main menu's
    // log-on.
    EXPECT_EQ(windows.start.linkPhase, "");
    EXPECT_EQ(link.rxCount, 0);
    EXPECT_FALSE(link.TimerKasa.enabled());
}

TEST_F(MirastMainMenu, UnansweredProbeReportsTheBreak)
{
    connect(2);
    mainMenuShown();
    clock.advance(19);
    // Set only at 19 ms because the fault uses up the next request: set before the menu opened, it
    // would silence the log-on instead of the probe.
    device->faults().silentRequests = 1; // the probe, sent when the log-on is answered at 20
    clock.advance(1);
    ASSERT_EQ(writes().size(), 2);
    EXPECT_EQ(windows.start.linkPhase, "CITANJEART");

    service.expect(QStringLiteral("TDialog"), ok());
    // The probe went out at 20 ms, and its time-out of 3000 ms ends exactly here.
    clock.advance(3000);
    ASSERT_EQ(service.shown().size(), 1);
    EXPECT_EQ(service.last().title, "Greska");
    EXPECT_EQ(service.last().text, "Doslo je do prekida u komunikaciji!");
    EXPECT_EQ(windows.start.linkPhase, "");
    EXPECT_EQ(link.ModelKase, 2);
}

// Frames the simulator does not send, given to the handlers directly.
class MirastScripted : public ReplyTest {
protected:
    MirastScripted() { link.attachComPort(&com); }

    void arrive(const QByteArray& bytes) { com.arrive(bytes); }
    // Copies only the first rxCount bytes, the part of the receive buffer that is still
    // unconsumed.
    QByteArray held() const { return QByteArray(reinterpret_cast<const char*>(link.rxFrame.data()), link.rxCount); }

    MemoryTransport com{clock};
};

TEST_F(MirastScripted, LeaveAnswerIsTakenByItsFirstFourBytes)
{
    link.ModelKase = 2;
    // These flags are set by hand to stand for the earlier steps of the check, since this test
    // sends no requests. A check of a device that is not fiscalised ends with deviceReady at 0 and
    // a message instead.
    windows.start.startupCheck = 1;
    windows.start.deviceReady = 1;
    link.programmingMode = 1;
    // The fifth byte lies beyond the complete answer 5f10000d. It must not keep the answer from
    // being taken, and the buffer has to end up empty all the same.
    arrive(hex("5f10000d00"));

    EXPECT_EQ(windows.start.startupCheck, 0);
    EXPECT_EQ(link.programmingMode, 0);
    EXPECT_EQ(link.rxCount, 0);
}

TEST_F(MirastScripted, StatusAnswerIsTakenOnlyWhenComplete)
{
    link.ModelKase = 2;
    windows.start.startupCheck = 1;
    // The length byte 0x50 announces 80 data bytes, so the whole frame has 3 + 80 + 1 = 84 bytes.
    QByteArray status = hex("5f2050") + QByteArray(80, '\0') + hex("0d");
    status[79] = char(0xCC);
    // With 60 of the 84 bytes in, nothing may be sent. The remaining 24 complete the frame, and
    // only then does the leave request go out.
    arrive(status.left(60));
    EXPECT_TRUE(com.written.isEmpty());
    arrive(status.mid(60));

    EXPECT_TRUE(windows.kasaEnabled);
    ASSERT_EQ(com.written.size(), 1);
    EXPECT_EQ(com.written[0].bytes, leaveProgramming);
}

TEST_F(MirastScripted, RepliesNotAwaitedChangeNothingButTheBuffer)
{
    struct Case {
        const char* name;
        int model;
        QByteArray frame;
        bool taken;   // the buffer is emptied
        int sequence; // frameSequence moves by this
    };
    const Case cases[] = {
        // A binary article read outside the probe.
        {"binary 0x16 on code 2", 2, hex("aa021100000021160000000d"), true, 2},
        // Code 3 takes a status answer only during the start-up check.
        {"text 0x20 on code 3", 3, hex("5f20000d"), false, 0},
        // Outside the check code 3 only empties the buffer of a leave answer.
        {"text 0x10 on code 3", 3, hex("5f10000d"), true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one link, so each sets its state anew. The buffer matters most: the
        // second case leaves its frame there, and without emptying it the third frame would be
        // appended to that one.
        link.ModelKase = c.model;
        link.frameSequence = 0x21;
        link.emptyRx();
        arrive(c.frame);

        EXPECT_EQ(link.ModelKase, c.model);
        EXPECT_EQ(held(), c.taken ? QByteArray() : c.frame);
        EXPECT_EQ(link.frameSequence, 0x21 + c.sequence);
        EXPECT_EQ(windows.start.linkPhase, "");
        EXPECT_TRUE(com.written.isEmpty());
    }
}

} // namespace kasomir::test
