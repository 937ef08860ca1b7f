// The real kasomir-sim executable on a pseudo-terminal and on loopback TCP. These tests wait on
// real time, each wait bounded by a generous deadline and ended as soon as the bytes are there.

#include "tests/support/ReadBytes.h"
#include "tests/support/Deadlines.h"

#include "device/Frames.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

using kasomir::test::readBytes;

namespace {

// The upper limit for each wait on the process; a passing test rarely comes near it.
constexpr int kDeadlineMs = kasomir::test::kEventDeadlineMs;

// Starts kasomir-sim and returns the line it prints once it serves.
QString startSim(QProcess& process, const QStringList& arguments)
{
    process.start(QStringLiteral(KASOMIR_SIM_BINARY), arguments);
    if (!process.waitForStarted(kDeadlineMs) || !process.waitForReadyRead(kDeadlineMs))
        return {};
    return QString::fromLocal8Bit(process.readLine()).trimmed();
}

// terminate sends SIGTERM. A process killed by that signal would count as crashed, so a normal
// exit with code 0 shows that the simulator caught it and shut down by itself, which the checks
// for removed links depend on.
void stop(QProcess& process)
{
    process.terminate();
    EXPECT_TRUE(process.waitForFinished(kDeadlineMs));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
}

// A pseudo-terminal's link opened in raw mode.
int openRaw(const QString& path)
{
    // O_NOCTTY keeps the pseudo-terminal from becoming the test's controlling terminal. A failed
    // open gives -1, which passes through the calls below and is caught by the caller.
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    // Raw mode matters for binary frames: a terminal's usual settings can turn the closing 0D into
    // 0A, echo input back and hold bytes until a line is complete.
    termios raw{};
    ::tcgetattr(fd, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(fd, TCSANOW, &raw);
    return fd;
}

} // namespace

TEST(KasomirSim, ServesModelOneOnAPseudoTerminal)
{
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("ttyKASA"));
    QProcess sim;
    const QString ready = startSim(sim, {"--model", "1", "--pty", link, "--factory", "123450"});
    ASSERT_TRUE(ready.startsWith(QStringLiteral("model 1 on"))) << ready.toStdString();
    ASSERT_TRUE(QFileInfo(link).isSymLink());

    const int fd = openRaw(link);
    ASSERT_GE(fd, 0);
    // A finished frame for model 1 with sequence 05, command 7F and two zero data bytes, its check
    // bytes already included. The factory number in it must match the one on the command line.
    const QByteArray request = QByteArray::fromHex("AA0111123450057F020000D8B40D");
    ASSERT_EQ(::write(fd, request.constData(), size_t(request.size())), request.size());
    // Nine bytes of head, 0x1D or 29 of data, two check bytes and the end make 41.
    const QByteArray answer = readBytes(fd, 41);
    ::close(fd);
    ASSERT_EQ(answer.size(), 41);
    EXPECT_EQ(answer.left(9).toHex(), QByteArray("aa0111123450057f1d"));
    EXPECT_EQ(answer.at(40), '\r');

    stop(sim);
    // exists follows a link and is false for one whose target is gone, so a leftover dangling link
    // is only found by isSymLink.
    EXPECT_FALSE(QFileInfo::exists(link) || QFileInfo(link).isSymLink()) << "the link goes with the simulator";
}

// The card terminal and the scanner on pseudo-terminals of their own, driven through the
// control pipe; a command the simulator cannot run is reported and sends nothing.
TEST(KasomirSim, ServesTheCardTerminalAndTheScannerWithCommandsFromItsPipe)
{
    QTemporaryDir dir;
    const QString terminal = dir.filePath(QStringLiteral("ttyTERMINAL"));
    const QString scanner = dir.filePath(QStringLiteral("ttySKENER"));
    const QString control = dir.filePath(QStringLiteral("sim.ctl"));
    QProcess sim;
    sim.start(QStringLiteral(KASOMIR_SIM_BINARY), {"--model", "1", "--pty", dir.filePath(QStringLiteral("ttyKASA")),
                                                    "--terminal", terminal, "--scanner", scanner, "--control", control});
    QByteArray out;
    // Several lines are printed here, so output is collected until the one about the commands
    // appears. A timeout or an early exit ends the loop too, and the check below then shows what
    // was printed.
    while (!out.contains("commands from") && sim.waitForReadyRead(kDeadlineMs))
        out += sim.readAllStandardOutput();
    ASSERT_TRUE(out.contains("card terminal on") && out.contains("scanner on")) << out.toStdString();

    // Both ends are put in raw mode before any command is sent, so the terminal settings cannot
    // alter the bytes that follow.
    const int scanFd = openRaw(scanner);
    const int terminalFd = openRaw(terminal);
    ASSERT_GE(scanFd, 0);
    ASSERT_GE(terminalFd, 0);
    // Opening a pipe for writing blocks until someone has it open for reading, hence the wait for
    // the simulator's message first.
    const int pipe = ::open(control.toLocal8Bit().constData(), O_WRONLY);
    ASSERT_GE(pipe, 0);
    // Two commands that must fail come first, each ahead of a valid one, so the scan and the card
    // request also prove that an error does not stop the reading of the pipe.
    const QByteArray commands("bogus\ncard 12\nscan 8601234567899\ncard\n");
    ASSERT_EQ(::write(pipe, commands.constData(), size_t(commands.size())), commands.size());
    ::close(pipe);

    // Thirteen digits and the closing carriage return.
    EXPECT_EQ(readBytes(scanFd, 14), QByteArray("8601234567899\r"));
    const QByteArray request = readBytes(terminalFd, 13);
    EXPECT_EQ(request.mid(10, 1), QByteArray("I")) << request.toHex(' ').toStdString();
    ::close(scanFd);
    ::close(terminalFd);

    stop(sim);
    // Read only after the process has ended, when everything it wrote has arrived.
    const QString errors = QString::fromLocal8Bit(sim.readAllStandardError());
    EXPECT_TRUE(errors.contains(QStringLiteral("unknown command \"bogus\""))) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("3 digits"))) << errors.toStdString();
    for (const QString& path : {terminal, scanner, control})
        EXPECT_FALSE(QFileInfo::exists(path) || QFileInfo(path).isSymLink()) << path.toStdString();
}

// The answers' sequence byte as the command line sets it, and as its control pipe changes it.
TEST(KasomirSim, ReplySequenceFromTheCommandLineAndThePipe)
{
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("ttyKASA"));
    const QString control = dir.filePath(QStringLiteral("sim.ctl"));
    QProcess sim;
    sim.start(QStringLiteral(KASOMIR_SIM_BINARY), {"--model", "1", "--pty", link, "--factory", "123450",
                                                    "--reply-sequence", "zero", "--control", control});
    QByteArray out;
    while (!out.contains("commands from") && sim.waitForReadyRead(kDeadlineMs))
        out += sim.readAllStandardOutput();
    ASSERT_TRUE(out.contains("commands from")) << out.toStdString();
    const int fd = openRaw(link);
    ASSERT_GE(fd, 0);
    // The fiscal-memory read under a sequence byte; the answer's sequence byte.
    const auto answered = [fd](quint8 sequence) {
        const QByteArray request = kasomir::binaryFrame(kasomir::frameAddress(1), u"123450", sequence, 0x7F,
                                                        QByteArray(2, '\0'));
        if (::write(fd, request.constData(), size_t(request.size())) != request.size())
            return -1;
        const QByteArray answer = readBytes(fd, 41);
        return answer.size() == 41 ? int(quint8(answer.at(6))) : -1;
    };
    // The request carries 5, so a 0 can only come from the command-line setting.
    EXPECT_EQ(answered(5), 0);

    const int pipe = ::open(control.toLocal8Bit().constData(), O_WRONLY);
    ASSERT_GE(pipe, 0);
    // The first word is not a known setting and must be reported; the second command must still
    // take effect.
    const QByteArray commands("reply-sequence mine\nreply-sequence echo\n");
    ASSERT_EQ(::write(pipe, commands.constData(), size_t(commands.size())), commands.size());
    ::close(pipe);
    // The pipe is read on the simulator's own time: ask until the answer echoes the request.
    QElapsedTimer waited;
    waited.start();
    quint8 sequence = 7;
    // Each try uses a new number. Starting at 7 and adding 2 keeps it odd even when the byte wraps
    // from 255 to 1, so it never becomes 0 and an answer under the old setting cannot pass for an
    // echo.
    while (answered(sequence) != sequence && waited.elapsed() < kDeadlineMs)
        sequence = quint8(sequence + 2);
    EXPECT_LT(waited.elapsed(), kDeadlineMs) << "the answers never echoed the request's sequence byte";
    ::close(fd);

    stop(sim);
    const QString errors = QString::fromLocal8Bit(sim.readAllStandardError());
    EXPECT_TRUE(errors.contains(QStringLiteral("reply-sequence takes echo, zero or own"))) << errors.toStdString();
}

TEST(KasomirSim, ServesModelFourInfoOnLoopbackTcp)
{
    QProcess sim;
    // Port 0 lets the system choose a free port, so parallel runs do not collide; the number is
    // then read from the end of the ready line.
    const QString ready = startSim(sim, {"--model", "4", "--tcp", "0"});
    const QRegularExpressionMatch port = QRegularExpression(QStringLiteral("127\\.0\\.0\\.1:(\\d+)$")).match(ready);
    ASSERT_TRUE(port.hasMatch()) << ready.toStdString();

    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(port.captured(1).toInt()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const QByteArray info = QByteArray::fromHex("5F20000D");
    ASSERT_EQ(::send(fd, info.constData(), size_t(info.size()), 0), info.size());
    const QByteArray answer = readBytes(fd, 84);
    ::close(fd);
    ASSERT_EQ(answer.size(), 84);
    EXPECT_EQ(answer.left(3).toHex(), QByteArray("5f2050"));
    // No factory number or fiscal state was given, so this checks that the simulator reports
    // itself fiscalised by default.
    EXPECT_EQ(quint8(answer.at(79)), 0xCC);

    stop(sim);
}
