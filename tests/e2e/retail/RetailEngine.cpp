/*
 * Assembles the retail program around a simulated device and drives its screen by keys. The
 * constructor joins the members by pointers and callbacks, so their lifetimes depend on each
 * other. Nothing waits in real time: each action advances the virtual clock, and the device's
 * answers arrive during that advance.
 */
#include "tests/e2e/retail/RetailEngine.h"

#include "data/Database.h"
#include "device/replies/OpenBillDialog.h"

namespace kasomir::e2e {

void createRetailDatabase(DatabaseKind kind, const QString& folder)
{
    createDatabase(kind, folder, true);
    Database db;
    db.open(int(kind), folder);
    db.execute("INSERT INTO artikli (sifra, barkod, naziv, cena, stopa, JM, lager) "
               "VALUES ('11', '2345678000000', 'SIR NA MERU', 1000, 1, 'kg', 100)");
}

// Members are built in the order the header declares them, so `dialogs` exists before `link`. Its
// callback therefore goes through linkPtr and reports model 0 until the constructor body sets the
// pointer.
RetailEngine::RetailEngine(VirtualScheduler& clock_, DialogService& service, DatabaseKind kind, const QString& folder,
                           int model, bool overTcp, std::unique_ptr<Simulator> kept)
    : clock(clock_),
      dialogs(service, [this] { return linkPtr ? linkPtr->ModelKase : 0; }),
      check(link, mirror, ArticleMirrorFile(folder))
{
    linkPtr = &link;
    // These callbacks read the link and the start window when called, so a model assigned later
    // still reaches the data module.
    dm.ModelKase = [this] { return link.ModelKase; };
    dm.RezimRestoran = [this] { return start.RezimRestoran != 0; };
    dm.OtvoriBazu(int(kind), folder);

    link.clockSetter = [](const QDateTime&) {};
    link.FabrickiBroj = QStringLiteral("123456");
    link.ModelKase = model;
    settings.Model = model;
    link.replies = &replies;
    link.windows.start = &start;
    link.windows.bookkeeping = &books;
    replies.connectBills(dm, books, check);
    replies.connectSales(sales, OpenBillDialog::of(form5));
    replies.connectPrinterMirror(mirror, ArticleMirrorFile(folder));
    sales.BrojOperatera = 1;

    // Must be read before the move below, which leaves `kept` null in either case.
    const bool fresh = !kept;
    device = fresh ? makeSimulator(model, clock, SimOptions{}) : std::move(kept);
    wire = std::make_unique<SimTransport>(*device);
    if (overTcp) {
        link.konekcija = 1;
        link.attachClient(wire.get());
    } else {
        link.attachComPort(wire.get());
    }

    (void)mirror.replaceAll({{"1", 1, {}, "HLEB", 50.0, 0}, {"7", 7, {}, "PICA CAPRICIOSA", 800.0, 0}});
    // A kept device goes on with its own articles and any open receipt; only the mirror is filled
    // anew.
    if (!fresh)
        return;
    // The device counts prices in hundredths, the mirror in whole units: HLEB is 5000 here and
    // 50.0 there.
    device->state().articles[1] = {QByteArrayLiteral("HLEB"), 5000, 0, QByteArray(7, char(0xFF))};
    device->state().articles[7] = {QByteArrayLiteral("PICA CAPRICIOSA"), 80000, 0, QByteArray(7, char(0xFF))};
}

RetailEngine::~RetailEngine()
{
    // `wire` is declared after `link` and so destroyed first; detaching both ways keeps the link
    // from holding a dead transport, whichever was attached.
    link.attachComPort(nullptr);
    link.attachClient(nullptr);
}

void RetailEngine::open()
{
    form.podesiZaModel(link.ModelKase);
    form.setShowing(true);
    form.FormShow();
    settle();
}

void RetailEngine::press(RetailKey key)
{
    // No virtual time passes between the two, so the device's answer comes after the release.
    form.keyDown(key);
    form.keyUp(key);
    settle();
}

void RetailEngine::enter(const QString& text)
{
    type(text);
    press(RetailKey::Enter);
}

} // namespace kasomir::e2e
