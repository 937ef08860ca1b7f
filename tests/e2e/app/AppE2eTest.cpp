// The real program and the real simulator: kasomir on a virtual X display, its COM1 on the
// simulator's pseudo-terminal (or model 4 on loopback TCP). "&KASA" is observed as the user
// sees it: clicking it opens the log-in window "Operateri" only once the device answered.

#include "settings/KonfiguracijaFile.h"
#include "tests/support/TestFiles.h"
#include "tools/InitDb.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

namespace kasomir::test {
namespace {

constexpr int kDeadlineMs = 15000;

// Polls until the condition holds or the deadline passes.
bool waitFor(const std::function<bool()>& condition, int deadlineMs = kDeadlineMs)
{
    QDeadlineTimer deadline(deadlineMs);
    while (!deadline.hasExpired()) {
        if (condition())
            return true;
        QThread::msleep(50);
    }
    return condition();
}

void stop(QProcess& p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(5000);
    }
}

class AppE2eTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        ASSERT_TRUE(dir.isValid());
        // -displayfd: Xvfb picks a free display and writes its number once it serves.
        xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                            QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                                            QStringLiteral("tcp")});
        QByteArray number;
        ASSERT_TRUE(waitFor([&] {
            xvfb.waitForReadyRead(50);
            number += xvfb.readAllStandardOutput();
            return number.contains('\n');
        })) << "Xvfb did not start";
        display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    }

    void TearDown() override
    {
        stop(kasomir);
        stop(sim);
        stop(xvfb);
    }

    // The demo database, an owner file and the settings for the model.
    void prepare(int model, int tcpPort)
    {
        createDatabase(DatabaseKind::Mdb, dir.path(), true);
        testfiles::writeFile(dir.filePath(QStringLiteral("vlasnik.ini")), "Prodavnica\nBeograd\n\n");
        SetKonfiguracija s;
        s.Model = model;
        s.IBFM = QStringLiteral("123456");
        s.putanjaBaza = dir.path();
        s.ComPutanje = {{1, dir.filePath(QStringLiteral("ttyKASA"))}};
        if (tcpPort != 0) {
            s.konekcija = 1;
            s.IP = QStringLiteral("127.0.0.1");
            s.TcpPort = tcpPort;
        }
        ASSERT_TRUE(KonfiguracijaFile(dir.path()).save(s).isEmpty());
    }

    // Starts kasomir-sim; returns the TCP port it serves (0 on a pseudo-terminal).
    int startSimulator(int model, bool tcp, bool fiscalised)
    {
        QStringList args{QStringLiteral("--model"), QString::number(model), QStringLiteral("--trace"),
                         dir.filePath(QStringLiteral("sim.trace"))};
        args << (tcp ? QStringList{QStringLiteral("--tcp"), QStringLiteral("0")}
                     : QStringList{QStringLiteral("--pty"), dir.filePath(QStringLiteral("ttyKASA"))});
        if (!fiscalised)
            args << QStringLiteral("--not-fiscalised");
        sim.start(QStringLiteral(KASOMIR_SIM_BINARY), args);
        QByteArray line;
        const bool up = waitFor([&] {
            sim.waitForReadyRead(50);
            line += sim.readAllStandardOutput();
            return line.contains('\n') || sim.state() == QProcess::NotRunning;
        });
        EXPECT_TRUE(up && line.startsWith("model ")) << line.toStdString() << sim.readAllStandardError().toStdString();
        const auto match = QRegularExpression(QStringLiteral("127\\.0\\.0\\.1:(\\d+)")).match(QString::fromLatin1(line));
        return match.hasMatch() ? match.captured(1).toInt() : 0;
    }

    void startProgram()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        kasomir.setProcessEnvironment(env);
        kasomir.setWorkingDirectory(dir.path());
        kasomir.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        kasomir.start(QStringLiteral(KASOMIR_BINARY), {});
        ASSERT_TRUE(kasomir.waitForStarted(5000));
    }

    QString xdotool(const QStringList& args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("xdotool"), args);
        p.waitForFinished(5000);
        return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
    }

    // The id of the visible window with exactly this title; empty when there is none.
    QString window(const QString& title)
    {
        return windows(title).value(0);
    }

    // Every visible window with exactly this title.
    QStringList windows(const QString& title)
    {
        return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                        QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$')})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Clicks "&KASA" in the start window.
    void clickKasa(const QString& start)
    {
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), start, QStringLiteral("180"),
                 QStringLiteral("60"), QStringLiteral("click"), QStringLiteral("1")});
    }

    // The device's answer has reached the program's link (as the simulator's trace shows).
    bool answered() { return testfiles::readFile(dir.filePath(QStringLiteral("sim.trace"))).contains(" <- "); }

    // The start window comes up, the device answers, and "&KASA" opens the log-in.
    void expectKasaEnabled()
    {
        QString start;
        ASSERT_TRUE(waitFor([&] { return !(start = window(QStringLiteral("Kasomir v5.7.1"))).isEmpty(); }))
            << "no start window";
        ASSERT_TRUE(waitFor([&] { return answered(); })) << "the device never answered";
        EXPECT_TRUE(waitFor([&] {
            clickKasa(start);
            return !window(QStringLiteral("Operateri")).isEmpty();
        })) << "the log-in window did not open";
    }

    QTemporaryDir dir;
    QString display;
    QProcess xvfb;
    QProcess sim;
    QProcess kasomir;
};

TEST_F(AppE2eTest, CashRegisterOnAPseudoTerminalEnablesKasa)
{
    prepare(1, 0);
    startSimulator(1, false, true);
    startProgram();
    expectKasaEnabled();
}

TEST_F(AppE2eTest, FiscalPrinterOnLoopbackTcpEnablesKasa)
{
    const int port = startSimulator(4, true, true);
    ASSERT_NE(port, 0);
    prepare(4, port);
    startProgram();
    expectKasaEnabled();
}

TEST_F(AppE2eTest, DeviceNotFiscalisedLeavesKasaDisabled)
{
    prepare(1, 0);
    startSimulator(1, false, false);
    startProgram();

    // The instructions window (which carries the program's title too) reports the device; once
    // it is closed "&KASA" does nothing.
    QString start;
    ASSERT_TRUE(waitFor([&] { return !(start = window(QStringLiteral("Kasomir v5.7.1"))).isEmpty(); }));
    QString uputstvo;
    ASSERT_TRUE(waitFor([&] {
        const QStringList all = windows(QStringLiteral("Kasomir v5.7.1"));
        for (const QString& w : all)
            if (w != start)
                uputstvo = w;
        return !uputstvo.isEmpty();
    }));
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), uputstvo, QStringLiteral("key"),
             QStringLiteral("Return")});
    ASSERT_TRUE(waitFor([&] { return !windows(QStringLiteral("Kasomir v5.7.1")).contains(uputstvo); }));

    EXPECT_FALSE(waitFor(
        [&] {
            clickKasa(start);
            return !window(QStringLiteral("Operateri")).isEmpty();
        },
        2000));
}

} // namespace
} // namespace kasomir::test
