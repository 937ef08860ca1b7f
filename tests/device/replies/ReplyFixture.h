#pragma once

#include "core/VirtualScheduler.h"
#include "device/link/TForm1.h"
#include "device/replies/ReplyDispatcher.h"
#include "dialogs/Dialogs.h"
#include "sim/SimulatorFactory.h"
#include "tests/support/ScriptedDialogService.h"
#include "tests/support/SimTransport.h"

#include <gtest/gtest.h>

#include <memory>

namespace kasomir::test {

inline QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

// The windows as the reply handlers see them: the start window's flags and "&KASA", the
// configuration window, the retail entry and the article mirror.
class FakeWindows : public RetailScreenLink,
                    public RestaurantScreenLink,
                    public PartialBillLink,
                    public ArticleWindowLink,
                    public CodeListsLink,
                    public ConfigurationLink,
                    public MouseCursor,
                    public BillBookkeeping,
                    public StartWindowLink,
                    public ArticleMirrorLink {
public:
    StartWindowState start;
    bool kasaEnabled = false;
    bool configurationShowing = false;
    int configurationCloses = 0;
    int mirrorEmptied = 0;
    bool retailVisible = false;
    int entryEnabled = 0;

    bool isVisible() const override { return retailVisible; }
    void enableEntry() override { ++entryEnabled; }
    void focusEntry() override {}
    void enableTablesAndEntry() override {}
    void enableListsAndEntries() override {}
    void enableJobButtons(bool) override {}
    void enableDeviceReadButtons() override {}
    bool isShowing() const override { return configurationShowing; }
    void close() override
    {
        configurationShowing = false;
        ++configurationCloses;
    }
    void setHourglass() override {}
    void setDefault() override {}
    void OsveziSto(qint32, bool, bool) override {}
    void PovuciStavku() override {}
    void enableKasa() override { kasaEnabled = true; }
    void emptyMirror() override { ++mirrorEmptied; }

    LinkWindows all()
    {
        LinkWindows w{this, this, this, this, this, this, this, this, this, &start};
        w.startWindow = this;
        w.mirror = this;
        return w;
    }
};

// The device link with the real reply handlers, talking to an in-process simulator on the
// virtual clock.
class ReplyTest : public ::testing::Test {
protected:
    ReplyTest();

    // Connects a simulator of the model: on the serial port, or (model 4) as the TCP link.
    Simulator& connect(int model, SimOptions options = {}, bool textFirmware = false, bool tcp = false);

    // What the start window does to check the device: PocetnaProvera.
    void PocetnaProvera();
    // What the main menu does when it is shown.
    void mainMenuShown();

    // Every write to the device so far.
    const QList<QByteArray>& writes() const { return port->writes; }
    // The request bytes' command: byte 7 of a binary frame, byte 1 of a text frame.
    static int command(const QByteArray& frame);

    // Answers for the dialog service.
    static ScriptedDialogService::Answer ok();

    VirtualScheduler clock{QDateTime(QDate(2025, 3, 5), QTime(14, 7))};
    ScriptedDialogService service;
    TForm1* linkPtr = nullptr;
    Dialogs dialogs{service, [this] { return linkPtr ? linkPtr->ModelKase : 0; }};
    TForm1 link{clock, dialogs};
    ReplyDispatcher replies{link};
    FakeWindows windows;
    std::unique_ptr<Simulator> device;
    std::unique_ptr<SimTransport> port;
};

} // namespace kasomir::test
