/*
 * Wires the device link to an in-process simulator and fake windows, then drives its start-up
 * check and main-menu sign-on through runEvent, as events on the virtual clock.
 */
#include "ReplyFixture.h"

#include "core/SilentAbort.h"
#include "device/link/StartupCheck.h"
#include "dialogs/TDialogMain.h"
#include "dialogs/TUputstvo.h"

namespace kasomir::test {

ReplyTest::ReplyTest()
{
    // The dialogs are built before the link and ask for its model through this pointer, getting 0
    // until it is set.
    linkPtr = &link;
    link.clockSetter = [](const QDateTime&) { ADD_FAILURE() << "the computer clock must not be set in tests"; };
    link.windows = windows.all();
    link.replies = &replies;
    link.FabrickiBroj = QStringLiteral("123456");
    link.frameSequence = 0x21;
}

Simulator& ReplyTest::connect(int model, SimOptions options, bool textFirmware, bool tcp)
{
    device = makeSimulator(model, clock, options, textFirmware);
    port = std::make_unique<SimTransport>(*device);
    link.ModelKase = model;
    link.konekcija = tcp ? 1 : 0;
    if (tcp)
        link.attachClient(port.get());
    else
        link.attachComPort(port.get());
    // The fixture keeps ownership of simulator and transport; the link is handed only a bare
    // pointer.
    return *device;
}

void ReplyTest::PocetnaProvera()
{
    runEvent([this] { kasomir::PocetnaProvera(link, windows.start); });
}

void ReplyTest::mainMenuShown()
{
    runEvent([this] { PrijavaGlavnogMenija(link, windows.start); });
}

int ReplyTest::command(const QByteArray& frame)
{
    // A frame too short to hold its command gives -1, which no real command can equal: quint8
    // keeps a byte such as 0xF0 at 240 instead of going negative.
    if (frame.startsWith(char(0xAA)))
        return frame.size() > 7 ? quint8(frame[7]) : -1;
    return frame.size() > 1 ? quint8(frame[1]) : -1;
}

ScriptedDialogService::Answer ReplyTest::ok()
{
    return [](ModalModel& m) {
        if (auto* main = dynamic_cast<TDialogMain*>(&m))
            main->Button1.click();
        else if (auto* u = dynamic_cast<TUputstvo*>(&m))
            u->BitBtn1.click();
        else
            m.close();
    };
}

} // namespace kasomir::test
