/*
 * Exercises the data module against a real database of each store kind. The fixture opens the
 * module before each parameterised test, so a test that calls OtvoriBazu itself is opening it a
 * second time. The tests then work through the module's tables and named queries: detail rows take
 * their keys from the current master row, and queries report totals and next numbers from what was
 * posted. The damaged-table test builds its own folder and module, because there the opening
 * itself has to fail.
 */
#include "data/DataError.h"
#include "data/Statement.h"
#include "tests/data/ArtMainFixture.h"

#include "tests/support/TestFiles.h"
#include "tools/InitDb.h"

#include <QDate>
#include <QDir>
#include <QtEndian>

#include <functional>

namespace kasomir::test {

TEST_P(ArtMainTest, OtvoriBazuOpensTheTablesRunsPodesavanjaAndSortsByName)
{
    int podesavanja = 0;
    // Set only after the fixture's own opening, so the count of 1 belongs to the second opening
    // below.
    dm.Podesavanja = [&] {
        ++podesavanja;
        // The hook runs inside OtvoriBazu, at a point where the tables can already be used.
        EXPECT_TRUE(dm.grupa.active());
    };
    dm.OtvoriBazu(tipBaze(), QStringLiteral(" ") + folder() + QStringLiteral(" "));
    EXPECT_EQ(podesavanja, 1);
    for (Table* t : dm.tables())
        EXPECT_TRUE(t->active()) << t->tableName().toStdString();
    EXPECT_EQ(dm.artikli.sort(), "NAZIV ASC");
    // The tables ordered by name (and the bills of materials with them) are read when first used.
    {
        // A second connection renames an article after OtvoriBazu has returned. The module sees
        // AAA below only because it had not read the articles yet.
        Database other;
        other.open(tipBaze(), folder());
        other.execute(QStringLiteral("update artikli set naziv='AAA' where sifra='7'"));
    }
    // This is the first use after the update, before artikli itself is touched.
    EXPECT_EQ(dm.sastavnica.recordCount(), 2);
    EXPECT_EQ(dm.artikli.field("naziv").asString(), "AAA");
    dm.artikli.next();
    EXPECT_EQ(dm.artikli.field("naziv").asString(), "HLEB");
    // The ds names are the same objects as the tables and queries, not copies, so moving through
    // one moves the other.
    EXPECT_EQ(&dm.dsartikli, &dm.artikli);
    EXPECT_EQ(&dm.dsture, &dm.QTure);
}

TEST_P(ArtMainTest, OtvoriBazuOnAMissingDatabaseRaisesAndCreatesNothing)
{
    QTemporaryDir empty;
    bool podesavanja = false;
    dm.Podesavanja = [&] { podesavanja = true; };
    // The module was open on a good database until now. The failed opening does not leave that one
    // in use: artikli is closed afterwards.
    EXPECT_THROW(dm.OtvoriBazu(tipBaze(), empty.path()), DataError);
    EXPECT_FALSE(podesavanja);
    EXPECT_FALSE(dm.artikli.active());
    EXPECT_TRUE(QDir(empty.path()).entryList(QDir::Files).isEmpty());
}

TEST(DamagedDbfTable, OtvoriBazuRaisesOneErrorNamingTheFileAndChangesNothing)
{
    // Each damage edits the file's bytes in memory. The first two shorten the file; the last two
    // keep its length and alter only the header, so the fault shows only when header and length
    // are compared.
    struct Case {
        const char* name;
        std::function<void(QByteArray&)> damage;
    };
    // The header's record count is bytes 4..7, its length bytes 8..9, both little-endian.
    const Case cases[] = {
        {"file cut in the records", [](QByteArray& b) { b.chop(30); }},
        {"file cut in the header", [](QByteArray& b) { b.truncate(100); }},
        {"header length one more",
         [](QByteArray& b) { qToLittleEndian<quint16>(qFromLittleEndian<quint16>(b.data() + 8) + 1, b.data() + 8); }},
        {"record count beyond the file", [](QByteArray& b) { qToLittleEndian<quint32>(11, b.data() + 4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        createDatabase(DatabaseKind::Dbf, dir.path(), true);
        const QString victim = QDir(dir.path()).filePath(QStringLiteral("stolovi.dbf"));
        QByteArray bytes = testfiles::readFile(victim);
        c.damage(bytes);
        testfiles::writeFile(victim, bytes);

        ScriptedDialogService service;
        Dialogs dialogs{service, [] { return 1; }};
        TfrmArtMain dm{dialogs};
        bool podesavanja = false;
        dm.Podesavanja = [&] { podesavanja = true; };
        try {
            dm.OtvoriBazu(int(DatabaseKind::Dbf), dir.path());
            // Unlike FAIL, this does not leave the test, so the checks below and the remaining
            // cases still run.
            ADD_FAILURE() << "opened a damaged table";
        } catch (const DataError& e) {
            EXPECT_TRUE(e.message().contains(victim)) << e.message().toStdString();
        }
        // The failure is reported by the exception alone; showing it is left to the caller.
        EXPECT_TRUE(service.shown().isEmpty()) << service.last();
        EXPECT_FALSE(podesavanja);
        EXPECT_FALSE(dm.kasadb.connected());
        // One damaged table keeps all of them closed, not just stolovi.
        for (Table* t : dm.tables())
            EXPECT_FALSE(t->active()) << t->tableName().toStdString();
        // The damaged file is neither repaired nor rewritten.
        EXPECT_EQ(testfiles::readFile(victim), bytes);
    }
}

TEST_P(ArtMainTest, EveryNamedQueryRunsOnTheStore)
{
    for (kasomir::Query* q : {&dm.QBrRac, &dm.Qrbr, &dm.QRacStampa, &dm.QRacStStampa, &dm.QPDV, &dm.QRate, &dm.ds,
                              &dm.QRacunM, &dm.QBrRate, &dm.QSastavnica, &dm.QRBRSto, &dm.QSumIznosSto, &dm.QRacunSto,
                              &dm.QIsprazniSto, &dm.QStorno, &dm.QSlobodniStolovi, &dm.QTure, &dm.QRbrTure, &dm.QBroj,
                              &dm.QKuhinja, &dm.QBar, &dm.QLagerLista, &dm.QMinLager, &dm.KKPrint}) {
        // Prepared from the same text just to learn the parameter names. Each parameter gets 1, so
        // a query with new parameters needs no change here.
        Statement st(dm.kasadb.handle(), q->sql());
        for (int i = 1; i <= st.parameterCount(); ++i)
            q->setParam(st.parameterName(i), 1);
        // A delete yields no rows to open, so it has to go through execSql.
        if (q->sql().startsWith(u"delete"))
            EXPECT_NO_THROW(q->execSql()) << q->sql().toStdString();
        else
            EXPECT_NO_THROW(q->open()) << q->sql().toStdString();
        q->close();
    }
    dm.QSlobodniStolovi.open();
    EXPECT_EQ(dm.QSlobodniStolovi.recordCount(), 10);
    dm.QLagerLista.open();
    EXPECT_TRUE(dm.QLagerLista.findField("lager"));
}

TEST_P(ArtMainTest, SaleLinesNumberBillsAndLinesAndFollowTheirBill)
{
    dm.QBrRac.setParam("god", 2024);
    dm.QBrRac.open();
    // The maximum over no sales is null, and so is the number derived from it: the first bill of a
    // year does not come out as 1. With bills 1 and 2 stored, the same query gives 3 below.
    EXPECT_TRUE(dm.QBrRac.field("Broj").isNull());
    dm.QBrRac.close();

    // Bill 1 gets one line and bill 2 gets two.
    for (int broj : {1, 2}) {
        dm.racuni.insert();
        dm.racuni.field("BROJ").setValue(broj);
        dm.racuni.field("GODINA").setValue(2024);
        dm.racuni.field("DATUM").setValue(QDate(2024, 3, 1));
        dm.racuni.post();
        for (int line = 0; line < broj; ++line) {
            dm.prodato.insert();
            // The test never sets brrac: the insert takes it from the current bill, which must
            // therefore be posted first.
            EXPECT_EQ(dm.prodato.field("brrac").asInteger(), broj);
            dm.prodato.field("sifra").setValue("1");
            dm.prodato.field("prodato").setValue(1.5);
            dm.prodato.field("cena").setValue(50);
            dm.prodato.field("iznos").setValue(75);
            dm.prodato.field("stopa").setValue(0);
            dm.prodato.field("datum").setValue(QDate(2024, 3, 1));
            dm.prodato.post();
        }
    }
    EXPECT_EQ(dm.prodato.recordCount(), 2);
    EXPECT_EQ(dm.prodato.field("rbr").asInteger(), 3);
    // Moving to another bill is enough to make prodato show that bill's lines.
    dm.racuni.first();
    EXPECT_EQ(dm.prodato.recordCount(), 1);
    EXPECT_EQ(dm.prodato.field("rbr").asInteger(), 1);
    EXPECT_EQ(dm.prodato.field("datum").asDate(), QDate(2024, 3, 1));

    dm.QBrRac.setParam("god", 2024);
    dm.QBrRac.open();
    EXPECT_EQ(dm.QBrRac.field("Broj").asInteger(), 3);
    dm.QPDV.setParam("id", 2);
    dm.QPDV.setParam("god", 2024);
    dm.QPDV.open();
    // Both lines of bill 2 have the same stopa and are summed into one row, 2 x 75 = 150. The
    // porez of 20 for a stopa of 0 shows that stopa is not itself the percentage.
    ASSERT_EQ(dm.QPDV.recordCount(), 1);
    EXPECT_DOUBLE_EQ(dm.QPDV.field("porez").asFloat(), 20);
    EXPECT_DOUBLE_EQ(dm.QPDV.field("iznos").asFloat(), 150);
}

TEST_P(ArtMainTest, TableOrdersFeedTotalsAndTickets)
{
    dm.QSumIznosSto.setParam("broj", 3);
    dm.QSumIznosSto.open();
    // A table without orders has a null total, which asFloat reads as 0.
    EXPECT_TRUE(dm.QSumIznosSto.field("Iznos").isNull());
    EXPECT_DOUBLE_EQ(dm.QSumIznosSto.field("Iznos").asFloat(), 0);
    dm.QSumIznosSto.close();

    // The current row of stolovi supplies BRSTOLA for the inserts below, so it has to be found
    // before them.
    ASSERT_TRUE(dm.stolovi.locate("BRSTOLA", 3));
    // The amounts are 200, 100, 100 and 300, together 700. Article 6 occurs twice in round 1, and
    // QKuhinja must join the two into a single row of 2 + 1 = 3 and leave article 4 out.
    const struct {
        const char* sifra;
        double kolicina;
        int tura;
    } lines[] = {{"6", 2, 1}, {"4", 1, 1}, {"6", 1, 1}, {"5", 3, 2}};
    for (const auto& l : lines) {
        dm.stost.insert();
        dm.stost.field("SIFRA").setValue(l.sifra);
        dm.stost.field("NAZIV").setValue(l.sifra);
        dm.stost.field("KOLICINA").setValue(l.kolicina);
        dm.stost.field("IZNOS").setValue(l.kolicina * 100);
        dm.stost.field("TURA").setValue(l.tura);
        // Empty text is stored as null, as checked after the loop.
        dm.stost.field("BARKOD").setValue("");
        dm.stost.post();
    }
    EXPECT_TRUE(dm.stost.field("BARKOD").isNull());
    EXPECT_EQ(dm.stost.field("BRSTOLA").asInteger(), 3);
    // The parameter set before the first opening still holds after close, so it is not set again.
    dm.QSumIznosSto.open();
    EXPECT_DOUBLE_EQ(dm.QSumIznosSto.field("iznos").asFloat(), 700);
    dm.QKuhinja.setParam("broj", 3);
    dm.QKuhinja.setParam("tura", 1);
    dm.QKuhinja.open();
    ASSERT_EQ(dm.QKuhinja.recordCount(), 1);
    EXPECT_DOUBLE_EQ(dm.QKuhinja.field("kolicina").asFloat(), 3);
    dm.QRbrTure.setParam("broj", 3);
    dm.QRbrTure.open();
    // Gives the last round used, 2, and not the next free number.
    EXPECT_EQ(dm.QRbrTure.field("brTura").asInteger(), 2);
}

TEST_P(ArtMainTest, LookUpsMatchRezultatIgnoringCaseAndTheKindsTruthLiteral)
{
    // Each kind has its own spelling of true, so the statement text has to be built for the kind
    // under test.
    const QString truth = GetParam() == DatabaseKind::Dbf ? ".t." : "True";
    EXPECT_EQ(one("SELECT COUNT(*) As Rezultat FROM KONOBARI WHERE ADMIN=" + truth), 1);
    dm.UpitNaziv.setSql("SELECT naziv AS REZULTAT FROM artikli WHERE sifra=:s");
    dm.UpitNaziv.setParam("s", "1");
    dm.UpitNaziv.open();
    // The alias was written REZULTAT; fields are found whatever the case of their name.
    EXPECT_EQ(dm.UpitNaziv.field("rezultat").asString(), "HLEB");
    dm.Query.setSql("UPDATE artikli SET lager=lager-:k WHERE sifra=:s");
    dm.Query.setParam("k", 2.5);
    dm.Query.setParam("s", "1");
    // execSql returns the number of rows changed. The stock goes from 100 to 97.5.
    EXPECT_EQ(dm.Query.execSql(), 1);
    dm.Upit.setSql("SELECT lager AS Rezultat FROM artikli WHERE sifra='1'");
    dm.Upit.open();
    EXPECT_DOUBLE_EQ(dm.Upit.field("Rezultat").asFloat(), 97.5);
}

// Runs each TEST_P above once for every kind that storeKinds returns.
INSTANTIATE_TEST_SUITE_P(Kinds, ArtMainTest, testing::ValuesIn(storeKinds()), kindName);

} // namespace kasomir::test
