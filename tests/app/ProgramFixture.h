#pragma once

#include "app/KasomirProgram.h"
#include "app/LinkPorts.h"
#include "core/VirtualScheduler.h"
#include "device/link/MemoryTransport.h"
#include "settings/SetKonfiguracija.h"
#include "sim/ScannerSim.h"
#include "sim/SimulatorFactory.h"
#include "sim/TerminalSim.h"
#include "tests/support/ScriptedDialogService.h"
#include "tests/support/SimTransport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace kasomir::test {

// A serial link to a peripheral simulator: writes go to it, its output arrives.
class PeripheralWire : public Transport {
public:
    std::function<void(QByteArrayView)> onWrite;
    void write(QByteArrayView bytes) override
    {
        if (onWrite)
            onWrite(bytes);
    }
    void ensureReader() override {}
    void arrive(const QByteArray& bytes) { deliver(bytes); }
};

// The program's ports with an in-process simulator behind the device's serial port or its
// TCP link, the card terminal's and the scanner's simulators behind theirs; opens can be
// made to fail as a missing cable or a switched-off printer would.
class SimPorts : public LinkPorts {
public:
    SimPorts(VirtualScheduler& clock, Simulator& device, bool overTcp);

    void open(Serial port, int com, const LinkSettings& settings) override;
    bool isOpen(Serial port) const override { return open_[int(port)]; }
    Transport& kasa() override { return *serial_; }
    Transport& citac() override { return citac_; }
    Transport& terminal() override { return terminal_; }
    void connectTcp(const QString& host, quint16 port, int timeoutMs) override;
    void disconnectTcp() override { tcpConnected_ = false; }
    bool tcpConnected() const override { return tcpConnected_; }
    Transport& tcp() override { return *tcp_; }

    // Every write to the device, on whichever link.
    QList<QByteArray> writes() const;

    // Opening this port fails with the component's error / leaves it closed.
    bool failsWithError[3] = {false, false, false};
    bool staysClosed[3] = {false, false, false};
    bool printerOff = false;

    int opens = 0;
    int connects = 0;
    QString host;
    quint16 tcpPort = 0;
    QString devicePath;

    TerminalSim cardTerminal;
    ScannerSim barcodeScanner;

private:
    PeripheralWire citac_;
    PeripheralWire terminal_;
    std::unique_ptr<Transport> serial_;
    std::unique_ptr<Transport> tcp_;
    bool open_[3] = {false, false, false};
    bool tcpConnected_ = false;
};

// A working folder with the demo database, an owner file and settings, the simulator of a
// model, the program on the virtual clock with the scripted dialog service.
class ProgramTest : public ::testing::Test {
protected:
    ProgramTest();

    // The settings a test starts from: the model on COM1, the database in the folder.
    SetKonfiguracija settingsFor(int model, bool tcp = false) const;
    void writeSettings(const SetKonfiguracija& s) const;
    // Creates the simulator and the program (after the folder is prepared).
    KasomirProgram& start(int model, SimOptions options = {}, bool tcp = false, bool textFirmware = false);
    // The start window's first activation, then time for the device to answer.
    void activate(int answerMs = 200);

    // "&KASA", the log-in with the code and the main menu, in which inMenu runs.
    void logIn(const QString& code, const std::function<void()>& inMenu);
    // The log-in with code 2, "&KASOMIR" and the retail screen, where the work runs once the
    // opening is acknowledged; the screen is closed after it. menuMs: time for what the menu
    // sends as it shows (the Mirast device's sign-on).
    void onRetailScreen(const std::function<void(TForm2&)>& work, int menuMs = 0);

    static ScriptedDialogService::Answer ok();
    bool kasaEnabled() const { return program->frmPocetna.BtnKasomir.enabled(); }
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    VirtualScheduler clock{QDateTime(QDate(2025, 3, 5), QTime(14, 7))};
    ScriptedDialogService service;
    // The service the program shows its windows with: the scripted one unless a test gives
    // it the real windows before start().
    DialogService* windowsService = &service;
    std::unique_ptr<Simulator> device;
    std::unique_ptr<SimPorts> ports;
    std::unique_ptr<KasomirProgram> program;
};

} // namespace kasomir::test
