// Sends a partial bill of table 3 by articles on a device model and is then killed by the test
// that started it.
//
//   split_crash_driver mdb|dbf FOLDER MODEL
//
// The restaurant database in FOLDER must exist. The program opens the restaurant screen and
// its partial bill by articles on the in-process simulator, chooses every line and pays them
// in cash; the device answers the bill's steps up to the second sale line and then
// no longer answers, so the third stays in flight. "SENT" is printed once it has gone and the
// program waits on its standard input. Any other dialog ends it with exit code 2.

#include "app/ProzoriRestorana.h"
#include "frontoffice/narudzbina/TfrmNarudzbina.h"
#include "frontoffice/rastavljanje/TFrmRastaviArt.h"
#include "frontoffice/rastavljanje/TfrmRastaviTure.h"
#include "frontoffice/rastavljanje/TfrmSpajanje.h"
#include "tests/e2e/restoran/RestoranEngine.h"
#include "tests/support/NoDialogs.h"

#include <QCoreApplication>

#include <cstdio>
#include <functional>

using namespace kasomir;
using kasomir::test::fail;
using kasomir::test::say;

namespace {

// Only the partial-bill window is shown; its work is done while it is open.
class SplitDialogs : public kasomir::test::NoDialogs {
public:
    std::function<void()> inWindow;
    void showModal(ModalModel& m) override
    {
        if (m.windowName() != QLatin1String("TFrmRastaviArt") || !inWindow)
            NoDialogs::showModal(m);
        m.onShow();
        inWindow();
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4 || (args[1] != QLatin1String("mdb") && args[1] != QLatin1String("dbf")))
        fail(QStringLiteral("usage: split_crash_driver mdb|dbf FOLDER MODEL"));
    const DatabaseKind kind = args[1] == QLatin1String("dbf") ? DatabaseKind::Dbf : DatabaseKind::Mdb;

    VirtualScheduler clock{QDateTime(QDate(2025, 3, 5), QTime(14, 7))};
    SplitDialogs service;
    e2e::RestoranEngine e(clock, service, kind, args[2], args[3].toInt());
    TfrmNarudzbina narudzbina(NarudzbinaContext{e.dm, e.link, e.front, e.settings});
    TfrmSpajanje spajanje(SpajanjeContext{e.dm, e.link, e.front, e.screen});
    const RastavljanjeContext context{e.screen, e.link, e.books, e.dm, e.front, e.settings, e.start, e.terminal};
    TFrmRastaviArt art(context);
    TfrmRastaviTure ture(context);
    ProzoriRestorana prozori(narudzbina, spajanje, art, ture);
    e.link.windows.poArtiklima = &art;
    e.link.windows.poTurama = &ture;
    e.screen.prozori = &prozori;
    e.open();

    int lines = 0;
    e.wire->beforeDevice = [&](const QByteArray& frame) {
        const quint8 sale = e.link.ModelKase == 1 ? 0x0B : e.link.ModelKase == 5 ? 0x05 : 0x03;
        if (frame.size() > 7 && quint8(frame[0]) == 0xAA && quint8(frame[7]) == sale && ++lines == 3) {
            e.device->faults().silentRequests = 1000;
            say("SENT");
        }
    };
    service.inWindow = [&] {
        while (art.ListArt.count() > 0)
            art.BtnNapred.click();
        art.edtUnosRest.setText(QStringLiteral("1000"));
        art.keyDown(RastavljanjeKey::KeypadPlus);
        art.keyUp(RastavljanjeKey::KeypadPlus);
        art.keyDown(RastavljanjeKey::Enter);
        // Less than the reply time-out: the step in flight is not yet resent.
        e.settle(TForm1::ReplyTimeoutMs - 500);
        if (lines < 3)
            fail(QStringLiteral("the third line was not sent"));
        std::getchar();
        std::exit(0);
    };
    e.screen.rba.click();
    e.screen.BtnRastavljanje.click();
    fail(QStringLiteral("the partial-bill window was not shown"));
}
