/*
 * Builds the setting for the bookkeeping tests: a database in a temporary folder, then the data
 * module, the device link and the screen fakes wired to one another. SetUp has to finish first,
 * since the link and the books reach the screens through the pointers it stores. The static
 * builders make the bill records that tests pass in.
 */
#include "tests/device/books/BooksFixture.h"
#include "tests/support/StoredRows.h"

#include "data/Statement.h"
#include "tools/InitDb.h"

namespace kasomir::test {

std::string kindName(const testing::TestParamInfo<DatabaseKind>& info)
{
    return info.param == DatabaseKind::Dbf ? "Dbf" : "Mdb";
}

void BooksTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    createDatabase(GetParam(), dir.path(), true);
    {
        // The scope ends this connection before `dm` opens the same folder below.
        Database db;
        db.open(int(GetParam()), dir.path());
        seed(db);
    }
    dm.ModelKase = [this] { return model; };
    dm.RezimRestoran = [this] { return start.RezimRestoran != 0; };
    dm.OtvoriBazu(int(GetParam()), dir.path());

    link.ModelKase = 1;
    link.attachComPort(&port);
    link.windows.start = &start;
    link.windows.retail = &retail;
    link.windows.restaurant = &restaurant;
    link.windows.poArtiklima = &noPartial;
    link.windows.poTurama = &noPartial;
    link.windows.bookkeeping = &books;
    books.screens = {&retail, &restaurant, &byArticles, &byRounds};
    state.BrojOperatera = 2;
}

QVariant BooksTest::stored(const QString& sql, const QVariantMap& params) const
{
    return stored::value(int(GetParam()), dir.path(), sql, params);
}

racun BooksTest::sale(const QString& sifra, double kolicina, double cena, const QString& naziv)
{
    racun r;
    r.vrsta = 200;
    r.sifra = sifra;
    r.naziv = naziv;
    r.kolicina = kolicina;
    r.cena = cena;
    r.iznos = kolicina * cena;
    return r;
}

racun BooksTest::voidOf(racun line)
{
    line.storno = 1;
    // Quantity and amount change sign and the price stays: 1 at 50 becomes -1 at 50, amount -50.
    line.kolicina = -line.kolicina;
    line.iznos = -line.iznos;
    return line;
}

racun BooksTest::payment(int nacin, double iznos, double gotovina)
{
    racun r;
    r.vrsta = 300;
    r.nacinPlacanja = nacin;
    r.iznosPlacanja = iznos;
    r.gotovina = gotovina;
    return r;
}

} // namespace kasomir::test
