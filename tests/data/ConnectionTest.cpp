/*
 * Checks how a database is located, opened and refused. Most tests spoil one thing in a freshly
 * made database, open it through Database, and expect a DataError that names the culprit, with the
 * connection closed and the files left alone. A spoiled journal is the exception: it must not stop
 * the opening, only be set aside and logged. The rest covers the SQL text adapted to the DBF kind
 * and the query plans of frequent statements.
 */
#include "data/DataError.h"
#include "data/Database.h"
#include "data/Statement.h"
#include "tests/data/StoreFixture.h"
#include "data/dbf/DbfJournal.h"
#include "data/dbf/DbfTable.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFiles.h"
#include "tools/InitDb.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace kasomir::test {

TEST(DatabasePath, FolderIsTrimmedAndJoinedWithOneSlash)
{
    // Blanks around the folder and one separator at its end, slash or backslash, go before the
    // file name is joined with a slash. The root folder must still give /kasa.mdb and not lose its
    // slash.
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
    // Has a lower-case and an upper-case literal to be replaced by 1 and 0, and a quoted one that
    // is data and must stay.
    const QString sql = QStringLiteral("SELECT COUNT(*) As Rezultat FROM KONOBARI WHERE ADMIN=.t. AND x<>.F. AND n='.t.'");
    EXPECT_EQ(dialectText(DatabaseKind::Dbf, sql),
              QStringLiteral("SELECT COUNT(*) As Rezultat FROM KONOBARI WHERE ADMIN=1 AND x<>0 AND n='.t.'"));
    EXPECT_EQ(dialectText(DatabaseKind::Mdb, sql), sql);
    // The .t in s.tura is the start of a column name, not a literal, because no dot closes it.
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
    // The MDB kind keeps its tables in one file, so the table is dropped by a statement; the DBF
    // kind has a file for each table, so the file is removed.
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
        // Case is ignored because the name may come from the table, GRUPA, or from its file,
        // grupa.dbf.
        EXPECT_TRUE(e.message().contains(QStringLiteral("GRUPA"), Qt::CaseInsensitive)) << e.message().toStdString();
    }
    EXPECT_FALSE(db.connected());
}

TEST_P(ConnectionTest, AFileThatIsNotADatabaseIsAnError)
{
    // The name is used both to spoil the file and to look for it in the error message.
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
    // The refused file keeps its 600 bytes: opening does not put a new database in its place.
    EXPECT_EQ(QFileInfo(path).size(), 600);
}

// The folder's files, each by its hash.
QMap<QString, QByteArray> hashes(const QString& folder)
{
    QMap<QString, QByteArray> out;
    // Keyed by name, so that comparing two of these maps finds added and removed files as well as
    // changed ones.
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        out.insert(name, QCryptographicHash::hash(testfiles::readFile(QDir(folder).filePath(name)), QCryptographicHash::Sha256));
    return out;
}

TEST_P(ConnectionTest, ATableCountingRecordsItsFileDoesNotHoldIsAnErrorAndChangesNothing)
{
    if (GetParam() != DatabaseKind::Dbf)
        GTEST_SKIP() << "a DBF table's header";
    const QString path = QDir(folder()).filePath(QStringLiteral("artikli.dbf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Enough of the header for the record count at bytes 4 to 7, the header length at 8 and 9 and
    // the record length at 10 and 11.
    char head[12];
    ASSERT_EQ(file.read(head, sizeof head), qint64(sizeof head));
    // Fits an unsigned 32-bit number but not a signed one, whose largest is 2147483647. The file
    // length below is computed in 64 bits, since records of 100 bytes would already need
    // 400000000000.
    const quint32 count = 4'000'000'000u;
    qToLittleEndian<quint32>(count, head + 4);
    ASSERT_TRUE(file.seek(0));
    ASSERT_EQ(file.write(head, sizeof head), qint64(sizeof head));
    // Sparse: as long as the count needs, without its records.
    ASSERT_TRUE(file.resize(qFromLittleEndian<quint16>(head + 8) + qint64(count) * qFromLittleEndian<quint16>(head + 10) + 1));
    file.close();
    // Taken after the file is closed. The time serves in place of a hash, as reading billions of
    // records would take far too long.
    const QDateTime modified = QFileInfo(path).lastModified();
    Database db;
    try {
        db.open(tipBaze(), folder());
        FAIL() << "opened";
    } catch (const DataError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("artikli.dbf"), Qt::CaseInsensitive)) << e.message().toStdString();
        // The file is as long as its count demands, so comparing lengths finds nothing wrong; the
        // refusal has to come from the empty space where records should be.
        EXPECT_TRUE(e.message().contains(QStringLiteral("holds no data"))) << e.message().toStdString();
    }
    EXPECT_FALSE(db.connected());
    EXPECT_EQ(QFileInfo(path).lastModified(), modified);
}

// A complete entry of the step journal that its table cannot take is passed over and named in
// the log; the database opens and no table changes.
TEST_P(ConnectionTest, AJournalEntryTheTablesCannotTakeDoesNotStopTheStart)
{
    if (GetParam() != DatabaseKind::Dbf)
        GTEST_SKIP() << "the DBF kind's step journal";
    const QString artikli = QDir(folder()).filePath(QStringLiteral("artikli.dbf"));
    {
        // Makes a genuine change entry without changing the table: record 0 is updated with its
        // own contents, the changes are taken while the step is open, and the step is then undone.
        DbfTable t = DbfTable::open(artikli);
        t.begin();
        t.update(0, t.record(0));
        DbfChanges changes = t.changes();
        t.undoTo(0);
        t.end();
        // Only the count is falsified, so the entry itself is complete and it is the table that
        // cannot take it.
        changes.count = 4'000'000'000;
        DbfJournal journal(folder());
        journal.write({changes});
        // Leaves the entry in the folder for the opening below to find. The block ends here so
        // that table and journal are gone before the database opens.
        journal.keepForRecovery();
    }
    const QMap<QString, QByteArray> before = hashes(folder());
    LogCapture log;
    Database db;
    EXPECT_NO_THROW(db.open(tipBaze(), folder()));
    EXPECT_TRUE(db.connected());
    // Closed before the files are hashed again, so that whatever closing writes is part of the
    // comparison.
    db.close();
    QMap<QString, QByteArray> after = hashes(folder());
    // The entry is not thrown away: remove returns a count, so this also demands that a .damaged
    // copy exists.
    EXPECT_TRUE(after.remove(DbfJournal::fileName() + QStringLiteral(".damaged")));
    // The journal itself may be there or not, and with any contents, so it is taken out of both
    // maps; the remaining files must match exactly.
    after.remove(DbfJournal::fileName());
    QMap<QString, QByteArray> tables = before;
    tables.remove(DbfJournal::fileName());
    EXPECT_EQ(after, tables);
    // The log has to tell which step was passed over, and also which table refused it and why.
    EXPECT_TRUE(LogCapture::contains(QLatin1String("step 1 (at byte 0) is damaged and passed over"))) << LogCapture::all().toStdString();
    EXPECT_TRUE(LogCapture::contains(QLatin1String("artikli.dbf: the count 4000000000"))) << LogCapture::all().toStdString();
}

// The DBF-only tests skip themselves for the other kind.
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
    // A statement added here is only planned and never run, so its parameters need no values.
    const char* const statements[] = {
        "select max(brrac)+1 AS Broj  from prodato where godina=:god",
        "select max(rbr)+1 AS Broj  from prodato",
        "select SIFRA, BARKOD, NAZIV, PRODATO, CENA, IZNOS FROM PRODATO where BRRAC=:racun AND GODINA=:god",
        "select sum(iznos) AS SUMA from prodato where brrac=:broj and godina=:god",
        "select sum(iznos) AS Rezultat from prodato where datum=:datum",
        "select max(rbr)+1 AS Broj  from rate where broj=:broj and godina=:god",
        "SELECT * FROM RATE WHERE GODINA=:god AND BROJ=:brrac ORDER BY RBR",
        "SELECT SUM(IZNOS) AS Rezultat FROM RATE WHERE GODINA=:god AND BROJ=:broj",
        "SELECT * FROM RACUNI WHERE GODINA=:god AND BROJ=:broj",
        "select sifsas,kolicina from sastav where sifra=:sifartikla",
        "select max(rbr)+1 AS BrStavka  from stost where brstola=:broj",
        "select sum(iznos) As Iznos from stost where brstola=:broj",
        "SELECT count(*) FROM artikli WHERE sifra=:s",
        "SELECT count(*) FROM STOLOVI WHERE BRSTOLA=:b",
    };
    for (const char* sql : statements) {
        // SQLite answers with its plan, one row for each step, and column 3 holds the description.
        Statement st(db.handle(), QStringLiteral("EXPLAIN QUERY PLAN ") + QString::fromUtf8(sql));
        QString plan;
        while (st.step())
            plan += st.value(3).toString() + u' ';
        // For a virtual table SQLite prints the index number chosen by the table's own code,
        // followed by a colon. Number 0 is the reading of the whole table, so it must not occur in
        // any step, joined tables included.
        EXPECT_FALSE(plan.contains(QStringLiteral("INDEX 0:"))) << sql << ": " << plan.toStdString();
    }
}

} // namespace kasomir::test
