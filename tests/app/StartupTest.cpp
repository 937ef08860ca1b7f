/*
 * Runs the program's start-up against simulated serial and TCP ports on a virtual clock, and
 * checks which frames go out, which windows appear and whether the device work ends up enabled.
 * The settings file is written before start(); faults and the expected windows are scripted next,
 * and activate() then sets the start-up going. That order matters because modal windows open from
 * inside the call that triggers them, so their answers must already be queued. One group of tests
 * repeats for a table of device models, while the others take one situation, such as a damaged
 * file or a closed port. The later tests go on to log-in, main menu, closing and free text.
 */
#include "tests/app/ProgramFixture.h"

#include "data/mirror/ArticleMirrorFile.h"
#include "settings/KonfiguracijaFile.h"
#include "tests/support/TestFiles.h"

namespace kasomir::test {
namespace {

using Serial = LinkPorts::Serial;

// The command of a request: byte 7 of a binary frame, byte 1 of a text frame.
int command(const QByteArray& frame)
{
    // The text check comes first because a text frame of more than seven bytes would otherwise be
    // read at byte 7, as if it were binary.
    if (frame.startsWith('\x5F'))
        return quint8(frame.at(1));
    // A frame of seven bytes or fewer has no byte 7 and gives -1, which cannot equal a command:
    // the quint8 cast keeps results between 0 and 255, so a byte 0xFF comes out as 255 and not as
    // -1.
    return frame.size() > 7 ? quint8(frame.at(7)) : -1;
}

// One row of the model table: the first four fields set up the run, the others say what to expect
// of it.
struct ModelCase {
    // Becomes the suffix of the test's name, so it has to be unique in the table and hold no
    // spaces or dashes.
    const char* name;
    int model;
    bool tcp;
    bool textFirmware;
    int firstCommand;
    // What link.ModelKase holds after the start-up; it can differ from the configured model, as in
    // the MirastBinary row, which goes in as 2 and comes out as 3.
    int modelAfter;
    // Where the start-up ends for a device that is not fiscalised.
    const char* notFiscalisedWindow;
};

// Model 2 appears twice because the firmware decides the outcome: binary ends as model 3, text
// stays 2. Model 4 appears twice to cover both the serial and the TCP transport.
const ModelCase kModels[] = {
    {"Lumar", 1, false, false, 0x7F, 1, "TUputstvo"},
    {"MirastBinary", 2, false, false, 0x01, 3, "TUputstvo"},
    {"MirastText", 2, false, true, 0x01, 2, "TDialogMain"},
    {"PrinterSerial", 4, false, false, 0x20, 4, "TUputstvo"},
    {"PrinterTcp", 4, true, false, 0x20, 4, "TUputstvo"},
    {"Zenro", 5, false, false, 0x7F, 5, "TUputstvo"},
};

// Three tests over six rows give eighteen runs, each on a freshly built fixture, so no run sees
// the files or ports of another.
class StartupByModel : public ProgramTest, public ::testing::WithParamInterface<ModelCase> {};

TEST_P(StartupByModel, FiscalisedDeviceEnablesKasa)
{
    const ModelCase& c = GetParam();
    // The transport is given twice, to the settings here and to start() below, and the two must
    // agree for the program to reach the simulator.
    writeSettings(settingsFor(c.model, c.tcp));
    start(c.model, {}, c.tcp, c.textFirmware);
    activate(c.textFirmware ? 4000 : 200);

    // An ASSERT, because first() on the next line needs a non-empty list.
    ASSERT_FALSE(ports->writes().isEmpty());
    EXPECT_EQ(command(ports->writes().first()), c.firstCommand);
    EXPECT_TRUE(kasaEnabled());
    EXPECT_EQ(program->frmPocetna.state.deviceReady, 1);
    EXPECT_EQ(program->link.ModelKase, c.modelAfter);
    EXPECT_EQ(program->frmPocetna.Caption.caption(), QStringLiteral("Kasomir v5.7.1"));
    // Over TCP the serial open counter must stay at 0, and the program must have paused for at
    // least 1000 ms in total on the virtual clock. The serial rows check the device path instead.
    if (c.tcp) {
        EXPECT_EQ(ports->host, QStringLiteral("127.0.0.1"));
        EXPECT_EQ(ports->tcpPort, 1024);
        EXPECT_EQ(ports->opens, 0);
        EXPECT_GE(clock.totalPausedMs(), 1000);
    } else {
        EXPECT_EQ(ports->devicePath, QStringLiteral("/dev/pts/kasa"));
    }
}

TEST_P(StartupByModel, DeviceNotFiscalisedLeavesKasaDisabled)
{
    const ModelCase& c = GetParam();
    writeSettings(settingsFor(c.model, c.tcp));
    start(c.model, SimOptions{QStringLiteral("123456"), false, 20}, c.tcp, c.textFirmware);
    // The window depends on the row: TDialogMain for the text firmware, TUputstvo for the other
    // five.
    service.expect(QLatin1String(c.notFiscalisedWindow), ok());
    activate(c.textFirmware ? 4000 : 200);
    // Ten more virtual seconds pass before the checks, so that something arriving late and
    // enabling the device work would still be caught.
    clock.advance(10000);

    EXPECT_FALSE(kasaEnabled());
    EXPECT_EQ(program->frmPocetna.state.deviceReady, 0);
}

TEST_P(StartupByModel, SilentDeviceEndsAtTheInstructionsWindow)
{
    const ModelCase& c = GetParam();
    writeSettings(settingsFor(c.model, c.tcp));
    start(c.model, {}, c.tcp, c.textFirmware);
    device->faults().silentRequests = 100;
    // Silence ends at the same window in all six rows, including the text firmware, which ends at
    // TDialogMain when the device answers but is not fiscalised.
    service.expect(QStringLiteral("TUputstvo"), ok());
    activate(20000);

    EXPECT_FALSE(kasaEnabled());
}

// The lambda turns the row's name into the suffix, giving for example
// Models/StartupByModel.SilentDeviceEndsAtTheInstructionsWindow/PrinterTcp, which can then be
// picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Models, StartupByModel, ::testing::ValuesIn(kModels),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramTest, StartupStoppedAtTheDatabaseOpensNoPortAndSendsNothing)
{
    SetKonfiguracija s = settingsFor(1);
    s.putanjaBaza = path(QStringLiteral("nema"));
    // A scanner port is configured on purpose: without it, zero opened ports would say nothing
    // about whether the scanner is held back too.
    s.BarKodPort = 2;
    writeSettings(s);
    start(1);
    service.expect(QStringLiteral("TUputstvo"), ok());
    activate(5000);

    EXPECT_EQ(ports->opens, 0);
    EXPECT_EQ(ports->connects, 0);
    EXPECT_TRUE(ports->writes().isEmpty());
    EXPECT_FALSE(kasaEnabled());
}

TEST_F(ProgramTest, PrinterSwitchedOffOnTcpShowsTheInstructionsOnceAndConfigurationOkConnectsLater)
{
    writeSettings(settingsFor(4, true));
    start(4, {}, true);
    // Set before activate(), since the connection attempt happens during the start-up.
    ports->printerOff = true;
    service.expect(QStringLiteral("TUputstvo"), ok());
    activate(10000);

    // Exactly one attempt is allowed, however long the activation runs: a retry loop would raise
    // the count and could show the instructions again.
    EXPECT_EQ(ports->connects, 1);
    EXPECT_TRUE(ports->writes().isEmpty());
    EXPECT_FALSE(kasaEnabled());
    EXPECT_EQ(program->frmPocetna.state.startupCheck, 0);
    // Settles the first part here, so a window that failed to appear is reported before the next
    // one is scripted.
    service.verify();

    // The printer is switched on; the configuration window's OK connects and checks again,
    // and the device's answer closes the window.
    ports->printerOff = false;
    // The handler runs while the configuration window is open. Its click starts the connection,
    // and the clock has to advance inside the handler because the answer that closes the window
    // arrives on virtual time.
    service.expect(QStringLiteral("TFrmKonf"), [this](ModalModel&) {
        program->FrmKonf.BitBtn1.click();
        clock.advance(200);
    });
    program->frmPocetna.BtnKonfihuracija.click();

    // The counter is cumulative: one attempt from the start-up and one from the OK button.
    EXPECT_EQ(ports->connects, 2);
    EXPECT_TRUE(kasaEnabled());
}

TEST_F(ProgramTest, SerialPortErrorDisablesTheMenusKasomir)
{
    writeSettings(settingsFor(1));
    start(1);
    ports->failsWithError[int(Serial::Kasa)] = true;
    service.expect(QStringLiteral("TUputstvo"), ok());
    activate();

    // Looks at the main menu's own button, where most start-up tests ask kasaEnabled().
    EXPECT_FALSE(program->Glavna.Kasa.enabled());
    EXPECT_TRUE(ports->writes().isEmpty());
}

TEST_F(ProgramTest, ScannerOrTerminalPortThatDoesNotOpenStopsBeforeTheDevicePort)
{
    // Both ports are configured in both passes, but one of them stays closed in each, which shows
    // that either failure alone is enough to stop the start-up before the device port.
    for (const Serial port : {Serial::Citac, Serial::Terminal}) {
        SCOPED_TRACE(int(port));
        SetKonfiguracija s = settingsFor(1);
        s.BarKodPort = 3;
        s.EFTPos = 4;
        writeSettings(s);
        start(1);
        ports->staysClosed[int(port)] = true;
        service.expect(QStringLiteral("TUputstvo"), ok());
        activate();

        EXPECT_FALSE(ports->isOpen(Serial::Kasa));
        EXPECT_TRUE(ports->writes().isEmpty());
        // Checked inside the loop so that a window missed in the first pass cannot be made up for
        // by the second.
        service.verify();
    }
}

TEST_F(ProgramTest, MissingOwnerFileStopsStartupWithAFileError)
{
    QFile::remove(path(QStringLiteral("vlasnik.ini")));
    writeSettings(settingsFor(1));
    start(1);
    service.expectMessage();
    activate();

    EXPECT_EQ(service.last().window, QStringLiteral("error"));
    EXPECT_TRUE(service.last().text.contains(QStringLiteral("vlasnik.ini")));
    // No port was opened, so the owner file has to be read before the ports are touched.
    EXPECT_EQ(ports->opens, 0);
}

TEST_F(ProgramTest, OwnerBlockAndSettingsReachTheConfigurationWindow)
{
    SetKonfiguracija s = settingsFor(2);
    s.IBFM = QStringLiteral("778899");
    writeSettings(s);
    start(2);
    activate();

    // The owner block keeps its line breaks, including the one after the last line.
    EXPECT_EQ(program->FrmKonf.reVlasnik.text(), QStringLiteral("Prodavnica\nBeograd\n"));
    EXPECT_EQ(program->FrmKonf.EdtBroj.text(), QStringLiteral("778899"));
    EXPECT_FALSE(program->FrmKonf.cbZaokruzi.enabled());
    // The one IBFM setting has to arrive in two places: the edit box of the configuration window
    // and the number the link holds.
    EXPECT_EQ(program->link.FabrickiBroj, QStringLiteral("778899"));
    // The exact sequence number is left open; the checks accept 1 to 49, both ends included.
    EXPECT_GE(program->link.frameSequence, 1);
    EXPECT_LE(program->link.frameSequence, 49);
}

TEST_F(ProgramTest, DamagedSettingsFileIsReportedAndKeptAndTheDefaultsApply)
{
    const struct {
        QByteArray file;
        const char* names; // what the message says of the file
    } cases[] = {
        {"{\"Model\": 4,", "Konfiguracija.dat"},
        // Values outside what the settings hold: the message names the key.
        {R"({"Model": 99})", "kljuc Model"},
        {R"({"TipBaze": 9})", "kljuc TipBaze"},
        {R"({"Duzina": 2147483647})", "kljuc Duzina"},
        {R"({"Duzina": -5})", "kljuc Duzina"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // The list of shown windows carries over from pass to pass, so its size beforehand is the
        // index of this pass's first window. With two entries already there, the new message is at
        // index 2.
        const qsizetype before = service.shown().size();
        testfiles::writeFile(path(QStringLiteral("Konfiguracija.dat")), c.file);
        start(1);
        // Two windows are expected in this order: the message about the file, then the
        // instructions.
        service.expectMessage().expect(QStringLiteral("TUputstvo"), ok());
        activate(5000);

        ASSERT_GT(service.shown().size(), before);
        const QString shown = service.shown()[before].text;
        EXPECT_TRUE(shown.contains(QStringLiteral("Konfiguracija.dat")));
        EXPECT_TRUE(shown.contains(QLatin1String(c.names))) << shown.toStdString();
        // The settings must equal a default-constructed object as a whole. Nothing read before the
        // damage may remain, such as the 4 in the file that breaks off after its Model key.
        EXPECT_EQ(program->settings, SetKonfiguracija{});
        EXPECT_EQ(program->link.DuzinaNaziva, 36);
        // The bytes must be unchanged, so the start-up may not save the defaults over a file the
        // user could still repair.
        EXPECT_EQ(testfiles::readFile(path(QStringLiteral("Konfiguracija.dat"))), c.file);
    }
}

TEST_F(ProgramTest, DamagedArticleMirrorIsReportedAndStartupGoesOn)
{
    // The first line is followed by one that is not the column line, so the reader has to give up
    // after the header.
    const QByteArray damaged = "KASOMIR ARTIKLI 1\nnot the columns\n";
    testfiles::writeFile(path(QStringLiteral("artikli.dat")), damaged);
    writeSettings(settingsFor(1));
    start(1);
    service.expectMessage();
    activate();

    EXPECT_TRUE(service.shown().first().text.contains(QStringLiteral("artikli.dat")));
    // A damaged mirror leaves an empty article set but does not block the device work, unlike
    // damaged settings, which lead to the instructions window.
    EXPECT_TRUE(program->setArtikli.isEmpty());
    EXPECT_TRUE(kasaEnabled());
    EXPECT_EQ(testfiles::readFile(path(QStringLiteral("artikli.dat"))), damaged);
}

TEST_F(ProgramTest, StartupRunsOnlyAtTheFirstActivation)
{
    writeSettings(settingsFor(1));
    start(1);
    activate();
    // Taken after the first activation, so an equal count at the end means that the second one
    // sent no frame.
    const auto sent = ports->writes().size();

    service.expect(QStringLiteral("TForm3"), [this](ModalModel&) { program->Form3.BitBtn2.click(); });
    program->frmPocetna.BtnKasomir.click();
    activate();

    EXPECT_EQ(ports->writes().size(), sent);
    EXPECT_TRUE(kasaEnabled());
}

TEST_F(ProgramTest, LogInRunsTheMainMenuWithTheOperatorsRights)
{
    writeSettings(settingsFor(1));
    start(1);
    activate();

    // Starts as true so that the check below also fails if the main menu's handler never runs.
    bool artikli = true;
    service.expect(QStringLiteral("TForm3"), [this](ModalModel&) {
        program->Form3.edtSifra.setText(QStringLiteral("2"));
        program->Form3.BitBtn1.click();
    });
    // The button is read while the menu is open, because the rights belong to the operator who has
    // just logged in. Closing the menu lets the click on BtnKasomir return.
    service.expect(QStringLiteral("TGlavna"), [&](ModalModel& m) {
        artikli = program->Glavna.Artikli.enabled();
        m.close();
    });
    program->frmPocetna.BtnKasomir.click();

    EXPECT_FALSE(artikli);
    EXPECT_TRUE(program->Glavna.Kasa.enabled());
    // The operator's number has to reach both the sales state and the link's current item; code
    // "2" logs in operator 2.
    EXPECT_EQ(program->front.sales.BrojOperatera, 2);
    EXPECT_EQ(program->link.TekucaStavka.operater, 2);
    EXPECT_EQ(program->Glavna.Caption.caption(), QStringLiteral("Kasomir v5.7.1"));
}

TEST_F(ProgramTest, MainMenuSignsOperatorOneOnToTheMirastDevice)
{
    for (const int model : {1, 2}) {
        SCOPED_TRACE(model);
        writeSettings(settingsFor(model));
        start(model);
        activate();
        const auto sent = ports->writes().size();

        // prikazi() opens the menu directly, without the log-in window, so TGlavna is the one
        // window to script.
        service.expect(QStringLiteral("TGlavna"), [](ModalModel& m) { m.close(); });
        program->prikazi();

        const auto writes = ports->writes();
        if (model == 2) {
            // Model 2 must send exactly one frame. The ASSERT makes sure that last() below is that
            // new frame and not one left from the start-up.
            ASSERT_EQ(writes.size(), sent + 1);
            EXPECT_EQ(command(writes.last()), 0x01);
            EXPECT_EQ(program->frmPocetna.state.linkPhase, QStringLiteral("PRIJAVA"));
        } else {
            EXPECT_EQ(writes.size(), sent);
        }
        // Gives the device time to answer the sign-on before the next pass or the end of the test.
        clock.advance(200);
        service.verify();
    }
}

TEST_F(ProgramTest, ClosingWithTheFiscalPrinterModeAsksFirst)
{
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        writeSettings(settingsFor(5));
        start(5);
        activate();
        const auto sent = ports->writes().size();

        service.expectQuestion(yes);
        program->frmPocetna.FormClose();

        EXPECT_EQ(service.last().title, QStringLiteral("Potvrda!"));
        EXPECT_EQ(service.last().text, QStringLiteral("Da li zelite da izadjete iz rezima fiskalnog stampaca?"));
        // "Yes" sends one more frame and "no" sends none, so the answer decides whether the device
        // hears of the closing at all.
        EXPECT_EQ(ports->writes().size(), yes ? sent + 1 : sent);
        service.verify();
    }
}

TEST_F(ProgramTest, ClosingDropsTheTcpLink)
{
    writeSettings(settingsFor(4, true));
    start(4, {}, true);
    activate();
    // Without this check the test would also pass if the link had never come up.
    ASSERT_TRUE(ports->tcpConnected());

    program->frmPocetna.FormClose();

    EXPECT_FALSE(ports->tcpConnected());
}

} // namespace
} // namespace kasomir::test

namespace kasomir::test {
namespace {

TEST_F(ProgramTest, FreeTextOkQueuesTheLinesAndStartsTheDocument)
{
    writeSettings(settingsFor(4, true));
    start(4, {}, true);
    activate();
    // Stands for a line left from a longer earlier document. If beginFreeText() overwrote just the
    // two given entries, this number 6 would survive and the check on index 5 would fail.
    program->link.freeTextLines[5].number = 6;
    const auto sent = ports->writes().size();

    program->beginFreeText({{1, QStringLiteral("PRVI"), 0}, {2, QStringLiteral("DRUGI"), 1}});

    EXPECT_EQ(program->link.freeTextLines[1].text, QStringLiteral("DRUGI"));
    EXPECT_EQ(program->link.freeTextLines[1].bold, 1);
    // Lines given as 1 and 2 are stored at indexes 0 and 1, so index 2 is the first unused entry,
    // marked by number 0.
    EXPECT_EQ(program->link.freeTextLines[2].number, 0);
    EXPECT_EQ(program->link.freeTextLines[5].number, 0);
    EXPECT_EQ(program->link.freeTextJob, 1);
    EXPECT_EQ(program->link.auxCommandPending, 1);
    // The call itself sends one frame; the job and the pending command are still set to 1 when it
    // returns.
    EXPECT_EQ(ports->writes().size(), sent + 1);
}

} // namespace
} // namespace kasomir::test
