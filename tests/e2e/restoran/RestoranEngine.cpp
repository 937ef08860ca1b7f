/*
 * Builds the demo table on disk and wires a whole front office to an in-process device on the
 * virtual clock. The constructor connects callbacks and database first, then reply handlers and
 * screens, then the waiter, and last the wire to the device. open() and press() drive the
 * restaurant screen and then advance the clock, so the device's answers are handled within the
 * call. The folder must already hold a database with waiter 2.
 */
#include "tests/e2e/restoran/RestoranEngine.h"

#include "data/Database.h"
#include "frontoffice/Konobari.h"

#include <stdexcept>

namespace kasomir::e2e {

void createRestoranDatabase(DatabaseKind kind, const QString& folder)
{
    createDatabase(kind, folder, true);
    Database db;
    db.open(int(kind), folder);
    db.execute("UPDATE STOLOVI SET SIFKONOB=2 WHERE BRSTOLA=3");
    // Per article the rows net to 2 of article 1 (2 + 1 - 1) and 1 of article 7, which is what the
    // finished bills must add up to.
    db.execute("INSERT INTO STOST (RBR, BRSTOLA, SIFRA, BARKOD, NAZIV, STOPA, CENA, KOLICINA, IZNOS, STORNO, TURA) VALUES "
               "(1, 3, '1', NULL, 'HLEB', 0, 50, 2, 100, 0, 1), (2, 3, '7', NULL, 'PICA CAPRICIOSA', 0, 800, 1, 800, 0, 1), "
               "(3, 3, '1', NULL, 'HLEB', 0, 50, 1, 50, 0, 2), (4, 3, '1', NULL, 'HLEB', 0, 50, -1, -50, 1, 2)");
}

RestoranEngine::RestoranEngine(VirtualScheduler& clock_, DialogService& service, DatabaseKind kind,
                               const QString& folder, int model, std::unique_ptr<Simulator> device_)
    : clock(clock_),
      dialogs(service, [this] { return linkPtr ? linkPtr->ModelKase : 0; }),
      check(link, mirror, ArticleMirrorFile(folder))
{
    // dialogs is constructed before link, so its callback goes through this pointer and answers
    // model 0 until it is set here.
    linkPtr = &link;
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
    replies.connectSales(front.sales, OpenBillDialog::of(form5));
    replies.connectPrinterMirror(mirror, ArticleMirrorFile(folder));
    retail.attachPeripherals(terminal, scanner);
    screen.attachTerminal(terminal);
    terminal.attachEFTComPort(&terminalPort);
    retail.podesiZaModel(model);
    screen.podesiZaModel(model);

    if (!nadjiKonobara(dm.konobari, QStringLiteral("2")))
        throw std::runtime_error("waiter 2 is missing");
    front.TekuciKonobar = tekuciRed(dm.konobari);
    front.sales.BrojOperatera = front.TekuciKonobar.RBR;
    link.TekucaStavka.operater = quint8(front.TekuciKonobar.RBR);

    // Taken before the move below, which leaves device_ null in either case.
    const bool fresh = !device_;
    device = fresh ? makeSimulator(model, clock, SimOptions{}) : std::move(device_);
    wire = std::make_unique<HookedWire>(*device);
    link.attachComPort(wire.get());
    (void)mirror.replaceAll({{"1", 1, {}, "HLEB", 50.0, 0}, {"7", 7, {}, "PICA CAPRICIOSA", 800.0, 0}});
    // A device handed over keeps its own articles and any receipt still open on it.
    if (!fresh)
        return;
    // The device holds prices in hundredths: 5000 is the 50.0 of the mirror's entry.
    device->state().articles[1] = {QByteArrayLiteral("HLEB"), 5000, 0, QByteArray(7, char(0xFF))};
    device->state().articles[7] = {QByteArrayLiteral("PICA CAPRICIOSA"), 80000, 0, QByteArray(7, char(0xFF))};
}

RestoranEngine::~RestoranEngine()
{
    // wire, device and terminalPort are declared after link and terminal and so are destroyed
    // before them; detaching here leaves neither with a dangling port.
    terminal.attachEFTComPort(nullptr);
    link.attachComPort(nullptr);
}

void RestoranEngine::open()
{
    start.RezimRestoran = 1;
    const StoloviKonobara stolovi = stoloviKonobara(dm, link.TekucaStavka.operater);
    screen.prikaziSto(stolovi.BrojStola, stolovi.ukupno);
    screen.setShowing(true);
    screen.FormShow();
    settle();
}

void RestoranEngine::openRetail()
{
    screen.FormClose();
    screen.setShowing(false);
    retail.setShowing(true);
    retail.FormShow();
    settle();
}

void RestoranEngine::closeRetail()
{
    retail.FormClose();
    retail.setShowing(false);
}

void RestoranEngine::press(RestoranKey key)
{
    screen.keyDown(key);
    screen.keyUp(key);
    settle();
}

} // namespace kasomir::e2e
