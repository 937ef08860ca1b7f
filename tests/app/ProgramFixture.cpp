/*
 * Sets up a folder with a database and settings, puts a simulated fiscal device, card terminal and
 * scanner behind in-memory ports, and runs the real program on them under a virtual clock. A test
 * writes the settings, calls start() and then activate(), and enters the program by a click on the
 * opening form. Modal forms are answered from a script, so their answers must be queued before
 * that click.
 */
#include "tests/app/ProgramFixture.h"

#include "settings/KonfiguracijaFile.h"
#include "tests/support/TestFiles.h"
#include "tools/InitDb.h"

#include <cerrno>

namespace kasomir::test {

SimPorts::SimPorts(VirtualScheduler& clock, Simulator& device, bool overTcp) : cardTerminal(clock), barcodeScanner(clock)
{
    // Both directions are joined here: what the program writes to the terminal's port feeds the
    // simulator, and the simulator's output arrives at that port. The callbacks hold this object's
    // address, so it must stay where it was built.
    terminal_.onWrite = [this](QByteArrayView bytes) { cardTerminal.feed(bytes); };
    cardTerminal.setOutput([this](const QByteArray& bytes) { terminal_.arrive(bytes); });
    barcodeScanner.setOutput([this](const QByteArray& bytes) { citac_.arrive(bytes); });
    // The device answers on one link only. The other is a plain recorder, so bytes sent over the
    // wrong link still appear in writes().
    if (overTcp) {
        serial_ = std::make_unique<MemoryTransport>(clock);
        tcp_ = std::make_unique<SimTransport>(device);
    } else {
        serial_ = std::make_unique<SimTransport>(device);
        tcp_ = std::make_unique<MemoryTransport>(clock);
    }
}

void SimPorts::open(Serial port, int com, const LinkSettings& settings)
{
    // Counted before the failure check, so refused attempts count too.
    ++opens;
    if (port == Serial::Kasa)
        devicePath = settings.devicePath(com);
    if (failsWithError[int(port)])
        throw TransportError(openErrorText(ENOENT));
    // A port marked to stay closed raises no error; only isOpen() tells. With failsWithError the
    // call throws above and never gets here.
    open_[int(port)] = !staysClosed[int(port)];
}

void SimPorts::connectTcp(const QString& h, quint16 port, int)
{
    ++connects;
    // The address is noted before a refusal, so a test can check where the program tried to
    // connect even when the printer is off.
    host = h;
    tcpPort = port;
    if (printerOff)
        throw TransportError(QStringLiteral("Connection refused"));
    tcpConnected_ = true;
}

QList<QByteArray> SimPorts::writes() const
{
    QList<QByteArray> out;
    // Frames are grouped by link, serial before TCP, and not by time across the two. The static
    // cast holds because the constructor creates only these two transport classes.
    for (const Transport* t : {serial_.get(), tcp_.get()}) {
        if (auto* sim = dynamic_cast<const SimTransport*>(t))
            out += sim->writes;
        else
            for (const auto& w : static_cast<const MemoryTransport*>(t)->written)
                out << w.bytes;
    }
    return out;
}

ProgramTest::ProgramTest()
{
    createDatabase(DatabaseKind::Mdb, dir.path(), true);
    testfiles::writeFile(path(QStringLiteral("vlasnik.ini")), "Prodavnica\nBeograd\n\n");
}

SetKonfiguracija ProgramTest::settingsFor(int model, bool tcp) const
{
    SetKonfiguracija s;
    s.Model = model;
    s.IBFM = QStringLiteral("123456");
    s.putanjaBaza = dir.path();
    s.ComPutanje = {{1, QStringLiteral("/dev/pts/kasa")}};
    if (tcp) {
        s.konekcija = 1;
        s.IP = QStringLiteral("127.0.0.1");
    }
    return s;
}

void ProgramTest::writeSettings(const SetKonfiguracija& s) const
{
    ASSERT_TRUE(KonfiguracijaFile(dir.path()).save(s).isEmpty());
}

KasomirProgram& ProgramTest::start(int model, SimOptions options, bool tcp, bool textFirmware)
{
    // The program uses the ports and the ports use the device, so they are torn down in that order
    // before the old device is replaced.
    program.reset();
    ports.reset();
    device = makeSimulator(model, clock, options, textFirmware);
    ports = std::make_unique<SimPorts>(clock, *device, tcp);
    program = std::make_unique<KasomirProgram>(clock, *windowsService, *ports, dir.path());
    return *program;
}

void ProgramTest::activate(int answerMs)
{
    program->frmPocetna.FormActivate();
    // Without this the device's answers to the start-up requests would never arrive.
    clock.advance(answerMs);
}

void ProgramTest::logIn(const QString& code, const std::function<void()>& inMenu)
{
    // Both answers are queued first, since the click at the end returns only after the menu has
    // closed.
    service.expect(QStringLiteral("TForm3"), [this, code](ModalModel&) {
        program->Form3.edtSifra.setText(code);
        program->Form3.BitBtn1.click();
    });
    service.expect(QStringLiteral("TGlavna"), [inMenu](ModalModel& m) {
        inMenu();
        m.close();
    });
    program->frmPocetna.BtnKasomir.click();
}

ScriptedDialogService::Answer ProgramTest::ok()
{
    return [](ModalModel& m) {
        if (auto* u = dynamic_cast<TUputstvo*>(&m))
            u->BitBtn1.click();
        else if (auto* d = dynamic_cast<TDialogMain*>(&m))
            d->Button1.click();
        else if (auto* d = dynamic_cast<TDialog*>(&m))
            d->close();
        else
            m.close();
    };
}

// Only queues the answers; the caller clicks BtnKasomir itself and can queue further messages
// before that.
void ProgramTest::onRetailScreen(const std::function<void(TForm2&)>& work, int menuMs)
{
    service.expect(QStringLiteral("TForm3"), [this](ModalModel&) {
        program->Form3.edtSifra.setText(QStringLiteral("2"));
        program->Form3.BitBtn1.click();
    });
    service.expect(QStringLiteral("TGlavna"), [this, menuMs](ModalModel& m) {
        clock.advance(menuMs);
        program->Glavna.Kasa.click();
        m.close();
    });
    service.expect(QStringLiteral("TForm2"), [this, work](ModalModel& m) {
        // Lets the screen's opening exchange with the device finish before the test's own work
        // starts.
        clock.advance(500);
        work(program->Form2);
        m.close();
    });
}

} // namespace kasomir::test
