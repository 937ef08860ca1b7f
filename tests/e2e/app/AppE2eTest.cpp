// The real program and the real simulator: kasomir on a virtual X display, its COM1 on the
// simulator's pseudo-terminal (or model 4 on loopback TCP). "&KASA" is observed as the user
// sees it: clicking it opens the log-in window "Operateri" only once the device answered.
// A retail bill is then sold with the keys alone and read back from the database file.

#include "tests/support/StoredRows.h"
#include "tests/support/Deadlines.h"
#include "dialogs/qt/UputstvoWindow.h"
#include "data/Database.h"
#include "data/Statement.h"
#include "data/mirror/ArticleMirrorFile.h"
#include "settings/KonfiguracijaFile.h"
#include "tests/support/TestFiles.h"
#include "tools/InitDb.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

namespace kasomir::test {
namespace {

constexpr int kDeadlineMs = kEventDeadlineMs;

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

// A connection to the virtual display for what xdotool cannot do: ask a window to close as
// a window manager's close button does, and take a picture of a window.
class XDisplay {
public:
    explicit XDisplay(const QString& display) : c_(xcb_connect(display.toLatin1().constData(), nullptr)) {}
    ~XDisplay() { xcb_disconnect(c_); }
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    bool ok() const { return xcb_connection_has_error(c_) == 0; }

    void requestClose(const QString& window)
    {
        xcb_client_message_event_t ev;
        std::memset(&ev, 0, sizeof ev);
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = window.toUInt();
        ev.type = atom("WM_PROTOCOLS");
        ev.data.data32[0] = atom("WM_DELETE_WINDOW");
        ev.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(c_, 0, ev.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ev));
        xcb_flush(c_);
    }

    // The window's pixels as a 24-bit display holds them; a null image when it cannot be read.
    QImage grab(const QString& window)
    {
        const xcb_window_t w = window.toUInt();
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> g(
            xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr), &std::free);
        if (!g)
            return {};
        std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> img(
            xcb_get_image_reply(c_, xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, 0, g->width, g->height, ~0u),
                                nullptr),
            &std::free);
        if (!img || img->depth != 24 || xcb_get_image_data_length(img.get()) < g->width * g->height * 4)
            return {};
        return QImage(xcb_get_image_data(img.get()), g->width, g->height, g->width * 4, QImage::Format_RGB32).copy();
    }

private:
    xcb_atom_t atom(const char* name)
    {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> r(
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, quint16(std::strlen(name)), name), nullptr), &std::free);
        return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    xcb_connection_t* c_;
};

void stop(QProcess& p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    if (!p.waitForFinished(kDeadlineMs)) {
        p.kill();
        p.waitForFinished(kDeadlineMs);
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
        ASSERT_TRUE(startDisplay()) << "Xvfb did not start on a free display: "
                                    << xvfb.readAllStandardError().toStdString();
    }

    // A virtual display of this test's own. Other test programs on the machine start theirs
    // too, from display 0 on: a display number of its own, taken at random far above theirs,
    // keeps one from taking over another's socket. A number in use is left for another.
    bool startDisplay()
    {
        for (int attempt = 0; attempt < 20; ++attempt) {
            const int number = 100 + QRandomGenerator::global()->bounded(900);
            if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number))
                || QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
                continue;
            display = QStringLiteral(":%1").arg(number);
            xvfb.start(QStringLiteral("Xvfb"), {display, QStringLiteral("-screen"), QStringLiteral("0"),
                                                QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                                                QStringLiteral("tcp")});
            // Until it serves, or ends because the number is another's.
            const bool up = xvfb.waitForStarted(kDeadlineMs)
                && waitFor([&] { return XDisplay(display).ok() || xvfb.waitForFinished(10); });
            if (up && xvfb.state() == QProcess::Running)
                return true;
            stop(xvfb);
        }
        return false;
    }

    void TearDown() override
    {
        stop(kasomir);
        stop(sim);
        stop(xvfb);
    }

    // The demo database, an owner file and the settings for the model; with peripherals the
    // card terminal on COM2 and the scanner on COM3.
    void prepare(int model, int tcpPort, bool peripherals = false)
    {
        createDatabase(DatabaseKind::Mdb, dir.path(), true);
        testfiles::writeFile(dir.filePath(QStringLiteral("vlasnik.ini")), "Prodavnica\nBeograd\n\n");
        SetKonfiguracija s;
        s.Model = model;
        s.IBFM = QStringLiteral("123456");
        s.putanjaBaza = dir.path();
        s.ComPutanje = {{1, dir.filePath(QStringLiteral("ttyKASA"))}};
        if (peripherals) {
            s.EFTPos = 2;
            s.BarKodPort = 3;
            s.ComPutanje.insert(2, dir.filePath(QStringLiteral("ttyTERMINAL")));
            s.ComPutanje.insert(3, dir.filePath(QStringLiteral("ttySKENER")));
        }
        if (tcpPort != 0) {
            s.konekcija = 1;
            s.IP = QStringLiteral("127.0.0.1");
            s.TcpPort = tcpPort;
        }
        ASSERT_TRUE(KonfiguracijaFile(dir.path()).save(s).isEmpty());
    }

    // Starts kasomir-sim; returns the TCP port it serves (0 on a pseudo-terminal). With
    // peripherals it serves the card terminal and the scanner too, with its control pipe. The
    // options are added to its command line.
    int startSimulator(int model, bool tcp, bool fiscalised, bool peripherals = false, const QStringList& options = {})
    {
        QStringList args{QStringLiteral("--model"), QString::number(model), QStringLiteral("--trace"),
                         dir.filePath(QStringLiteral("sim.trace"))};
        args << options;
        args << (tcp ? QStringList{QStringLiteral("--tcp"), QStringLiteral("0")}
                     : QStringList{QStringLiteral("--pty"), dir.filePath(QStringLiteral("ttyKASA"))});
        if (!fiscalised)
            args << QStringLiteral("--not-fiscalised");
        if (peripherals)
            args << QStringLiteral("--terminal") << dir.filePath(QStringLiteral("ttyTERMINAL"))
                 << QStringLiteral("--scanner") << dir.filePath(QStringLiteral("ttySKENER"))
                 << QStringLiteral("--control") << dir.filePath(QStringLiteral("sim.ctl"));
        sim.start(QStringLiteral(KASOMIR_SIM_BINARY), args);
        QByteArray line;
        const bool up = waitFor([&] {
            sim.waitForReadyRead(50);
            line += sim.readAllStandardOutput();
            const bool all = peripherals ? line.contains("commands from") : line.contains('\n');
            return all || sim.state() == QProcess::NotRunning;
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
        ASSERT_TRUE(kasomir.waitForStarted(kDeadlineMs)) << "the program did not start";
    }

    QString xdotool(const QStringList& args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("xdotool"), args);
        p.waitForFinished(kDeadlineMs);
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

    // The frames of the simulator's trace, to (requests) or from the device, each as its bytes in hex.
    QList<QStringList> frames(bool requests)
    {
        const QString marker = requests ? QStringLiteral(" -> ") : QStringLiteral(" <- ");
        QList<QStringList> out;
        for (const QString& line : QString::fromLatin1(testfiles::readFile(dir.filePath(QStringLiteral("sim.trace"))))
                                       .split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const qsizetype at = line.indexOf(marker);
            if (at >= 0)
                out << line.mid(at + marker.size()).section(QStringLiteral("  "), 0, 0).split(QLatin1Char(' '));
        }
        return out;
    }

    // Every request the program sent has been answered.
    bool deviceIdle()
    {
        const qsizetype sent = frames(true).size();
        return sent > 0 && sent == frames(false).size();
    }

    // Repeats the action until the condition holds: a key the window did not take yet (one
    // sent before the window had the keyboard) is sent again, after a wait long enough for a
    // key that was taken to have shown its effect on a slow machine.
    bool retrying(const std::function<void()>& action, const std::function<bool()>& condition)
    {
        return waitFor([&] {
            action();
            return waitFor(condition, 5000);
        });
    }

    // Focuses the window and sends it xdotool's key commands.
    void keys(const QString& window, const QStringList& commands)
    {
        xdotool(QStringList{QStringLiteral("windowfocus"), QStringLiteral("--sync"), window} + commands);
    }

    // A command to the simulator's terminal or scanner, as a user gives it from a shell.
    void control(const QByteArray& command)
    {
        QFile pipe(dir.filePath(QStringLiteral("sim.ctl")));
        ASSERT_TRUE(pipe.open(QIODevice::WriteOnly));
        pipe.write(command + '\n');
    }

    // The program starts, the device answers, the log-in with code 1 and "&KASOMIR" (Alt+K)
    // in the main menu, until the retail screen has its opening answered.
    void openRetail(QString& start, QString& menu, QString& retail)
    {
        ASSERT_NO_FATAL_FAILURE(openMenu(start, menu));
        ASSERT_TRUE(retrying([&] { keys(menu, {QStringLiteral("key"), QStringLiteral("alt+k")}); },
                             [&] { return !(retail = window(QStringLiteral("Kasa"))).isEmpty(); }))
            << "the retail screen did not open";
        // The fiscal-memory read of the start-up and the bill's opening.
        ASSERT_TRUE(waitFor([&] { return frames(true).size() >= 2 && deviceIdle(); })) << "the opening was not answered";
    }

    // The program starts, the device answers, the log-in with code 1 opens the main menu.
    void openMenu(QString& start, QString& menu)
    {
        startProgram();
        ASSERT_NO_FATAL_FAILURE(expectKasaEnabled());
        start = window(QStringLiteral("Kasomir v5.7.1"));
        menu = logIn(start, QStringLiteral("1"));
        ASSERT_FALSE(menu.isEmpty()) << "no main menu";
    }

    // The information box after the bill, the retail screen, the main menu and the program are
    // closed; the program ends cleanly.
    void closeAfterTheBill(XDisplay& x, const QString& start, const QString& menu, const QString& retail)
    {
        QString info;
        ASSERT_TRUE(waitFor([&] { return !(info = window(QStringLiteral("Kasomir"))).isEmpty(); }))
            << "the bill was not closed";
        ASSERT_TRUE(retrying([&] { keys(info, {QStringLiteral("key"), QStringLiteral("Return")}); },
                             [&] { return window(QStringLiteral("Kasomir")).isEmpty(); }));
        ASSERT_TRUE(retrying([&] { x.requestClose(retail); }, [&] { return window(QStringLiteral("Kasa")).isEmpty(); }));
        ASSERT_TRUE(retrying([&] { keys(menu, {QStringLiteral("key"), QStringLiteral("Escape")}); },
                             [&] { return windows(QStringLiteral("Kasomir v5.7.1")).size() == 1; }));
        x.requestClose(start);
        ASSERT_TRUE(kasomir.waitForFinished(kDeadlineMs));
        EXPECT_EQ(kasomir.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(kasomir.exitCode(), 0);
    }

    QStringList rows(const QString& sql) { return stored::rows(int(DatabaseKind::Mdb), dir.path(), sql); }

    // Types the code into the open log-in window; the main menu that opens (empty when none).
    // The code field is emptied first, so a repeat types the code once.
    QString logIn(const QString& start, const QString& code)
    {
        const QString login = window(QStringLiteral("Operateri"));
        QString menu;
        retrying(
            [&] {
                keys(login, {QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("BackSpace"), code,
                             QStringLiteral("Return")});
            },
            [&] {
                for (const QString& w : windows(QStringLiteral("Kasomir v5.7.1")))
                    if (w != start)
                        menu = w;
                return !menu.isEmpty();
            });
        return menu;
    }

    int soldLines() { return rows(QStringLiteral("SELECT COUNT(*) FROM prodato")).value(0).toInt(); }

    // Types an article code into the retail entry and Enter, until the line is sold.
    bool sell(const QString& retail, const QString& code)
    {
        const int before = soldLines();
        return retrying(
            [&] {
                keys(retail, {QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("BackSpace"), code,
                              QStringLiteral("Return")});
            },
            [&] { return soldLines() == before + 1; });
    }

    // The fiscal receipt numbers of the device's closing answers, in order: the closing answer
    // 0x1C carries it in bytes 11-14, big-endian.
    QStringList fiscalNumbers()
    {
        QStringList out;
        for (const QStringList& f : frames(false))
            if (f.size() > 14 && f[7] == QStringLiteral("1C"))
                out << QString::number((f[11] + f[12] + f[13] + f[14]).toUInt(nullptr, 16));
        return out;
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
    // Both windows carry the program's title; the instructions window is told by its size.
    const QString instructionsSize = QStringLiteral("%1x%2").arg(UputstvoWindow::Width).arg(UputstvoWindow::Height);
    QString uputstvo;
    QString start;
    ASSERT_TRUE(waitFor([&] {
        for (const QString& w : windows(QStringLiteral("Kasomir v5.7.1")))
            (xdotool({QStringLiteral("getwindowgeometry"), w}).contains(instructionsSize) ? uputstvo : start) = w;
        return !uputstvo.isEmpty() && !start.isEmpty();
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

// Log-in with code 1, "&KASOMIR", three lines by article code, Enter on the empty entry pays
// in cash and closes the bill; the information box, the retail screen, the main menu and the
// program are closed; the database file holds the bill with the device's receipt number.
TEST_F(AppE2eTest, RetailBillSoldWithTheKeysIsInTheDatabaseWithItsFiscalNumber)
{
    prepare(1, 0);
    startSimulator(1, false, true);
    XDisplay x(display);
    ASSERT_TRUE(x.ok());
    QString start, menu, retail;
    ASSERT_NO_FATAL_FAILURE(openRetail(start, menu, retail));

    const QString codes[] = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1")};
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(sell(retail, codes[i])) << "line " << i + 1 << " was not sold";

    const QString folder = QStringLiteral(KASOMIR_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    const QImage picture = x.grab(retail);
    EXPECT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(folder + QStringLiteral("/kasa-e2e.png")));

    ASSERT_TRUE(retrying([&] { keys(retail, {QStringLiteral("key"), QStringLiteral("Return")}); },
                         [&] { return !window(QStringLiteral("Kasomir")).isEmpty(); }))
        << "the bill was not closed";
    ASSERT_NO_FATAL_FAILURE(closeAfterTheBill(x, start, menu, retail));

    const QString brfisis = fiscalNumbers().value(0);
    ASSERT_FALSE(brfisis.isEmpty()) << "the device closed no receipt";
    EXPECT_EQ(rows(QStringLiteral("SELECT BROJ, STATUS, BRFISIS, SIFOPER, GOTOVINA FROM RACUNI")),
              QStringList{QStringLiteral("1|1|") + brfisis + QStringLiteral("|1|220")});
    EXPECT_EQ(rows(QStringLiteral("SELECT TRIM(sifra), prodato, iznos, storno FROM prodato WHERE brrac=1 ORDER BY rbr")),
              (QStringList{"1|1|50|0", "2|1|120|0", "1|1|50|0"}));
}

// The simulator keeps the device's memory in a file of the folder, as a real device keeps it
// over a power cycle: the till started again in the same folder sells the article that the
// first run wrote to the device (the mirror file lists it), and the receipt counter goes on.
TEST_F(AppE2eTest, TheTillStartedAgainInTheSameFolderSellsOnTheDeviceItLeft)
{
    prepare(1, 0);
    const QStringList memory{QStringLiteral("--memory"), dir.filePath(QStringLiteral("sim.memory"))};
    XDisplay x(display);
    ASSERT_TRUE(x.ok());
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        startSimulator(1, false, true, false, memory);
        QString start, menu, retail;
        ASSERT_NO_FATAL_FAILURE(openRetail(start, menu, retail));
        ASSERT_TRUE(sell(retail, QStringLiteral("1"))) << "the line was not sold";
        ASSERT_TRUE(retrying([&] { keys(retail, {QStringLiteral("key"), QStringLiteral("Return")}); },
                             [&] { return !window(QStringLiteral("Kasomir")).isEmpty(); }))
            << "the bill was not closed";
        ASSERT_NO_FATAL_FAILURE(closeAfterTheBill(x, start, menu, retail));
        stop(sim);
        EXPECT_EQ(sim.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(sim.exitCode(), 0);
        EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("sim.memory"))));
    }
    const QStringList numbers = fiscalNumbers();
    ASSERT_EQ(numbers.size(), 2) << "the device did not close both receipts";
    EXPECT_EQ(numbers[1].toUInt(), numbers[0].toUInt() + 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT BROJ, STATUS, BRFISIS FROM RACUNI ORDER BY BROJ")),
              (QStringList{QStringLiteral("1|1|") + numbers[0], QStringLiteral("2|1|") + numbers[1]}));
}

// In the retail screen F9 opens the bills list with the bill being sold; Esc closes it and
// the screen sells on.
TEST_F(AppE2eTest, F9InTheRetailScreenOpensTheBillsList)
{
    prepare(1, 0);
    startSimulator(1, false, true);
    XDisplay x(display);
    ASSERT_TRUE(x.ok());
    QString start, menu, retail;
    ASSERT_NO_FATAL_FAILURE(openRetail(start, menu, retail));
    const auto sell = [&] {
        keys(retail, {QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("BackSpace"), QStringLiteral("2"),
                      QStringLiteral("Return")});
    };
    // A repeat of a sale the device was slow to answer may sell the line twice: count at least.
    ASSERT_TRUE(retrying(sell, [&] { return soldLines() >= 1; }));

    QString racuni;
    ASSERT_TRUE(retrying([&] { keys(retail, {QStringLiteral("key"), QStringLiteral("F9")}); },
                         [&] { return !(racuni = window(QStringLiteral("Racuni"))).isEmpty(); }))
        << "the bills list did not open";
    const QString folder = QStringLiteral(KASOMIR_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    // The list is drawn a moment after its window appears; until then the grab shows what lies
    // below it.
    const QImage below = x.grab(racuni);
    QImage picture = below;
    waitFor([&] { return (picture = x.grab(racuni)) != below; }, 2000);
    EXPECT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(folder + QStringLiteral("/racuni-e2e.png")));
    ASSERT_TRUE(retrying([&] { keys(racuni, {QStringLiteral("key"), QStringLiteral("Escape")}); },
                         [&] { return window(QStringLiteral("Racuni")).isEmpty(); }));

    const int before = soldLines();
    ASSERT_TRUE(retrying(sell, [&] { return soldLines() > before; })) << "the retail screen took no line after the list";
    EXPECT_EQ(rows(QStringLiteral("SELECT BROJ, TRIM(BROJ_DOK) FROM RACUNI")), QStringList{QStringLiteral("1|1")});
}

// Model 4 whose sign-on leaves the printer ready: F2 in the retail screen opens "Unos teksta"
// over the screen with the keyboard in it; the two typed lines and a click on "OK" are printed
// as one free-text document; the screen sells on behind it.
TEST_F(AppE2eTest, FreeTextTypedOverTheRetailScreenIsPrintedAsOneDocument)
{
    const int port = startSimulator(4, true, true, false, {QStringLiteral("--receipt-on-first-line")});
    ASSERT_NE(port, 0);
    prepare(4, port);
    XDisplay x(display);
    ASSERT_TRUE(x.ok());
    QString start, menu, retail;
    ASSERT_NO_FATAL_FAILURE(openRetail(start, menu, retail));
    const auto sent = [&](const QString& command) {
        QList<QStringList> out;
        for (const QStringList& f : frames(true))
            if (f.size() > 9 && f[7] == command)
                out << f;
        return out;
    };
    ASSERT_TRUE(waitFor([&] { return !sent(QStringLiteral("01")).isEmpty() && deviceIdle(); }))
        << "the operator was not signed on";

    QString freeText;
    ASSERT_TRUE(retrying([&] { keys(retail, {QStringLiteral("key"), QStringLiteral("F2")}); },
                         [&] { return !(freeText = window(QStringLiteral("Unos teksta"))).isEmpty(); }))
        << "the free-text window did not open";
    // The keys go to the window that has the focus: the free-text window, not the screen.
    keys(freeText, {QStringLiteral("type"), QStringLiteral("Srecni praznici")});
    keys(freeText, {QStringLiteral("key"), QStringLiteral("Return")});
    keys(freeText, {QStringLiteral("type"), QStringLiteral("Dobrodosli")});
    const QString folder = QStringLiteral(KASOMIR_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    QThread::msleep(300);
    EXPECT_TRUE(x.grab(freeText).save(folder + QStringLiteral("/unos-teksta-e2e.png")));
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), freeText, QStringLiteral("272"),
             QStringLiteral("294"), QStringLiteral("click"), QStringLiteral("1")});
    // The printer follows the end's answer with a status report of its own.
    ASSERT_TRUE(waitFor([&] {
        const QList<QStringList> answers = frames(false);
        return !sent(QStringLiteral("06")).isEmpty() && answers.last().value(15) == QStringLiteral("0D");
    }))
        << "the free-text document was not ended";
    EXPECT_TRUE(window(QStringLiteral("Unos teksta")).isEmpty());

    EXPECT_EQ(sent(QStringLiteral("07")).size(), 1);
    EXPECT_EQ(sent(QStringLiteral("06")).size(), 1);
    QStringList printed;
    for (const QStringList& f : sent(QStringLiteral("05")))
        // The style byte, then the line padded with zeros to 32 characters.
        printed << QString::fromLatin1(QByteArray::fromHex(f.mid(10, 32).join(QString()).toLatin1()).constData());
    EXPECT_EQ(printed, (QStringList{"Srecni praznici", "Dobrodosli"}));

    const auto sell = [&] {
        keys(retail, {QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("BackSpace"), QStringLiteral("2"),
                      QStringLiteral("Return")});
    };
    ASSERT_TRUE(retrying(sell, [&] { return soldLines() >= 1; })) << "the retail screen sold nothing after the document";
}

// The simulated scanner and card terminal on their own pseudo-terminals: a scanned barcode is
// sold, "Kartica (F4)" waits for the terminal, the card presented there is approved and pays
// the bill, which the device closes.
TEST_F(AppE2eTest, ScannedCodeSoldAndPaidByCardAtTheSimulatedTerminal)
{
    prepare(1, 0, true);
    startSimulator(1, false, true, true);
    XDisplay x(display);
    ASSERT_TRUE(x.ok());
    QString start, menu, retail;
    ASSERT_NO_FATAL_FAILURE(openRetail(start, menu, retail));

    keys(retail, {});
    ASSERT_TRUE(retrying([&] { control("scan 8601234567899"); }, [&] { return soldLines() == 1; }))
        << "the scanned code was not sold";
    ASSERT_TRUE(waitFor([&] { return deviceIdle(); }));
    keys(retail, {QStringLiteral("key"), QStringLiteral("F4")});
    // Nothing goes to the device before the terminal approves.
    QThread::msleep(300);
    const qsizetype before = frames(true).size();
    // A card presented before the screen took F4 is refused by the program (nothing to pay
    // yet): the card is presented again until the bill is paid.
    ASSERT_TRUE(waitFor([&] {
        control("card");
        return waitFor([&] { return !window(QStringLiteral("Kasomir")).isEmpty(); }, 5000);
    })) << "the card payment did not close the bill";
    ASSERT_NO_FATAL_FAILURE(closeAfterTheBill(x, start, menu, retail));
    EXPECT_GT(frames(true).size(), before);

    EXPECT_EQ(rows(QStringLiteral("SELECT BROJ, STATUS, KARTICA, GOTOVINA FROM RACUNI")), QStringList{"1|1|120|0"});
    EXPECT_EQ(rows(QStringLiteral("SELECT NACIN, IZNOS, TIPKART, BROJKART FROM RATE")),
              QStringList{"2|120|VISA|4111111111111111"});
    EXPECT_EQ(rows(QStringLiteral("SELECT TRIM(sifra), prodato, iznos FROM prodato WHERE brrac=1")),
              QStringList{"2|1|120"});
}

// Waiter 2 logs in, "&RESTORAN" shows the table the waiter holds with its order lines; the
// waiter takes table 5 by its number, goes back to table 3, hands 1000 in cash and Enter on
// the empty entry bills the table; the database file holds the bill and the emptied tables.
// The restaurant screen, its payment panel and the free-tables picker are photographed.
TEST_F(AppE2eTest, TableBillPaidWithTheKeysIsInTheDatabase)
{
    prepare(1, 0);
    {
        Database db;
        db.open(int(DatabaseKind::Mdb), dir.path());
        db.execute("UPDATE STOLOVI SET SIFKONOB=2 WHERE BRSTOLA=3");
        db.execute("INSERT INTO STOST (RBR, BRSTOLA, SIFRA, NAZIV, STOPA, CENA, KOLICINA, IZNOS, STORNO, TURA) VALUES "
                   "(1, 3, '1', 'HLEB', 0, 50, 2, 100, 0, 1), (2, 3, '4', 'KAFA ESPRESO', 0, 150, 2, 300, 0, 1), "
                   "(3, 3, '4', 'KAFA ESPRESO', 0, 150, -1, -150, 1, 2)");
    }
    startSimulator(1, false, true);
    startProgram();
    ASSERT_NO_FATAL_FAILURE(expectKasaEnabled());
    XDisplay x(display);
    ASSERT_TRUE(x.ok());
    const QString start = window(QStringLiteral("Kasomir v5.7.1"));
    const QString menu = logIn(start, QStringLiteral("2"));
    ASSERT_FALSE(menu.isEmpty()) << "no main menu";
    QString restoran;
    ASSERT_TRUE(retrying([&] { keys(menu, {QStringLiteral("key"), QStringLiteral("alt+r")}); },
                         [&] { return !(restoran = window(QStringLiteral("Restoran"))).isEmpty(); }))
        << "the restaurant screen did not open";
    ASSERT_TRUE(waitFor([&] { return frames(true).size() >= 2 && deviceIdle(); })) << "the opening was not answered";

    const QString folder = QStringLiteral(KASOMIR_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    EXPECT_TRUE(x.grab(restoran).save(folder + QStringLiteral("/restoran-sto.png")));

    // The free-tables picker, closed without a choice.
    QString picker;
    ASSERT_TRUE(retrying([&] { keys(restoran, {QStringLiteral("key"), QStringLiteral("F8")}); },
                         [&] { return !(picker = window(QStringLiteral("Slobodni stolovi"))).isEmpty(); }));
    EXPECT_TRUE(x.grab(picker).save(folder + QStringLiteral("/slobodni-stolovi.png")));
    ASSERT_TRUE(retrying([&] { keys(picker, {QStringLiteral("key"), QStringLiteral("Escape")}); },
                         [&] { return window(QStringLiteral("Slobodni stolovi")).isEmpty(); }));

    ASSERT_TRUE(retrying([&] { keys(restoran, {QStringLiteral("type"), QStringLiteral("5")}); keys(restoran, {QStringLiteral("key"), QStringLiteral("F8")}); },
                         [&] { return rows(QStringLiteral("SELECT SIFKONOB FROM STOLOVI WHERE BRSTOLA=5")) == QStringList{"2"}; }))
        << "table 5 was not taken";
    // Back to table 3, the first row of the waiter's tables.
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), restoran, QStringLiteral("40"),
             QStringLiteral("70"), QStringLiteral("click"), QStringLiteral("1")});
    keys(restoran, {QStringLiteral("type"), QStringLiteral("1000")});
    keys(restoran, {QStringLiteral("key"), QStringLiteral("KP_Add")});
    QThread::msleep(300);
    EXPECT_TRUE(x.grab(restoran).save(folder + QStringLiteral("/restoran-placanje.png")));

    QString info;
    ASSERT_TRUE(retrying([&] { keys(restoran, {QStringLiteral("key"), QStringLiteral("Return")}); },
                         [&] { return !(info = window(QStringLiteral("Kasomir"))).isEmpty(); }))
        << "the table bill was not closed";
    ASSERT_TRUE(retrying([&] { keys(info, {QStringLiteral("key"), QStringLiteral("Return")}); },
                         [&] { return window(QStringLiteral("Kasomir")).isEmpty(); }));
    ASSERT_TRUE(retrying([&] { x.requestClose(restoran); }, [&] { return window(QStringLiteral("Restoran")).isEmpty(); }));
    ASSERT_TRUE(retrying([&] { keys(menu, {QStringLiteral("key"), QStringLiteral("Escape")}); },
                         [&] { return windows(QStringLiteral("Kasomir v5.7.1")).size() == 1; }));
    x.requestClose(start);
    ASSERT_TRUE(kasomir.waitForFinished(kDeadlineMs));
    EXPECT_EQ(kasomir.exitCode(), 0);

    QString brfisis;
    for (const QStringList& f : frames(false))
        if (f.size() > 14 && f[7] == QStringLiteral("1C"))
            brfisis = QString::number((f[11] + f[12] + f[13] + f[14]).toUInt(nullptr, 16));
    ASSERT_FALSE(brfisis.isEmpty()) << "the device closed no receipt";
    EXPECT_EQ(rows(QStringLiteral("SELECT BROJ, STATUS, BRFISIS, BRSTOLA, SIFOPER, GOTOVINA FROM RACUNI")),
              QStringList{QStringLiteral("1|1|") + brfisis + QStringLiteral("|3|2|250")});
    EXPECT_EQ(rows(QStringLiteral("SELECT TRIM(sifra), prodato, iznos, storno FROM prodato WHERE brrac=1 ORDER BY rbr")),
              (QStringList{"1|2|100|0", "4|2|300|0", "4|-1|-150|1"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM STOST")), QStringList{"0"});
    EXPECT_EQ(rows(QStringLiteral("SELECT BRSTOLA, SIFKONOB FROM STOLOVI WHERE SIFKONOB<>-1")), QStringList{"5|2"});
}

// Waiter 2's table holds two rounds; "&RASTAVLJANJE" (Alt+R, by rounds) opens the partial
// bill by rounds, a double click loads round 1 and Enter bills it: the database holds that
// bill and the rest of the table, its round numbered 1 now. The window is photographed.
TEST_F(AppE2eTest, ARoundOfTheTableBilledOnItsOwn)
{
    prepare(1, 0);
    {
        Database db;
        db.open(int(DatabaseKind::Mdb), dir.path());
        db.execute("UPDATE STOLOVI SET SIFKONOB=2 WHERE BRSTOLA=3");
        db.execute("INSERT INTO STOST (RBR, BRSTOLA, SIFRA, NAZIV, STOPA, CENA, KOLICINA, IZNOS, STORNO, TURA) VALUES "
                   "(1, 3, '1', 'HLEB', 0, 50, 2, 100, 0, 1), (2, 3, '4', 'KAFA ESPRESO', 0, 150, 2, 300, 0, 2)");
    }
    startSimulator(1, false, true);
    startProgram();
    ASSERT_NO_FATAL_FAILURE(expectKasaEnabled());
    XDisplay x(display);
    ASSERT_TRUE(x.ok());
    const QString start = window(QStringLiteral("Kasomir v5.7.1"));
    const QString menu = logIn(start, QStringLiteral("2"));
    ASSERT_FALSE(menu.isEmpty()) << "no main menu";
    QString restoran;
    ASSERT_TRUE(retrying([&] { keys(menu, {QStringLiteral("key"), QStringLiteral("alt+r")}); },
                         [&] { return !(restoran = window(QStringLiteral("Restoran"))).isEmpty(); }));
    ASSERT_TRUE(waitFor([&] { return frames(true).size() >= 2 && deviceIdle(); })) << "the opening was not answered";

    const QString title = QStringLiteral("Rastavljanje racuna po turama");
    QString ture;
    ASSERT_TRUE(retrying([&] { keys(restoran, {QStringLiteral("key"), QStringLiteral("alt+r")}); },
                         [&] { return !(ture = window(title)).isEmpty(); }))
        << "the partial bill by rounds did not open";
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), ture, QStringLiteral("40"), QStringLiteral("18"),
             QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("1")});
    QThread::msleep(300);
    const QString folder = QStringLiteral(KASOMIR_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    EXPECT_TRUE(x.grab(ture).save(folder + QStringLiteral("/rastavljanje-po-turama.png")));

    QString info;
    ASSERT_TRUE(retrying([&] { keys(ture, {QStringLiteral("key"), QStringLiteral("Return")}); },
                         [&] { return !(info = window(QStringLiteral("Kasomir"))).isEmpty(); }))
        << "the round's bill was not closed";
    ASSERT_TRUE(retrying([&] { keys(info, {QStringLiteral("key"), QStringLiteral("Return")}); },
                         [&] { return window(QStringLiteral("Kasomir")).isEmpty(); }));
    ASSERT_TRUE(retrying([&] { x.requestClose(ture); }, [&] { return window(title).isEmpty(); }));
    ASSERT_TRUE(retrying([&] { x.requestClose(restoran); }, [&] { return window(QStringLiteral("Restoran")).isEmpty(); }));
    ASSERT_TRUE(retrying([&] { keys(menu, {QStringLiteral("key"), QStringLiteral("Escape")}); },
                         [&] { return windows(QStringLiteral("Kasomir v5.7.1")).size() == 1; }));
    x.requestClose(start);
    ASSERT_TRUE(kasomir.waitForFinished(kDeadlineMs));
    EXPECT_EQ(kasomir.exitCode(), 0);

    EXPECT_EQ(rows(QStringLiteral("SELECT BROJ, STATUS, BRSTOLA, GOTOVINA FROM RACUNI")), QStringList{"1|1|3|100"});
    EXPECT_EQ(rows(QStringLiteral("SELECT TRIM(sifra), prodato FROM prodato")), QStringList{"1|2"});
    EXPECT_EQ(rows(QStringLiteral("SELECT RBR, TRIM(SIFRA), TURA FROM STOST")), QStringList{"2|4|1"});
    EXPECT_EQ(rows(QStringLiteral("SELECT SIFKONOB FROM STOLOVI WHERE BRSTOLA=3")), QStringList{"2"});
}

// Waiter 2 takes table 5 and orders two rounds in the order window (INS), each in an opening
// of its own. "Stampa narudzbine" previews the second round's tickets: the kitchen ticket is
// saved as a PDF file through the preview's "Sacuvaj kao PDF" and its file dialog, the bar and
// guest tickets are closed. "&RASTAVLJANJE" by rounds bills round 1: the database holds that
// bill and round 2 still on the table, numbered 1 now.
TEST_F(AppE2eTest, TwoRoundsOrderedTheKitchenTicketSavedAndOneRoundBilled)
{
    prepare(1, 0);
    startSimulator(1, false, true);
    startProgram();
    ASSERT_NO_FATAL_FAILURE(expectKasaEnabled());
    XDisplay x(display);
    ASSERT_TRUE(x.ok());
    const QString start = window(QStringLiteral("Kasomir v5.7.1"));
    const QString menu = logIn(start, QStringLiteral("2"));
    ASSERT_FALSE(menu.isEmpty()) << "no main menu";
    QString restoran;
    ASSERT_TRUE(retrying([&] { keys(menu, {QStringLiteral("key"), QStringLiteral("alt+r")}); },
                         [&] { return !(restoran = window(QStringLiteral("Restoran"))).isEmpty(); }))
        << "the restaurant screen did not open";
    ASSERT_TRUE(waitFor([&] { return frames(true).size() >= 2 && deviceIdle(); })) << "the opening was not answered";
    ASSERT_TRUE(retrying(
        [&] {
            keys(restoran, {QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("BackSpace"),
                            QStringLiteral("5"), QStringLiteral("F8")});
        },
        [&] { return rows(QStringLiteral("SELECT SIFKONOB FROM STOLOVI WHERE BRSTOLA=5")) == QStringList{"2"}; }))
        << "table 5 was not taken";

    const auto lines = [&] {
        return rows(QStringLiteral("SELECT TRIM(SIFRA), KOLICINA, TURA FROM STOST WHERE BRSTOLA=5 ORDER BY RBR"));
    };
    // An opening of the order window (INS), the codes ordered one by one, Escape.
    QString narudzbine;
    const auto order = [&](const QStringList& codes) {
        ASSERT_TRUE(retrying([&] { keys(restoran, {QStringLiteral("key"), QStringLiteral("Insert")}); },
                             [&] { return !(narudzbine = window(QStringLiteral("Narudzbine"))).isEmpty(); }))
            << "the order window did not open";
        for (const QString& code : codes) {
            const qsizetype before = lines().size();
            ASSERT_TRUE(retrying(
                [&] {
                    keys(narudzbine, {QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("BackSpace"),
                                      code, QStringLiteral("Return")});
                },
                [&] { return lines().size() == before + 1; }))
                << code.toStdString() << " was not ordered";
        }
    };
    const auto closeOrders = [&] {
        ASSERT_TRUE(retrying([&] { keys(narudzbine, {QStringLiteral("key"), QStringLiteral("Escape")}); },
                             [&] { return window(QStringLiteral("Narudzbine")).isEmpty(); }));
    };
    ASSERT_NO_FATAL_FAILURE(order({QStringLiteral("1"), QStringLiteral("4")}));
    ASSERT_NO_FATAL_FAILURE(closeOrders());
    ASSERT_NO_FATAL_FAILURE(order({QStringLiteral("6"), QStringLiteral("5")}));
    EXPECT_EQ(lines(), (QStringList{"1|1|1", "4|1|1", "6|1|2", "5|1|2"}));

    const QString folder = QStringLiteral(KASOMIR_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    // The window is photographed once it is drawn with the last line.
    QImage picture;
    waitFor([&] {
        picture = x.grab(narudzbine);
        QThread::msleep(200);
        return picture == x.grab(narudzbine);
    });
    EXPECT_TRUE(picture.save(folder + QStringLiteral("/narudzbine-e2e.png")));
    // "Stampa narudzbine" is pressed with the mouse, as the window gives it no key.
    QString kuhinja;
    ASSERT_TRUE(retrying(
        [&] {
            xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), narudzbine, QStringLiteral("796"),
                     QStringLiteral("522"), QStringLiteral("click"), QStringLiteral("1")});
        },
        [&] { return !(kuhinja = window(QStringLiteral("Narudzbenica za kuhinju"))).isEmpty(); }))
        << "the kitchen ticket was not previewed";

    // The preview's "Sacuvaj kao PDF", at the end of its tool bar, and the file's path typed
    // into its file dialog.
    const QString pdf = dir.filePath(QStringLiteral("kuhinja.pdf"));
    QString sacuvaj;
    ASSERT_TRUE(retrying(
        [&] {
            xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), kuhinja, QStringLiteral("746"),
                     QStringLiteral("19"), QStringLiteral("click"), QStringLiteral("1")});
        },
        [&] { return !(sacuvaj = window(QStringLiteral("Sacuvaj kao PDF"))).isEmpty(); }))
        << "the preview's file dialog did not open";
    ASSERT_TRUE(retrying(
        [&] {
            keys(sacuvaj, {QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("BackSpace"),
                           QStringLiteral("type"), pdf});
            keys(sacuvaj, {QStringLiteral("key"), QStringLiteral("Return")});
        },
        [&] { return window(QStringLiteral("Sacuvaj kao PDF")).isEmpty(); }))
        << "the file dialog did not take the path";
    ASSERT_TRUE(waitFor([&] { return testfiles::readFile(pdf).trimmed().endsWith("%%EOF"); })) << "no PDF was written";
    EXPECT_TRUE(testfiles::readFile(pdf).startsWith("%PDF"));
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        ASSERT_TRUE(text.waitForFinished(kDeadlineMs));
        const QString ticket = QString::fromUtf8(text.readAllStandardOutput());
        EXPECT_TRUE(ticket.contains(QStringLiteral("Narudzbenica za kuhinju"))) << ticket.toStdString();
        EXPECT_TRUE(ticket.contains(QStringLiteral("PLJESKAVICA"))) << ticket.toStdString();
        for (const char* other : {"HLEB", "KAFA", "SOK"})
            EXPECT_FALSE(ticket.contains(QLatin1String(other))) << "only round 2's kitchen line: " << ticket.toStdString();
    }

    // The kitchen, bar and guest previews come one after another; each is closed with Escape.
    for (const char* ticket : {"Narudzbenica za kuhinju", "Narudzbenica za bar", "NEFISKALAN ISECAK"}) {
        const QString title = QLatin1String(ticket);
        QString shown;
        ASSERT_TRUE(waitFor([&] { return !(shown = window(title)).isEmpty(); })) << ticket << " was not previewed";
        ASSERT_TRUE(retrying([&] { keys(shown, {QStringLiteral("key"), QStringLiteral("Escape")}); },
                             [&] { return window(title).isEmpty(); }))
            << ticket;
    }
    ASSERT_NO_FATAL_FAILURE(closeOrders());

    const QString title = QStringLiteral("Rastavljanje racuna po turama");
    QString ture;
    ASSERT_TRUE(retrying([&] { keys(restoran, {QStringLiteral("key"), QStringLiteral("alt+r")}); },
                         [&] { return !(ture = window(title)).isEmpty(); }))
        << "the partial bill by rounds did not open";
    // A double click on round 1 loads its lines: the window's picture changes.
    const QImage empty = x.grab(ture);
    ASSERT_TRUE(retrying(
        [&] {
            xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), ture, QStringLiteral("40"),
                     QStringLiteral("18"), QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                     QStringLiteral("1")});
        },
        [&] { return x.grab(ture) != empty; }))
        << "round 1 was not loaded";
    QString info;
    ASSERT_TRUE(retrying([&] { keys(ture, {QStringLiteral("key"), QStringLiteral("Return")}); },
                         [&] { return !(info = window(QStringLiteral("Kasomir"))).isEmpty(); }))
        << "the round's bill was not closed";
    ASSERT_TRUE(retrying([&] { keys(info, {QStringLiteral("key"), QStringLiteral("Return")}); },
                         [&] { return window(QStringLiteral("Kasomir")).isEmpty(); }));
    ASSERT_TRUE(retrying([&] { x.requestClose(ture); }, [&] { return window(title).isEmpty(); }));
    ASSERT_TRUE(retrying([&] { x.requestClose(restoran); }, [&] { return window(QStringLiteral("Restoran")).isEmpty(); }));
    ASSERT_TRUE(retrying([&] { keys(menu, {QStringLiteral("key"), QStringLiteral("Escape")}); },
                         [&] { return windows(QStringLiteral("Kasomir v5.7.1")).size() == 1; }));
    x.requestClose(start);
    ASSERT_TRUE(kasomir.waitForFinished(kDeadlineMs));
    EXPECT_EQ(kasomir.exitCode(), 0);

    QString brfisis;
    for (const QStringList& f : frames(false))
        if (f.size() > 14 && f[7] == QStringLiteral("1C"))
            brfisis = QString::number((f[11] + f[12] + f[13] + f[14]).toUInt(nullptr, 16));
    ASSERT_FALSE(brfisis.isEmpty()) << "the device closed no receipt";
    EXPECT_EQ(rows(QStringLiteral("SELECT BROJ, STATUS, BRFISIS, BRSTOLA, SIFOPER, GOTOVINA FROM RACUNI")),
              QStringList{QStringLiteral("1|1|") + brfisis + QStringLiteral("|5|2|200")});
    EXPECT_EQ(rows(QStringLiteral("SELECT TRIM(sifra), prodato, iznos FROM prodato WHERE brrac=1 ORDER BY rbr")),
              (QStringList{"1|1|50", "4|1|150"}));
    EXPECT_EQ(lines(), (QStringList{"6|1|1", "5|1|1"})) << "round 2 stays on the table, numbered 1";
    EXPECT_EQ(rows(QStringLiteral("SELECT SIFKONOB FROM STOLOVI WHERE BRSTOLA=5")), QStringList{"2"});
}

// In the retail screen F5 opens the catalogue as a picker: the name typed into its search box
// and Enter pick the article, and the screen sells it. After the bill, the administrator opens
// the catalogue (Alt+A) and the code lists (Alt+S) from the main menu and closes them.
TEST_F(AppE2eTest, CataloguePickerOnF5SellsTheArticleAndTheMenuOpensTheBackOffice)
{
    prepare(1, 0);
    startSimulator(1, false, true);
    XDisplay x(display);
    ASSERT_TRUE(x.ok());
    QString start, menu, retail;
    ASSERT_NO_FATAL_FAILURE(openRetail(start, menu, retail));

    QString katalog;
    ASSERT_TRUE(retrying([&] { keys(retail, {QStringLiteral("key"), QStringLiteral("F5")}); },
                         [&] { return !(katalog = window(QStringLiteral("Artikli"))).isEmpty(); }))
        << "F5 did not open the catalogue";
    keys(katalog, {QStringLiteral("type"), QStringLiteral("jog")});
    const QString folder = QStringLiteral(KASOMIR_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    EXPECT_TRUE(x.grab(katalog).save(folder + QStringLiteral("/katalog-picker-e2e.png")));
    ASSERT_TRUE(retrying([&] { keys(katalog, {QStringLiteral("key"), QStringLiteral("Return")}); },
                         [&] { return window(QStringLiteral("Artikli")).isEmpty(); }))
        << "Enter did not pick";
    ASSERT_TRUE(waitFor([&] { return soldLines() == 1; })) << "the picked article was not sold";
    EXPECT_EQ(rows(QStringLiteral("SELECT TRIM(sifra), naziv, prodato FROM prodato")), QStringList{"3|JOGURT|1"});

    QString info;
    ASSERT_TRUE(retrying([&] { keys(retail, {QStringLiteral("key"), QStringLiteral("Return")}); },
                         [&] { return !(info = window(QStringLiteral("Kasomir"))).isEmpty(); }))
        << "the bill was not closed";
    ASSERT_TRUE(retrying([&] { keys(info, {QStringLiteral("key"), QStringLiteral("Return")}); },
                         [&] { return window(QStringLiteral("Kasomir")).isEmpty(); }));
    ASSERT_TRUE(retrying([&] { x.requestClose(retail); }, [&] { return window(QStringLiteral("Kasa")).isEmpty(); }));

    const struct {
        const char* keys;
        const char* title;
    } windowsOfTheMenu[] = {{"alt+a", "Artikli"}, {"alt+s", "Sifrarnici"}};
    for (const auto& w : windowsOfTheMenu) {
        const QString title = QLatin1String(w.title);
        QString opened;
        ASSERT_TRUE(retrying([&] { keys(menu, {QStringLiteral("key"), QLatin1String(w.keys)}); },
                             [&] { return !(opened = window(title)).isEmpty(); }))
            << w.title << " did not open";
        ASSERT_TRUE(retrying([&] { keys(opened, {QStringLiteral("key"), QStringLiteral("Escape")}); },
                             [&] { return window(title).isEmpty(); }));
    }
}

// "KO&NFIGURISANJE KASE" from the main menu, "Upis svih artikala" in the article window, then
// "Citanje iz kase": the simulator answers every write, and reading its table back gives the
// mirror's articles, which the window saves to "artikli.dat" when it closes.
TEST_F(AppE2eTest, ArticleWindowWritesAllArticlesToTheCashRegister)
{
    prepare(1, 0);
    ArticleMirror mirror;
    ASSERT_EQ(mirror.replaceAll({{QStringLiteral("0000000000001"), 1, QString(), QStringLiteral("HLEB"), 50, 0},
                                 {QStringLiteral("0000000000002"), 2, QStringLiteral("8601234567899"),
                                  QStringLiteral("MLEKO 1L"), 120, 1},
                                 {QStringLiteral("0000000000007"), 7, QString(), QStringLiteral("PICA"), 800, 2}}),
              QString());
    ASSERT_TRUE(ArticleMirrorFile(dir.path()).save(mirror).isEmpty());
    startSimulator(1, false, true, false, {QStringLiteral("--delay"), QStringLiteral("0")});
    XDisplay x(display);
    ASSERT_TRUE(x.ok());
    QString start, menu;
    ASSERT_NO_FATAL_FAILURE(openMenu(start, menu));
    QString artikli;
    ASSERT_TRUE(retrying([&] { keys(menu, {QStringLiteral("key"), QStringLiteral("alt+n")}); },
                         [&] { return !(artikli = window(QStringLiteral("Artikli"))).isEmpty(); }))
        << "the article window did not open";

    // The writes of a job, by article number, with the name each carried.
    const auto writes = [&] {
        QMap<int, QString> out;
        for (const QStringList& f : frames(true))
            if (f.size() > 47 && f[7] == QStringLiteral("74")) {
                QByteArray name;
                for (int i = 11; i < 47 && f[i] != QStringLiteral("FF") && f[i] != QStringLiteral("00"); ++i)
                    name.append(char(f[i].toUInt(nullptr, 16)));
                out.insert(int(f[9].toUInt(nullptr, 16) | f[10].toUInt(nullptr, 16) << 8), QString::fromLatin1(name));
            }
        return out;
    };
    const auto click = [&](int left, int top) {
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), artikli, QString::number(left),
                 QString::number(top), QStringLiteral("click"), QStringLiteral("1")});
    };
    // The trace holds a frame's bytes in hex: a cheap look for the last request of a job and
    // its answer.
    const auto answeredLast = [&](const char* request) {
        const QByteArray trace = testfiles::readFile(dir.filePath(QStringLiteral("sim.trace")));
        const qsizetype at = trace.lastIndexOf(request);
        return at >= 0 && trace.indexOf(" <- ", at) >= 0;
    };
    // Four thousand round trips of the program and the simulator.
    constexpr int kJobMs = 5 * kEventDeadlineMs;
    ASSERT_TRUE(retrying([&] { click(378, 472); }, [&] { return !writes().isEmpty(); })) << "no write was sent";
    ASSERT_TRUE(waitFor([&] { return answeredLast(" 74 38 9F 0F "); }, kJobMs))
        << "the job did not end: " << testfiles::readFile(dir.filePath(QStringLiteral("sim.trace"))).right(600).toStdString();
    const QMap<int, QString> written = writes();
    // The mirror's rows 1, 2 and 7, then every number after the last row emptied; the gap
    // between rows stays as the device holds it.
    EXPECT_EQ(written.size(), 3 + (3999 - 7));
    EXPECT_FALSE(written.contains(3));
    EXPECT_EQ(written.value(1), QStringLiteral("HLEB"));
    EXPECT_EQ(written.value(2), QStringLiteral("MLEKO 1L"));
    EXPECT_EQ(written.value(7), QStringLiteral("PICA"));
    EXPECT_EQ(written.value(8), QString());

    // "Citanje iz kase" reads the simulator's table back into the mirror.
    const qsizetype before = frames(true).size();
    ASSERT_TRUE(retrying([&] { click(78, 472); }, [&] { return frames(true).size() > before; }));
    ASSERT_TRUE(waitFor([&] { return answeredLast(" 73 02 9F 0F "); }, kJobMs)) << "the read did not end";
    ASSERT_TRUE(retrying([&] { x.requestClose(artikli); }, [&] { return window(QStringLiteral("Artikli")).isEmpty(); }));

    ArticleMirror saved;
    ASSERT_EQ(ArticleMirrorFile(dir.path()).load(saved).ishod, ArticleMirrorFile::Ishod::Ucitano);
    QStringList rows;
    for (int i = 0; i < saved.count(); ++i)
        rows << QStringLiteral("%1|%2|%3|%4").arg(saved.at(i).SIFRA).arg(saved.at(i).NAZIV).arg(saved.at(i).CENA).arg(
            saved.at(i).PORESKA_GRUPA);
    EXPECT_EQ(rows.join(u';').toStdString(), "1|HLEB|50|0;2|MLEKO 1L|120|1;7|PICA|800|2");
    EXPECT_EQ(saved.at(1).BARKOD, QStringLiteral("8601234567899"));
}

} // namespace
} // namespace kasomir::test
