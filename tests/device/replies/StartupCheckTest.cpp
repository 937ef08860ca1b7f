// The start-up check of the cash registers (models 1 and 5) and the fiscal printer (model 4,
// on the serial port and on the TCP link), against the simulators.
#include "ReplyFixture.h"

#include "device/Frames.h"
#include "device/link/MemoryTransport.h"

namespace kasomir::test {

namespace {

struct Road {
    const char* name;
    int model;
    bool tcp;
};

const Road roads[] = {
    {"Lumar", 1, false},
    {"Zenro", 5, false},
    {"PrinterSerial", 4, false},
    {"PrinterTcp", 4, true},
};

void PrintTo(const Road& road, std::ostream* out) { *out << road.name; }

// GoogleTest accepts only letters, digits and underscores in a parameter name and requires the
// names to be unique, so both halves of the tuple go in: {PrinterTcp, true} gives
// PrinterTcpFromConfiguration.
std::string roadName(const ::testing::TestParamInfo<std::tuple<Road, bool>>& info)
{
    return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "FromConfiguration" : "AtStartUp");
}

const QString notFiscalised = QStringLiteral("Kasa nije fiskalizovana.Dalji rad je onemogucen!");
const QString noAnswer = QStringLiteral(
    "Doslo je do prekida u komunikaciji.Provera da li je kasa fiskalizovana nije uspela. Proverite kablove i da li je "
    "kasa u odgovarajucem rezimu rada!");

} // namespace

// Each road, run at start-up or by the configuration window's OK (the window is showing).
class StartupCheck : public ReplyTest, public ::testing::WithParamInterface<std::tuple<Road, bool>> {
protected:
    Road road() const { return std::get<0>(GetParam()); }
    bool fromConfiguration() const { return std::get<1>(GetParam()); }

    void start(SimOptions options = {}, int silentRequests = 0)
    {
        // The silence is set before PocetnaProvera runs, so that the first request already meets
        // it.
        connect(road().model, options, false, road().tcp).faults().silentRequests = silentRequests;
        windows.configurationShowing = fromConfiguration();
        PocetnaProvera();
    }

    // The failure as the user sees it: the message within the configuration window's OK, the
    // instructions window at start-up.
    void expectFailure(const QString& text)
    {
        // Call this before the clock reaches the failure: a window that appears with nothing
        // scripted for it fails the test.
        if (fromConfiguration())
            service.expect(QStringLiteral("TDialogMain"), ok());
        else
            service.expect(QStringLiteral("TUputstvo"), ok());
        expectedText = text;
    }

    // expectFailure must have run first, since it stores the text compared here. A failing ASSERT
    // leaves this helper only; the calling test carries on with its own checks.
    void checkFailureShown()
    {
        ASSERT_EQ(service.shown().size(), 1);
        if (fromConfiguration()) {
            EXPECT_EQ(service.last().title, "GRESKA");
            EXPECT_EQ(service.last().text, expectedText);
            EXPECT_EQ(service.beeps(), 1);
            EXPECT_TRUE(windows.configurationShowing);
        } else {
            EXPECT_EQ(service.last().window, "TUputstvo");
        }
        EXPECT_EQ(windows.configurationCloses, 0);
    }

    QString expectedText;
};

TEST_P(StartupCheck, FiscalisedDeviceEnablesKasaAndClosesTheConfigurationWindow)
{
    start();
    // Far beyond the 3000 ms time-out, so a request sent again after the answer would show up in
    // writes().
    clock.advance(20000);

    EXPECT_TRUE(service.shown().isEmpty());
    EXPECT_TRUE(windows.kasaEnabled);
    EXPECT_EQ(windows.start.deviceReady, 1);
    EXPECT_EQ(windows.start.startupCheck, 0);
    EXPECT_EQ(windows.configurationCloses, fromConfiguration() ? 1 : 0);
    EXPECT_FALSE(windows.configurationShowing);
    EXPECT_EQ(link.frameSequence, 0x23);
    EXPECT_EQ(link.rxCount, 0);
    EXPECT_FALSE(link.TimerKasa.enabled());
    EXPECT_EQ(link.awaitingReply, 0);
    ASSERT_EQ(writes().size(), 1); // answered once, never resent
    if (road().model == 4) {
        EXPECT_EQ(writes()[0], hex("5f20000d"));
    }
}

TEST_P(StartupCheck, DeviceThatIsNotFiscalisedLeavesKasaDisabled)
{
    expectFailure(notFiscalised);
    start(SimOptions{QStringLiteral("123456"), false, 20});
    clock.advance(20000);

    checkFailureShown();
    EXPECT_FALSE(windows.kasaEnabled);
    EXPECT_EQ(windows.start.deviceReady, 0);
    EXPECT_EQ(windows.start.startupCheck, 0);
    EXPECT_EQ(link.rxCount, 0);
    EXPECT_FALSE(link.TimerKasa.enabled());
    EXPECT_EQ(writes().size(), 1);
}

TEST_P(StartupCheck, SilentDeviceFailsTheCheckAtTheFirstTimeOut)
{
    start({}, 100);
    clock.advance(2999);
    EXPECT_TRUE(service.shown().isEmpty());

    // Scripted only now, 1 ms short of 3000: a window at 2999 ms or earlier would have had no
    // script and failed the test.
    expectFailure(noAnswer);
    clock.advance(1);
    checkFailureShown();
    EXPECT_EQ(windows.start.startupCheck, 0);

    clock.advance(20000);
    EXPECT_EQ(service.shown().size(), 1);
    EXPECT_FALSE(windows.kasaEnabled);
    EXPECT_EQ(windows.start.deviceReady, 0);
}

INSTANTIATE_TEST_SUITE_P(Models, StartupCheck, ::testing::Combine(::testing::ValuesIn(roads), ::testing::Bool()),
                         roadName);

// Answers the simulators do not give, handed to the handlers directly.
class StartupAnswerBytes : public ReplyTest {
protected:
    // No simulator here: the link reads from com, and startupCheck is set by hand as if a check
    // were waiting for its answer.
    StartupAnswerBytes()
    {
        link.attachComPort(&com);
        windows.start.startupCheck = 1;
    }

    // A 0x7F answer whose fiscal identity (bytes 20-37) is 0xFF but for the byte at index.
    QByteArray fiscalMemory(int index) const
    {
        // data starts at byte 9 of the answer, so its positions 11 to 28 are bytes 20 to 37. Index
        // 20 clears data[11] and index 37 clears data[28], the last byte. With index 0 nothing is
        // cleared, as 0 - 9 would fall outside the array.
        QByteArray data(29, '\0');
        data.replace(11, 18, QByteArray(18, char(0xFF)));
        if (index >= 9)
            data[index - 9] = 0x00;
        return binaryFrame(frameAddress(1), QStringLiteral("123456"), 0x21, 0x7F, data);
    }

    MemoryTransport com{clock};
};

TEST_F(StartupAnswerBytes, FiscalIdentityOfTheCashRegister)
{
    // One byte other than 0xFF at either end of the identity is enough to count as fiscalised.
    // Byte 19, just before it, is zero in all four answers and must not count.
    const struct {
        int clearedByte; // the one byte of the answer that is not 0xFF (0: none)
        bool fiscalised;
    } cases[] = {{0, false}, {19, false}, {20, true}, {37, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clearedByte);
        link.ModelKase = 1;
        windows.kasaEnabled = false;
        windows.start.deviceReady = 0;
        if (!c.fiscalised)
            service.expect(QStringLiteral("TUputstvo"), ok());
        com.arrive(fiscalMemory(c.clearedByte));

        EXPECT_EQ(windows.kasaEnabled, c.fiscalised);
        EXPECT_EQ(windows.start.deviceReady, c.fiscalised ? 1 : 0);
        EXPECT_EQ(windows.start.startupCheck, 0);
        EXPECT_EQ(link.rxCount, 0);
        // Checked inside the loop, so that a window that was expected but not shown is reported
        // under its own case.
        service.verify();
    }
}

TEST_F(StartupAnswerBytes, PrinterIsFiscalisedOnlyBy0xCC)
{
    // 0xCB is one below the accepted value: being nonzero or close to it is not enough.
    for (const quint8 byte79 : {quint8(0xCB), quint8(0xCC)}) {
        SCOPED_TRACE(int(byte79));
        link.ModelKase = 4;
        windows.kasaEnabled = false;
        QByteArray data(80, '\0');
        data[76] = char(byte79);
        if (byte79 != 0xCC)
            service.expect(QStringLiteral("TUputstvo"), ok());
        com.arrive(textFrame(0x20, data));

        EXPECT_EQ(windows.kasaEnabled, byte79 == 0xCC);
        EXPECT_EQ(link.rxCount, 0);
        service.verify();
    }
}

TEST_F(StartupAnswerBytes, CompleteFrameOfAnotherCodeStaysInTheBuffer)
{
    link.ModelKase = 1;
    // No request went out in this test, so the timer is started by hand; otherwise it could not be
    // seen that the frame leaves it running.
    link.TimerKasa.setEnabled(true);
    const QByteArray other = binaryFrame(frameAddress(1), QStringLiteral("123456"), 0x21, 0x55, hex("00"));
    com.arrive(other);

    // The frame carries code 0x55 instead of the 0x7F of fiscalMemory. It is kept byte for byte
    // and the check goes on waiting: the timer runs and startupCheck stays 1.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(link.rxFrame.data()), link.rxCount), other);
    EXPECT_TRUE(link.TimerKasa.enabled());
    EXPECT_EQ(link.frameSequence, 0x21);
    EXPECT_EQ(windows.start.startupCheck, 1);
}

} // namespace kasomir::test
