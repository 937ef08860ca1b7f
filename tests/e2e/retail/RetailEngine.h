#pragma once

#include "core/VirtualScheduler.h"
#include "data/TfrmArtMain.h"
#include "data/mirror/ArticleMirror.h"
#include "device/books/BillBooks.h"
#include "device/books/SalesState.h"
#include "device/check/ArticleCheck.h"
#include "device/link/TForm1.h"
#include "device/replies/ReplyDispatcher.h"
#include "dialogs/Dialogs.h"
#include "frontoffice/TForm5.h"
#include "frontoffice/TFrmFreeText.h"
#include "frontoffice/retail/TForm2.h"
#include "settings/SetKonfiguracija.h"
#include "sim/SimulatorFactory.h"
#include "tests/support/SimTransport.h"
#include "tools/InitDb.h"

#include <QString>

#include <memory>

namespace kasomir::e2e {

// The demo database with one more article sold by weight: "11" SIR NA MERU at 1000,00 a kg,
// weight barcodes 2345678wwwww.
void createRetailDatabase(DatabaseKind kind, const QString& folder);

// The free-text window's link; the cash registers have no free text.
class NoFreeText : public FreeTextLink {
public:
    explicit NoFreeText(TForm1& link) : link_(link) {}
    void clearBillSending() override { link_.billSending = 0; }
    void beginFreeText(const QVector<FreeTextLine>&) override {}

private:
    TForm1& link_;
};

// The program's engine as it sells in retail on a device of any model: the data module on the
// database folder, the device link with the real reply handlers wired as the program wires
// them, the bookkeeping, the article check with its mirror and "artikli.dat" in the same
// folder, the retail screen, and an in-process simulator of the model on the virtual clock,
// on the serial line or (the fiscal printer) the TCP link. The device and the mirror hold
// articles 1 and 7; every other article is written at sale time.
class RetailEngine {
public:
    // `kept`: the device of a program that ran before on the folder, as it was left.
    RetailEngine(VirtualScheduler& clock, DialogService& service, DatabaseKind kind, const QString& folder, int model,
                 bool overTcp = false, std::unique_ptr<Simulator> kept = nullptr);
    ~RetailEngine();

    // The screen opens as the main menu shows it, and the device answers its opening.
    void open();
    void type(const QString& text) { form.edtUnos.setText(text); }
    // Presses and releases a key; the device's answer is waited for.
    void press(RetailKey key);
    void enter(const QString& text);
    void settle(int ms = 500) { clock.advance(ms); }

    VirtualScheduler& clock;
    TForm1* linkPtr = nullptr;
    Dialogs dialogs;
    TfrmArtMain dm{dialogs};
    TForm1 link{clock, dialogs};
    ReplyDispatcher replies{link};
    SalesState sales;
    SetKonfiguracija settings;
    StartWindowState start;
    ArticleMirror mirror;
    ArticleCheck check;
    BillBooks books{dm, link, sales};
    TForm5 form5;
    NoFreeText freeTextLink{link};
    TFrmFreeText freeText{freeTextLink};
    TForm2 form{RetailContext{link, check, books, dm, sales, settings, start, form5, freeText}};
    std::unique_ptr<Simulator> device;
    std::unique_ptr<SimTransport> wire;
};

} // namespace kasomir::e2e
