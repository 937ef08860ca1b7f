/*
 * Runs a scripted day in the shop through the real program's screens, with a simulated device and
 * a virtual clock, and times the steps on the wall clock. Most of the script is in the modal
 * windows' answers: a click opens a window, showModal runs its answer before the click returns,
 * and that answer may click on into further windows. One timer is shared by them all, started just
 * before an action and read where its result shows. The presence of a figure then proves to the
 * caller that the nested window was reached; otherwise an exception ends the run.
 */
#include "bench/shop/ShopSession.h"

#include "app/KasomirProgram.h"
#include "bench/support/SilentDialogs.h"
#include "core/VirtualScheduler.h"
#include "device/link/MemoryTransport.h"
#include "reports/engine/RegionalDate.h"
#include "reports/engine/Report.h"
#include "settings/KonfiguracijaFile.h"
#include "sim/SimulatorFactory.h"
#include "tests/support/SimTransport.h"

#include <QElapsedTimer>
#include <QFile>

#include <functional>
#include <stdexcept>

namespace kasomir::bench {

namespace {

// The device on the serial port; nothing behind the scanner's and the terminal's ports.
class SessionPorts : public LinkPorts {
public:
    // Both the clock and the device are held by the caller and must outlive the ports.
    SessionPorts(VirtualScheduler& clock, Simulator& device) : kasa_(device), citac_(clock), terminal_(clock), tcp_(clock) {}
    // Only a flag is kept: the settings are ignored, so no real port is touched and opening cannot
    // fail. The port's number must be 0 to 2, the size of open_.
    void open(Serial port, int, const LinkSettings&) override { open_[int(port)] = true; }
    bool isOpen(Serial port) const override { return open_[int(port)]; }
    Transport& kasa() override { return kasa_; }
    Transport& citac() override { return citac_; }
    Transport& terminal() override { return terminal_; }
    void connectTcp(const QString&, quint16, int) override {}
    void disconnectTcp() override {}
    bool tcpConnected() const override { return false; }
    Transport& tcp() override { return tcp_; }

private:
    SimTransport kasa_;
    MemoryTransport citac_;
    MemoryTransport terminal_;
    MemoryTransport tcp_;
    bool open_[3] = {false, false, false};
};

// Answers each modal window by its name; a window without an answer is closed at once.
class SessionDialogs : public SilentDialogs {
public:
    // Keyed by windowName(). The functions capture locals of runShopSession by reference, so they
    // may run only while it does.
    std::map<QString, std::function<void(ModalModel&)>> answers;

    void showModal(ModalModel& model) override
    {
        model.onShow();
        model.setShowing(true);
        // Looked up after onShow, so an answer finds the window already filled and marked as
        // showing. Answers can nest, because one that clicks a button may come back here for
        // another window.
        const auto answer = answers.find(model.windowName());
        if (answer != answers.end())
            answer->second(model);
        model.setShowing(false);
    }
};

// Lays the report out, as the preview does before it shows the first page.
class LayingOutViewer : public report::ReportViewer {
public:
    void preview(report::Report& report) override { pages = int(report.generate().pages.size()); }
    // Stays -1 until a report is laid out, which tells "never previewed" from a count of pages.
    int pages = -1;
};

[[noreturn]] void fail(const char* what) { throw std::runtime_error(what); }

// Advances the virtual clock in small steps until the condition holds (at most a minute).
void await(VirtualScheduler& clock, const std::function<bool()>& done, const char* what)
{
    // The condition is asked before each step, so one that already holds moves no virtual time.
    // Waiting itself is free, but the work that falls due during a step runs in real time and
    // counts in the caller's figure.
    for (int ms = 0; ms < 60000; ms += 10) {
        if (done())
            return;
        clock.advance(10);
    }
    fail(what);
}

double msSince(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

double statusMb(const QByteArray& key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // A line such as "VmRSS:   51200 kB" is cut after the colon, trimmed and split at the space,
    // giving 51200 / 1024 = 50 MB. A missing key or file gives -1.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

} // namespace

Figures runShopSession(DatabaseKind kind, const QString& databaseFolder, const QString& workFolder, const QDateTime& now)
{
    // The settings and owner files are written before the program is built on the same folder. The
    // port path below only fills the setting, as SessionPorts opens nothing.
    SetKonfiguracija settings;
    settings.Model = 1;
    settings.IBFM = QStringLiteral("123456");
    settings.TipBaze = int(kind);
    settings.putanjaBaza = databaseFolder;
    settings.ComPutanje = {{1, QStringLiteral("/dev/pts/kasa")}};
    if (!KonfiguracijaFile(workFolder).save(settings).isEmpty())
        fail("the settings file could not be written");
    QFile owner(workFolder + QStringLiteral("/vlasnik.ini"));
    if (!owner.open(QIODevice::WriteOnly) || owner.write("Prodavnica\nBeograd\n\n") < 0)
        fail("the owner file could not be written");
    // Closing flushes the buffered text to the file now; the QFile itself lives until the function
    // returns.
    owner.close();

    Figures figures;
    VirtualScheduler clock{now};
    SessionDialogs dialogs;
    std::unique_ptr<Simulator> device = makeSimulator(1, clock, SimOptions{});
    SessionPorts ports(clock, *device);

    QElapsedTimer t;
    // Start-up covers the program's construction as well as the wait for its button.
    t.start();
    KasomirProgram program(clock, dialogs, ports, workFolder);
    program.frmPocetna.FormActivate();
    await(clock, [&] { return program.frmPocetna.BtnKasomir.enabled(); }, "\"&KASA\" was not enabled");
    figures["startup_ms"] = msSince(t);

    LayingOutViewer viewer;
    program.preview = &viewer;
    program.izvestaji.setViewer(&viewer);
    TForm2& screen = program.Form2;
    SalesState& sales = program.front.sales;
    const auto press = [&](RetailKey key) {
        screen.keyDown(key);
        screen.keyUp(key);
    };
    // Enter on a typed code until the line is booked and the entry takes the next one.
    const auto sellLine = [&](const char* name) {
        // Taken before Enter, since the wait looks for exactly one line more. The "2" typed here
        // is an entry on the retail screen, unrelated to the operator's code below.
        const int line = sales.SledeciRed;
        screen.edtUnos.setText(QStringLiteral("2"));
        t.start();
        press(RetailKey::Enter);
        await(clock, [&] { return sales.SledeciRed == line + 1 && screen.edtUnos.enabled(); }, "a line was not booked");
        figures[name] = msSince(t);
    };

    // Enter on an empty entry: the bill paid in cash, until the next one is open.
    const auto payInCash = [&] {
        // The entry must be empty here, so this follows a completed sellLine. The change of bill
        // number shows that the payment went through, and the further 500 ms run what is still due
        // before the next line is timed.
        const int bill = sales.BrojRacuna;
        press(RetailKey::Enter);
        await(clock, [&] { return sales.BrojRacuna != bill && screen.edtUnos.enabled(); }, "the bill was not paid");
        clock.advance(500);
    };

    // The cashier (operator 2) sells; the administrator (operator 1) opens the back office.
    QString code = QStringLiteral("2");
    // Reads `code` when the window opens, so changing that variable switches the operator at the
    // next log-in.
    dialogs.answers[QStringLiteral("TForm3")] = [&](ModalModel&) {
        program.Form3.edtSifra.setText(code);
        program.Form3.BitBtn1.click();
    };
    dialogs.answers[QStringLiteral("TForm2")] = [&](ModalModel& m) {
        await(clock, [&] { return screen.edtUnos.enabled(); }, "the retail screen did not open its bill");
        // The timer was started in the main menu's answer, just before its Kasa button was
        // clicked; sellLine restarts it.
        figures["open_kasa_ms"] = msSince(t);
        sellLine("first_line_ms");
        payInCash();
        sellLine("later_bill_line_ms");
        payInCash();
        t.start();
        press(RetailKey::F9);
        // F9 has returned only after the list's window was answered and closed, so its figure must
        // exist by now.
        if (!figures.count("racuni_ms"))
            fail("F9 did not show the bills list");
        m.close();
    };
    dialogs.answers[QStringLiteral("TfrmRacuni")] = [&](ModalModel& m) {
        figures["racuni_ms"] = msSince(t);
        m.close();
    };
    dialogs.answers[QStringLiteral("TfrmArtMain")] = [&](ModalModel& m) {
        figures["katalog_ms"] = msSince(t);
        m.close();
    };
    dialogs.answers[QStringLiteral("TfrmIzvestaji")] = [&](ModalModel& m) {
        program.izvestaji.frmIzvestaji.BtnPromet.click();
        m.close();
    };
    dialogs.answers[QStringLiteral("TfrmPromet")] = [&](ModalModel& m) {
        TfrmPromet& promet = program.izvestaji.frmPromet;
        promet.edtDatumPrometa.setText(regionalDateText(now.date()));
        // Started after the date is typed, so only the button's work is timed. The viewer lays the
        // pages out within the click, which is why the count can be checked straight after it.
        t.start();
        promet.BtnStampajPromet.click();
        if (viewer.pages < 1)
            fail("the daily turnover was not laid out");
        figures["turnover_ms"] = msSince(t);
        m.close();
    };
    dialogs.answers[QStringLiteral("TGlavna")] = [&](ModalModel& m) {
        // The main menu opens once per log-in, and `code` decides which half of the script runs.
        if (code == QStringLiteral("2")) {
            t.start();
            program.Glavna.Kasa.click();
            if (!figures.count("later_bill_line_ms"))
                fail("the retail screen did not sell");
            m.close();
            return;
        }
        t.start();
        program.Glavna.Artikli.click();
        if (!figures.count("katalog_ms"))
            fail("\"&ARTIKLI\" did not show the catalogue");
        program.Glavna.BitBtn1.click();
        if (!figures.count("turnover_ms"))
            fail("the daily turnover did not run");
        m.close();
    };
    program.frmPocetna.BtnKasomir.click();
    // The second log-in takes the administrator's branch of the main menu, whose last figure is
    // checked below.
    code = QStringLiteral("1");
    program.frmPocetna.BtnKasomir.click();
    if (!figures.count("turnover_ms"))
        fail("the log-in did not reach the main menu");

    // Read while the program is still alive, so its loaded data counts, together with the
    // simulator's, which shares the process.
    figures["resident_MB"] = statusMb("VmRSS");
    figures["peak_MB"] = statusMb("VmHWM");
    return figures;
}

} // namespace kasomir::bench
