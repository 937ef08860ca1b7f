#pragma once

#include "core/VirtualScheduler.h"
#include "data/TfrmArtMain.h"
#include "data/mirror/ArticleMirror.h"
#include "device/books/BillBooks.h"
#include "device/check/ArticleCheck.h"
#include "device/eft/BarcodeScanner.h"
#include "device/eft/CardTerminal.h"
#include "device/link/TForm1.h"
#include "device/replies/OpenBillDialog.h"
#include "device/replies/ReplyDispatcher.h"
#include "dialogs/Dialogs.h"
#include "frontoffice/FrontofficeState.h"
#include "frontoffice/TForm5.h"
#include "frontoffice/TFrmFreeText.h"
#include "frontoffice/restoran/TfrmOtvSto.h"
#include "frontoffice/restoran/TfrmRestoran.h"
#include "frontoffice/retail/TForm2.h"
#include "settings/SetKonfiguracija.h"
#include "sim/SimulatorFactory.h"
#include "tests/e2e/retail/RetailEngine.h"
#include "tests/support/SimTransport.h"
#include "tests/support/TerminalTransport.h"
#include "tools/InitDb.h"

#include <QString>

#include <memory>

namespace kasomir::e2e {

// The demo database with table 3 held by waiter 2 ("Konobar") with four order lines in two
// rounds: 2 x HLEB and a pizza, then one HLEB more and its cancellation (900,00 in all).
void createRestoranDatabase(DatabaseKind kind, const QString& folder);

// The serial link to the simulator, with a hook that sees every frame before the device does
// (to script a fault for a given step).
class HookedWire : public SimTransport {
public:
    using SimWire::SimWire;
    std::function<void(const QByteArray&)> beforeDevice;
    void write(QByteArrayView bytes) override
    {
        if (beforeDevice)
            beforeDevice(bytes.toByteArray());
        SimTransport::write(bytes);
    }
};

// The program's engine as it bills tables, on any device model (code 3 is the Mirast
// device's binary protocol): the data module on the database folder, the device link with
// the real reply handlers, the bookkeeping, the article check with its mirror and
// "artikli.dat" in the same folder, the card terminal, the restaurant screen and its
// picker, the retail screen with the card terminal and the scanner, an in-process simulator
// of the model and a simulated card terminal on the virtual clock. The device and the mirror
// hold articles 1 and 7; every other article is written at sale time. Waiter 2 is logged in.
class RestoranEngine {
public:
    // Without a device a new simulator with articles 1 and 7 is made; with one (the device of an
    // engine killed before) the program starts again on the device as that left it.
    RestoranEngine(VirtualScheduler& clock, DialogService& service, DatabaseKind kind, const QString& folder, int model,
                   std::unique_ptr<Simulator> device = nullptr);
    ~RestoranEngine();

    // "&RESTORAN" of the main menu: the waiter's tables, the screen shown, the device's
    // answer to its opening.
    void open();
    void type(const QString& text) { screen.edtUnosRest.setText(text); }
    // Presses and releases a key; the device's answers are waited for.
    void press(RestoranKey key);
    // The main menu's retail button with the restaurant screen closed: the retail screen shown
    // and the device's answer to its opening; and closed again.
    void openRetail();
    void closeRetail();
    void settle(int ms = 2000) { clock.advance(ms); }

    VirtualScheduler& clock;
    TForm1* linkPtr = nullptr;
    Dialogs dialogs;
    TfrmArtMain dm{dialogs};
    TForm1 link{clock, dialogs};
    ReplyDispatcher replies{link};
    FrontofficeState front;
    SetKonfiguracija settings;
    StartWindowState start;
    ArticleMirror mirror;
    ArticleCheck check;
    BillBooks books{dm, link, front.sales};
    CardTerminal terminal{link};
    BarcodeScanner scanner;
    TerminalSim cardTerminal{clock};
    TerminalTransport terminalPort{cardTerminal};
    TForm5 form5;
    NoFreeText freeTextLink{link};
    TFrmFreeText freeText{freeTextLink};
    TForm2 retail{RetailContext{link, check, books, dm, front.sales, settings, start, form5, freeText}};
    TfrmOtvSto otvSto{dm};
    TfrmRestoran screen{RestoranContext{link, check, books, dm, front, settings, start, otvSto, freeText}};
    std::unique_ptr<Simulator> device;
    std::unique_ptr<HookedWire> wire;
};

} // namespace kasomir::e2e
