/*
 * Checks what createDatabase writes: the demo rows, the refusal to touch an existing database, the
 * key and required-column rules, the empty form and the indexes behind the sales look-ups. The
 * InitDbTest cases run once per storage kind on the demo database that StoreTest::SetUp creates,
 * while the two plain tests create their own without demo rows. Values are mostly read back
 * through one(), which runs SQL directly on the database handle.
 */
#include "data/DataError.h"
#include "data/Statement.h"
#include "tests/data/StoreFixture.h"
#include "tests/support/TestFiles.h"
#include "tools/InitDb.h"

#include <QCryptographicHash>
#include <QDir>

namespace kasomir::test {

namespace {

// Returns the first column of the first row. With no row the QVariant is invalid, which toInt()
// turns into 0 and toString() into an empty string.
QVariant one(Database& db, const QString& sql)
{
    Statement st(db.handle(), sql);
    return st.step() ? st.value(0) : QVariant();
}

QByteArray folderDigest(const QString& folder)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    // The digest depends on the order of the files, so they are sorted by name. Names are hashed
    // too: a renamed or added file changes the result even if the other contents stay the same.
    for (const QString& f : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        h.addData(f.toUtf8());
        h.addData(testfiles::readFile(QDir(folder).filePath(f)));
    }
    return h.result();
}

} // namespace

class InitDbTest : public StoreTest {};

TEST_P(InitDbTest, DemoDataHasTheInstallationsRows)
{
    Database db;
    db.open(tipBaze(), folder());
    // The inner ORDER BY fixes the order of the joined text, and %g prints 20.0 as 20.
    EXPECT_EQ(one(db, "SELECT group_concat(STOPA||':'||printf('%g',IZNOS)) FROM (SELECT * FROM PORSTOPE ORDER BY STOPA)").toString(),
              QStringLiteral("0:20,1:10,2:0,3:0,4:0,5:0,6:0,7:0,8:0"));
    EXPECT_EQ(one(db, "SELECT group_concat(RBR||'/'||SIFKONOB||'/'||NAZIV||'/'||ADMIN) FROM "
                      "(SELECT * FROM KONOBARI ORDER BY RBR)")
                  .toString(),
              QStringLiteral("1/1/Administrator/1,2/2/Konobar/0"));
    EXPECT_EQ(one(db, "SELECT naziv||'/'||printf('%.2f',cena)||'/'||stopa||'/'||printf('%.3f',lager) FROM artikli WHERE sifra='1'").toString(),
              QStringLiteral("HLEB/50.00/0/100.000"));
    EXPECT_GE(one(db, "SELECT count(*) FROM artikli").toInt(), 8);
    EXPECT_EQ(one(db, "SELECT count(*) FROM artikli WHERE length(barkod)=13").toInt(), 1);
    EXPECT_GE(one(db, "SELECT count(*) FROM artikli WHERE VRSTA='J'").toInt(), 1);
    EXPECT_GE(one(db, "SELECT count(*) FROM artikli WHERE VRSTA='P'").toInt(), 1);
    EXPECT_GE(one(db, "SELECT count(*) FROM SASTAV s, artikli a WHERE s.SIFRA=a.sifra").toInt(), 1);
    // A comparison yields 1 or 0 in SQLite, so the sum counts the rows with SIFKONOB -1: ten
    // tables, numbers from 1 to 10, all ten with -1.
    EXPECT_EQ(one(db, "SELECT count(*)||'/'||min(BRSTOLA)||'/'||max(BRSTOLA)||'/'||sum(SIFKONOB=-1) FROM STOLOVI").toString(),
              QStringLiteral("10/1/10/10"));
    for (const char* t : {"MESTO", "PARTNER", "GRUPA"})
        EXPECT_GE(one(db, QStringLiteral("SELECT count(*) FROM %1").arg(t)).toInt(), 2) << t;
}

TEST_P(InitDbTest, AnExistingDatabaseIsRefusedAndLeftAsItWas)
{
    // SetUp has already created a database here, so both calls below must throw.
    const QByteArray before = folderDigest(folder());
    for (bool withDemo : {false, true})
        EXPECT_THROW(createDatabase(GetParam(), folder(), withDemo), DataError);
    EXPECT_EQ(folderDigest(folder()), before);
}

TEST_P(InitDbTest, RequiredColumnsAndUniqueKeysHold)
{
    Database db;
    db.open(tipBaze(), folder());
    const TableDef& artikli = *findTable(QStringLiteral("artikli"));
    QVector<QVariant> row{QStringLiteral("1"), {}, QStringLiteral("X"), 1.0, 0, {}, 1.0, {}, {}, 0.0};
    try {
        // Either checkRow or the insert may raise the error; FAIL is reached if both let the
        // duplicate through.
        db.checkRow(artikli, row, -1);
        db.execute("INSERT INTO artikli (sifra,naziv,cena,stopa,lager) VALUES ('1','X',1,0,1)");
        FAIL() << "duplicate code stored";
    } catch (const DataError& e) {
        EXPECT_EQ(e.message(), keyViolationText());
    }
    // With a new code the key is no longer a reason to refuse, which leaves the missing naziv.
    row[0] = QStringLiteral("NEW");
    row[2] = QVariant();
    EXPECT_THROW(
        {
            db.checkRow(artikli, row, -1);
            db.execute("INSERT INTO artikli (sifra,cena,stopa,lager) VALUES ('NEW',1,0,1)");
        },
        DataError);
    EXPECT_EQ(one(db, "SELECT count(*) FROM artikli WHERE sifra='NEW'").toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, InitDbTest, testing::ValuesIn(storeKinds()), kindName);

TEST(InitDb, EmptyDatabaseHasEveryTableAndNoRows)
{
    QTemporaryDir dir;
    // The subfolder does not exist yet, so createDatabase has to make it.
    createDatabase(DatabaseKind::Mdb, dir.path() + QStringLiteral("/new/"), false);
    Database db;
    db.open(1, dir.path() + QStringLiteral("/new"));
    for (const TableDef& t : storeSchema())
        EXPECT_EQ(one(db, QStringLiteral("SELECT count(*) FROM \"%1\"").arg(t.name)).toInt(), 0) << t.name.toStdString();
}

// The sales table grows by the million: the next bill and line numbers and a day's sum must be
// answered from an index, never by reading every line.
TEST(InitDb, SalesLookUpsAreAnsweredFromAnIndex)
{
    QTemporaryDir dir;
    createDatabase(DatabaseKind::Mdb, dir.path(), false);
    Database db;
    db.open(1, dir.path());
    const struct {
        const char* sql;
        const char* plan;
    } cases[] = {
        {"select max(brrac)+1 AS Broj  from prodato where godina=:god", "USING COVERING INDEX prodato_godina_brrac"},
        {"select max(rbr)+1 AS Broj  from prodato", "USING COVERING INDEX prodato_rbr"},
        {"select sum(iznos) AS Rezultat from prodato where datum=:datum", "USING COVERING INDEX prodato_datum_iznos"},
    };
    for (const auto& c : cases) {
        // EXPLAIN QUERY PLAN describes the statement without running it, so the parameters can
        // stay unbound.
        Statement st(db.handle(), QStringLiteral("EXPLAIN QUERY PLAN ") + QString::fromUtf8(c.sql));
        QString plan;
        // Column 3 of each plan row holds the readable description.
        while (st.step())
            plan += st.value(3).toString() + u'\n';
        EXPECT_TRUE(plan.contains(QLatin1String(c.plan))) << c.sql << "\n" << plan.toStdString();
    }
}

} // namespace kasomir::test
