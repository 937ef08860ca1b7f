// The device link on its real transports against the real kasomir-sim executable: a serial
// port behind a COM number that points at the simulator's pseudo-terminal, and the printer's
// TCP link on loopback. Every wait is on real time, bounded by a generous deadline and ended
// as soon as the reply is there.

#include "core/RealScheduler.h"
#include "core/SilentAbort.h"
#include "device/link/SerialTransport.h"
#include "device/link/TForm1.h"
#include "device/link/TcpTransport.h"
#include "dialogs/Dialogs.h"
#include "tests/support/LinkFakes.h"
#include "tests/support/Deadlines.h"
#include "tests/support/ScriptedDialogService.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace kasomir::test {
namespace {

constexpr int kDeadlineMs = kEventDeadlineMs;

class LinkSimEndToEnd : public ::testing::Test {
protected:
    LinkSimEndToEnd()
    {
        linkPtr = &link;
        link.windows = windows.all();
        link.replies = &replies;
        link.FabrickiBroj = QStringLiteral("123456");
        link.frameSequence = 0x21;
    }
    ~LinkSimEndToEnd() override
    {
        if (sim.state() != QProcess::NotRunning) {
            sim.terminate();
            EXPECT_TRUE(sim.waitForFinished(kDeadlineMs));
            EXPECT_EQ(sim.exitCode(), 0);
        }
    }

    // Starts kasomir-sim and returns the line it prints once it serves.
    QString startSim(const QStringList& arguments)
    {
        sim.start(QStringLiteral(KASOMIR_SIM_BINARY), arguments);
        if (!sim.waitForStarted(kDeadlineMs) || !QTest::qWaitFor([&] { return sim.canReadLine(); }, kDeadlineMs))
            return QString::fromLocal8Bit(sim.readAllStandardError());
        return QString::fromLocal8Bit(sim.readLine()).trimmed();
    }

    // Waits on the event loop until the reply handlers have taken a reply.
    bool replyTaken() { return QTest::qWaitFor([&] { return !replies.taken.isEmpty(); }, kDeadlineMs); }

    RealScheduler clock;
    ScriptedDialogService service;
    TForm1* linkPtr = nullptr;
    Dialogs dialogs{service, [this] { return linkPtr ? linkPtr->ModelKase : 0; }};
    TForm1 link{clock, dialogs};
    FakeWindows windows;
    FakeReplies replies{link};
    QProcess sim;
};

TEST_F(LinkSimEndToEnd, ModelOneFiscalMemoryReadOnTheSerialPortBehindACom)
{
    QTemporaryDir dir;
    const QString pty = dir.filePath(QStringLiteral("ttyKASA"));
    const QString ready = startSim({"--model", "1", "--pty", pty});
    ASSERT_TRUE(ready.startsWith(QStringLiteral("model 1 on"))) << ready.toStdString();

    LinkSettings settings;
    settings.comPaths.insert(1, pty);
    SerialTransport port;
    port.open(1, settings);
    link.ModelKase = 1;
    link.attachComPort(&port);

    ASSERT_TRUE(runEvent([&] { link.CitanjeFM(); }));
    ASSERT_TRUE(replyTaken());
    ASSERT_EQ(replies.taken.size(), 1);
    const QByteArray reply = replies.taken[0].frame;
    EXPECT_EQ(replies.taken[0].entry, "serial");
    ASSERT_EQ(reply.size(), 41) << "29 data bytes in the envelope";
    EXPECT_EQ(reply.left(9).toHex(), QByteArray("aa0111123456217f1d"));
    EXPECT_NE(reply.mid(20, 18), QByteArray(18, char(0xFF))) << "a fiscalised device";
    EXPECT_EQ(reply.back(), '\r');
    EXPECT_FALSE(link.TimerKasa.enabled());
    port.close();
}

TEST_F(LinkSimEndToEnd, PrinterInfoOnLoopbackTcpThroughTheReaderThread)
{
    const QString ready = startSim({"--model", "4", "--tcp", "0"});
    const QRegularExpressionMatch port = QRegularExpression(QStringLiteral("127\\.0\\.0\\.1:(\\d+)$")).match(ready);
    ASSERT_TRUE(port.hasMatch()) << ready.toStdString();

    TcpTransport client;
    link.ModelKase = 4;
    link.konekcija = 1;
    link.attachClient(&client);
    client.connectTo(QStringLiteral("127.0.0.1"), quint16(port.captured(1).toInt()));
    ASSERT_TRUE(client.readerRunning());

    ASSERT_TRUE(runEvent([&] { link.Info(); }));
    ASSERT_TRUE(replyTaken());
    ASSERT_EQ(replies.taken.size(), 1);
    const QByteArray reply = replies.taken[0].frame;
    EXPECT_EQ(replies.taken[0].entry, "printer");
    ASSERT_EQ(reply.size(), 84);
    EXPECT_EQ(reply.left(3).toHex(), QByteArray("5f2050"));
    EXPECT_EQ(quint8(reply.at(79)), 0xCC);
    EXPECT_TRUE(replies.onGuiThread) << "the reader hands its bytes to the GUI thread";
    client.disconnect();
}

} // namespace
} // namespace kasomir::test
