/*
 * Builds the restaurant windows on an engine, joins the two sides with plain pointers, and gives
 * the tests helpers that write to the database or press keys. The windows keep a reference to the
 * engine and the engine points back at them, so SplitTest makes them after the engine and drops
 * them before it. addLines() and holdTable() open the database themselves, apart from the engine.
 */
#include "tests/e2e/rastavljanje/SplitFixture.h"

#include "data/Database.h"

namespace kasomir::test {

SplitWindows::SplitWindows(RestoranEngine& engine)
    : e(engine),
      narudzbina(NarudzbinaContext{e.dm, e.link, e.front, e.settings}),
      spajanje(SpajanjeContext{e.dm, e.link, e.front, e.screen}),
      art(RastavljanjeContext{e.screen, e.link, e.books, e.dm, e.front, e.settings, e.start, e.terminal}),
      ture(RastavljanjeContext{e.screen, e.link, e.books, e.dm, e.front, e.settings, e.start, e.terminal}),
      prozori(narudzbina, spajanje, art, ture)
{
    e.link.windows.restaurant = &e.screen;
    e.link.windows.poArtiklima = &art;
    e.link.windows.poTurama = &ture;
    e.screen.prozori = &prozori;
    narudzbina.restoran = &e.screen;
}

// The engine outlives the windows, so its pointers to them are cleared here.
SplitWindows::~SplitWindows()
{
    e.screen.prozori = nullptr;
    e.link.windows.poArtiklima = nullptr;
    e.link.windows.poTurama = nullptr;
}

void SplitTest::SetUp()
{
    RestoranTest::SetUp();
    w = std::make_unique<SplitWindows>(*e);
}

void SplitTest::TearDown()
{
    w.reset();
    RestoranTest::TearDown();
}

void SplitTest::restartAll()
{
    // The windows refer to the engine that restart() replaces, so they must go first.
    w.reset();
    restart();
    w = std::make_unique<SplitWindows>(*e);
}

void SplitTest::killAndRestartAll()
{
    w.reset();
    killAndRestart();
    w = std::make_unique<SplitWindows>(*e);
}

// A negative KOLICINA makes a cancelling line: article 7 with -1 is stored with CENA 800, IZNOS
// -800 and STORNO 1. Any code but 7 becomes HLEB at 50.
void SplitTest::addLines(int table, const QVector<std::tuple<int, QString, double, int>>& add)
{
    Database db;
    db.open(int(kind()), dir.path());
    for (const auto& [rbr, sifra, kolicina, tura] : add) {
        const bool pica = sifra == QLatin1String("7");
        const double cena = pica ? 800 : 50;
        db.execute(QStringLiteral("INSERT INTO STOST (RBR, BRSTOLA, SIFRA, BARKOD, NAZIV, STOPA, CENA, KOLICINA, IZNOS, "
                                  "STORNO, TURA) VALUES (%1, %2, '%3', NULL, '%4', 0, %5, %6, %7, %8, %9)")
                       .arg(rbr)
                       .arg(table)
                       .arg(sifra, pica ? QStringLiteral("PICA CAPRICIOSA") : QStringLiteral("HLEB"))
                       .arg(cena)
                       .arg(kolicina)
                       .arg(cena * kolicina)
                       .arg(kolicina < 0 ? 1 : 0)
                       .arg(tura));
    }
}

void SplitTest::holdTable(int table, int waiter)
{
    Database db;
    db.open(int(kind()), dir.path());
    // Changes an existing row only; a table missing from STOLOVI stays missing.
    db.execute(QStringLiteral("UPDATE STOLOVI SET SIFKONOB=%1 WHERE BRSTOLA=%2").arg(waiter).arg(table));
}

QStringList SplitTest::lines(int table) const
{
    return rows(QStringLiteral("SELECT RBR, SIFRA, KOLICINA, TURA FROM STOST WHERE BRSTOLA=%1 ORDER BY RBR").arg(table));
}

void SplitTest::press(DelimicniRacun& window, RastavljanjeKey k, const QString& typed)
{
    // Replaces what the field held, so a press without typed text empties it.
    window.edtUnosRest.setText(typed);
    window.keyDown(k);
    window.keyUp(k);
    e->settle();
}

} // namespace kasomir::test
