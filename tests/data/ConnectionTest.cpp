#include "data/DataError.h"
#include "data/Database.h"
#include "data/Statement.h"
#include "tests/data/StoreFixture.h"
#include "tests/support/TestFiles.h"
#include "tools/InitDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kasomir::test {

TEST(DatabasePath, FolderIsTrimmedAndJoinedWithOneSlash)
{
    const struct {
        const char* folder;
        const char* path;
    } cases[] = {
        {"/srv/kasa", "/srv/kasa/kasa.mdb"},
        {"  /srv/kasa  ", "/srv/kasa/kasa.mdb"},
        {"/srv/kasa/", "/srv/kasa/kasa.mdb"},
        {"C:\\KASA\\", "C:\\KASA/kasa.mdb"},
        {"/", "/kasa.mdb"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mdbPath(QString::fromUtf8(c.folder)), QString::fromUtf8(c.path)) << c.folder;
}

TEST(DatabaseDialect, FoxProTruthLiteralsOutsideQuotes)
{
    const QString sql = QStringLiteral("SELECT COUNT(*) As Rezultat FROM KONOBARI WHERE ADMIN=.t. AND x<>.F. AND n='.t.'");
    EXPECT_EQ(dialectText(DatabaseKind::Dbf, sql),
              QStringLiteral("SELECT COUNT(*) As Rezultat FROM KONOBARI WHERE ADMIN=1 AND x<>0 AND n='.t.'"));
    EXPECT_EQ(dialectText(DatabaseKind::Mdb, sql), sql);
    EXPECT_EQ(dialectText(DatabaseKind::Dbf, QStringLiteral("select s.tura from stost s")),
              QStringLiteral("select s.tura from stost s"));
}

class ConnectionTest : public StoreTest {};

TEST_P(ConnectionTest, OpensTheCreatedDatabaseAlsoWithBlanksAndTrailingSeparator)
{
    Database db;
    db.open(tipBaze(), QStringLiteral("  ") + folder() + QStringLiteral("/  "));
    EXPECT_TRUE(db.connected());
    Statement st(db.handle(), QStringLiteral("SELECT count(*) FROM PORSTOPE"));
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.value(0).toInt(), 9);
}

TEST_P(ConnectionTest, MissingDatabaseIsAnErrorAndCreatesNothing)
{
    QTemporaryDir empty;
    Database db;
    EXPECT_THROW(db.open(tipBaze(), empty.path()), DataError);
    EXPECT_FALSE(db.connected());
    EXPECT_TRUE(QDir(empty.path()).entryList(QDir::Files).isEmpty());
}

TEST_P(ConnectionTest, MissingOrDamagedTableIsAnError)
{
    if (GetParam() == DatabaseKind::Mdb) {
        Database db;
        db.open(tipBaze(), folder());
        db.execute(QStringLiteral("DROP TABLE GRUPA"));
        db.close();
    } else {
        ASSERT_TRUE(QFile::remove(QDir(folder()).filePath(QStringLiteral("grupa.dbf"))));
    }
    Database db;
    try {
        db.open(tipBaze(), folder());
        FAIL() << "opened a database without GRUPA";
    } catch (const DataError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("GRUPA"), Qt::CaseInsensitive)) << e.message().toStdString();
    }
    EXPECT_FALSE(db.connected());
}

TEST_P(ConnectionTest, AFileThatIsNotADatabaseIsAnError)
{
    const QString victim = GetParam() == DatabaseKind::Mdb ? QStringLiteral("kasa.mdb") : QStringLiteral("artikli.dbf");
    const QString path = QDir(folder()).filePath(victim);
    testfiles::writeFile(path, QByteArray(600, 'x'));
    Database db;
    try {
        db.open(tipBaze(), folder());
        FAIL() << "opened a damaged database";
    } catch (const DataError& e) {
        EXPECT_TRUE(e.message().contains(victim, Qt::CaseInsensitive)) << e.message().toStdString();
    }
    EXPECT_EQ(QFileInfo(path).size(), 600);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ConnectionTest, testing::ValuesIn(storeKinds()), kindName);

} // namespace kasomir::test

namespace kasomir::test {

// The statements that run for every sale line, bill and table look their rows up by key on the
// DBF kind too: none of them reads the whole table.
TEST(DbfKeys, SharedStatementsUseAnIndex)
{
    QTemporaryDir dir;
    createDatabase(DatabaseKind::Dbf, dir.path(), false);
    Database db;
    db.open(int(DatabaseKind::Dbf), dir.path());
    const char* const statements[] = {
        "select max(brrac)+1 AS Broj  from prodato where godina=:god",
        "select max(rbr)+1 AS Broj  from prodato",
        "select SIFRA, BARKOD, NAZIV, PRODATO, CENA, IZNOS FROM PRODATO where BRRAC=:racun AND GODINA=:god",
        "select sum(iznos) AS SUMA from prodato where brrac=:broj and godina=:god",
        "select sum(iznos) AS Rezultat from prodato where datum=:datum",
        "select max(rbr)+1 AS Broj  from rate where broj=:broj and godina=:god",
        "SELECT * FROM RACUNI WHERE GODINA=:god AND BROJ=:broj",
        "select sifsas,kolicina from sastav where sifra=:sifartikla",
        "select max(rbr)+1 AS BrStavka  from stost where brstola=:broj",
        "select sum(iznos) As Iznos from stost where brstola=:broj",
        "SELECT count(*) FROM artikli WHERE sifra=:s",
        "SELECT count(*) FROM STOLOVI WHERE BRSTOLA=:b",
    };
    for (const char* sql : statements) {
        Statement st(db.handle(), QStringLiteral("EXPLAIN QUERY PLAN ") + QString::fromUtf8(sql));
        QString plan;
        while (st.step())
            plan += st.value(3).toString() + u' ';
        EXPECT_FALSE(plan.contains(QStringLiteral("INDEX 0:"))) << sql << ": " << plan.toStdString();
    }
}

} // namespace kasomir::test
