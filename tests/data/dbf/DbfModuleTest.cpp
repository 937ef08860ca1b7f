/*
 * Runs SQL against dbf virtual tables and checks the answers as well as the files behind them. The
 * fixture opens an in-memory connection and registers the module on a temporary folder; a test
 * writes a table there with DbfTable and then attaches it with CREATE VIRTUAL TABLE, in that
 * order, since the module opens existing files. Statements go through run(), on which one() and
 * ok() build. DbfTable counts records from 0 while SQL rowids start at 1, so record 1 is rowid 2.
 */
#include "data/dbf/DbfModule.h"
#include "data/dbf/DbfTable.h"

#include "DbfTestSupport.h"
#include "tests/support/TestFiles.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace kasomir;
using namespace kasomir::test;

namespace {

using Row = QVector<QVariant>;

// Both parts can be filled: when a statement fails halfway, the rows read before the failure stay
// in the result.
struct Result {
    QString error; // empty when the statement ran
    QVector<Row> rows;
};

class DbfModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
        registerDbfModule(db, dir.path());
    }
    // Runs before the members are destroyed, so the connection is closed while the folder still
    // exists.
    void TearDown() override { sqlite3_close(db); }

    // Prepares, binds, steps to the end and finalizes in one call, so no statement is left open to
    // block a later write or the close of the connection.
    Result run(const QString& sql, const Row& params = {})
    {
        Result result;
        sqlite3_stmt* stmt = nullptr;
        // A failed prepare leaves stmt null, so there is nothing to finalize on this way out.
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
            result.error = QString::fromUtf8(sqlite3_errmsg(db));
            return result;
        }
        // SQLite numbers parameters from 1. An invalid variant is bound as null, doubles and
        // strings as what they are, and the rest as integers, so the tests pass dates as ISO text.
        // The string's UTF-8 bytes are a temporary, which is why SQLITE_TRANSIENT has SQLite copy
        // them.
        for (int i = 0; i < params.size(); ++i) {
            const QVariant& p = params[i];
            if (!p.isValid())
                sqlite3_bind_null(stmt, i + 1);
            else if (p.typeId() == QMetaType::Double)
                sqlite3_bind_double(stmt, i + 1, p.toDouble());
            else if (p.typeId() == QMetaType::QString)
                sqlite3_bind_text(stmt, i + 1, p.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
            else
                sqlite3_bind_int64(stmt, i + 1, p.toLongLong());
        }
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            Row row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                // Goes by the type of the value in this row and not by the declared column type,
                // so a comparison with qint64(7) or 7.0 also checks how the module handed the
                // value over. A null becomes an invalid variant.
                switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_INTEGER: row.append(qint64(sqlite3_column_int64(stmt, c))); break;
                case SQLITE_FLOAT: row.append(sqlite3_column_double(stmt, c)); break;
                case SQLITE_TEXT:
                    row.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c))));
                    break;
                default: row.append(QVariant());
                }
            }
            result.rows.append(row);
        }
        // The loop ends on the first answer that is not a row, and SQLITE_DONE is the one that
        // means success. The message is read at once, because later calls on the connection can
        // replace it.
        if (rc != SQLITE_DONE)
            result.error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(stmt);
        return result;
    }

    // For statements that must give exactly one row. With none, value(0) returns an empty row, so
    // the caller's comparison fails without reading past the end.
    Row one(const QString& sql, const Row& params = {})
    {
        const Result r = run(sql, params);
        EXPECT_TRUE(r.error.isEmpty()) << sql.toStdString() << ": " << r.error.toStdString();
        EXPECT_EQ(r.rows.size(), 1) << sql.toStdString();
        return r.rows.value(0);
    }

    // For statements that just have to succeed; rows they return are dropped.
    void ok(const QString& sql, const Row& params = {})
    {
        const Result r = run(sql, params);
        EXPECT_TRUE(r.error.isEmpty()) << sql.toStdString() << ": " << r.error.toStdString();
    }

    QString file(const QString& name) const { return dir.filePath(name); }

    // The table "stavke" (file STAVKE.DBF) with a full row, a row of nulls and another full row.
    void makeStavke()
    {
        // The file name is in capitals and the table is attached in small letters, so the tests
        // that use it depend on the lookup ignoring case.
        DbfTable t = DbfTable::create(file(QStringLiteral("STAVKE.DBF")), everyTypeFields());
        t.append(fullRow());
        t.append(nullRow());
        Row third = fullRow();
        // Here the fields keep their natural order, with SIFRA at 1 and KOL at 3. The remaining
        // values equal the first row's, so a condition on another field, such as stopa, matches
        // both rows.
        third[1] = QStringLiteral("C-3");
        third[3] = qint64(7);
        t.append(third);
        ok(QStringLiteral("CREATE VIRTUAL TABLE temp.stavke USING dbf(stavke)"));
    }

    QTemporaryDir dir;
    sqlite3* db = nullptr;
};

} // namespace

TEST_F(DbfModuleTest, OpensTheFileWhateverItsLetterCase)
{
    DbfTable::create(file(QStringLiteral("PARTNER.DBF")), {{QStringLiteral("NAZIV"), 'C', 5, 0, false}});
    DbfTable::create(file(QStringLiteral("Artikli.dbf")), {{QStringLiteral("NAZIV"), 'C', 5, 0, false}});
    ok(QStringLiteral("CREATE VIRTUAL TABLE temp.partner USING dbf(partner)"));
    ok(QStringLiteral("CREATE VIRTUAL TABLE temp.artikli USING dbf('ARTIKLI')"));
    // Two empty tables joined give a count of 0, and the query runs only if both files were found,
    // one by a bare name and one by a quoted name.
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM partner, artikli")), Row{qint64(0)});
}

TEST_F(DbfModuleTest, CreateFailsForMissingOrDamagedFilesAndPaths)
{
    DbfTable::create(file(QStringLiteral("ok.dbf")), {{QStringLiteral("A"), 'C', 5, 0, false}});
    // Forty bytes cover the 32-byte file header and just a part of the field's descriptor, so the
    // file ends inside its own header.
    testfiles::writeFile(file(QStringLiteral("damaged.dbf")), testfiles::readFile(file(QStringLiteral("ok.dbf"))).left(40));
    struct Case {
        const char* argument;
        QString says;
    };
    // The arguments are pasted into the statement as they stand, quotes included, and the empty
    // one makes it dbf(). The last case names a good table but an index field it does not have.
    const Case cases[] = {
        {"nema", file(QStringLiteral("nema.dbf"))},
        {"damaged", file(QStringLiteral("damaged.dbf")) + QStringLiteral(": the file is truncated")},
        {"'../ok'", QStringLiteral("bare name")},
        {"\"sub/ok\"", QStringLiteral("bare name")},
        {"", QStringLiteral("bare name")},
        {"ok, 'nema'", QStringLiteral("no field nema to index")},
    };
    for (const Case& c : cases) {
        const Result r = run(QStringLiteral("CREATE VIRTUAL TABLE temp.t USING dbf(%1)").arg(QLatin1String(c.argument)));
        EXPECT_TRUE(r.error.contains(c.says)) << c.argument << ": " << r.error.toStdString();
    }
    // Looking for a missing table must not create it.
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("nema.dbf"))));
    // None of the refused statements may leave an entry in the temporary schema.
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM temp.sqlite_master")), Row{qint64(0)});
}

TEST_F(DbfModuleTest, ColumnsCarrySqlTypesAndNulls)
{
    makeStavke();
    const QString columns = QStringLiteral("naziv, sifra, cena, kol, stopa, admin, datum, vreme, iznos, saldo");
    // A logical value arrives as the integer 1, dates and times as ISO text, and currency as a
    // real.
    EXPECT_EQ(one(QStringLiteral("SELECT %1 FROM stavke WHERE rowid = 1").arg(columns)),
              (Row{QStringLiteral("Ћевапи у лепињи Џђ"), QStringLiteral("A-1"), 1234.56, qint64(-42),
                   qint64(2147483647), qint64(1), QStringLiteral("2024-02-29"), QStringLiteral("2024-02-29 13:14:15"),
                   0.1, 12.3456}));
    EXPECT_EQ(one(QStringLiteral("SELECT %1 FROM stavke WHERE rowid = 2").arg(columns)),
              (Row{QVariant(), QStringLiteral("B-2"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                   QVariant(), QVariant(), QVariant()}));
    // typeof() shows the storage class itself. KOL has no decimals and gives an integer, CENA has
    // two and gives a real.
    EXPECT_EQ(one(QStringLiteral("SELECT typeof(naziv), typeof(cena), typeof(kol), typeof(admin), typeof(saldo) "
                                 "FROM stavke WHERE rowid = 3")),
              (Row{QStringLiteral("text"), QStringLiteral("real"), QStringLiteral("integer"), QStringLiteral("integer"),
                   QStringLiteral("real")}));
}

TEST_F(DbfModuleTest, StoredDatesReadAsIsoTextOrAreRefused)
{
    const QString path = file(QStringLiteral("dani.dbf"));
    DbfTable::create(path, {{QStringLiteral("DATUM"), 'D', 0, 0, true}}).append({QDate(2000, 1, 1)});
    ok(QStringLiteral("CREATE VIRTUAL TABLE temp.dani USING dbf(dani)"));
    const QByteArray valid = testfiles::readFile(path);
    // Bytes 8 and 9 of a dbf header hold the header's length, which is where the first record
    // starts. One byte more skips the deletion flag, and DATUM is the first field behind it.
    const int datum = qFromLittleEndian<quint16>(valid.constData() + 8) + 1;
    // The refused ones are a 29 February in a common year, month 13, day 0 and year 0.
    const struct {
        const char* stored;
        const char* read; // nullptr: refused
    } cases[] = {
        {"00010101", "0001-01-01"}, {"99991231", "9999-12-31"}, {"20240229", "2024-02-29"}, {"20230229", nullptr},
        {"20241301", nullptr},      {"20240100", nullptr},      {"00000101", nullptr},
    };
    for (const auto& c : cases) {
        QByteArray bytes = valid;
        // Eight characters replace eight, so the file keeps its length. It is rewritten under the
        // attached table, and each SELECT has to read the new bytes.
        bytes.replace(datum, 8, c.stored);
        testfiles::writeFile(path, bytes);
        const Result r = run(QStringLiteral("SELECT datum FROM dani"));
        if (c.read)
            EXPECT_EQ(r.rows, QVector<Row>{Row{QString::fromLatin1(c.read)}}) << c.stored << r.error.toStdString();
        else
            EXPECT_TRUE(r.error.contains(QLatin1String("field DATUM"))) << c.stored << r.error.toStdString();
    }
}

TEST_F(DbfModuleTest, InsertUpdateAndDeleteWriteTheFile)
{
    makeStavke();
    // The empty naziv must come back as empty text and not as null, while the fields left out
    // become nulls. 2.675 has no exact double and lies slightly below the written number, yet it
    // has to be stored as 2.68.
    ok(QStringLiteral("INSERT INTO stavke (naziv, sifra, cena, kol, admin, datum, vreme) VALUES (?, ?, ?, ?, 0, ?, ?)"),
       {QStringLiteral(""), QStringLiteral("D-4"), 2.675, qint64(5), QStringLiteral("2025-01-31"),
        QStringLiteral("2025-01-31 08:00:01")});
    // The new row is the fourth record, and its number is its rowid.
    EXPECT_EQ(sqlite3_last_insert_rowid(db), 4);
    // Turns -42 into -41, 7 into 8 and 5 into 6; the null of B-2 stays a null, as the result below
    // shows.
    ok(QStringLiteral("UPDATE stavke SET kol = kol + 1 WHERE kol IS NOT NULL"));
    ok(QStringLiteral("UPDATE stavke SET naziv = ? WHERE sifra = ?"), {QStringLiteral("Ново"), QStringLiteral("B-2")});
    ok(QStringLiteral("DELETE FROM stavke WHERE sifra = ?"), {QStringLiteral("A-1")});

    // Rowid 1 is gone and the others keep their numbers, because a delete marks the record and
    // moves nothing.
    EXPECT_EQ(run(QStringLiteral("SELECT rowid, sifra, kol FROM stavke ORDER BY rowid")).rows,
              (QVector<Row>{{qint64(2), QStringLiteral("B-2"), QVariant()},
                            {qint64(3), QStringLiteral("C-3"), qint64(8)},
                            {qint64(4), QStringLiteral("D-4"), qint64(6)}}));
    EXPECT_EQ(one(QStringLiteral("SELECT naziv, typeof(naziv), cena, datum, vreme FROM stavke WHERE rowid = 4")),
              (Row{QStringLiteral(""), QStringLiteral("text"), 2.68, QStringLiteral("2025-01-31"),
                   QStringLiteral("2025-01-31 08:00:01")}));
    EXPECT_EQ(one(QStringLiteral("SELECT max(kol), count(*) FROM stavke")), (Row{qint64(8), qint64(3)}));

    // Opens the file apart from the connection to see what was really written. It still has four
    // records, the first marked deleted.
    const DbfTable t = DbfTable::open(file(QStringLiteral("STAVKE.DBF")));
    ASSERT_EQ(t.recordCount(), 4);
    EXPECT_TRUE(t.isDeleted(0));
    EXPECT_EQ(t.value(1, 0), QStringLiteral("Ново"));
    EXPECT_EQ(t.value(3, 6), QDate(2025, 1, 31));
    // Field 5 is ADMIN: the 0 from the INSERT is stored as a false and not as a null.
    EXPECT_EQ(t.value(3, 5), false);
}

TEST_F(DbfModuleTest, DeletedRowsAreHiddenFromEveryAccess)
{
    makeStavke();
    // The record is marked through another table object after the virtual table was created, so
    // the module has to take the flag from the file.
    DbfTable::open(file(QStringLiteral("STAVKE.DBF"))).markDeleted(1);
    EXPECT_EQ(one(QStringLiteral("SELECT count(*), group_concat(rowid) FROM stavke")),
              (Row{qint64(2), QStringLiteral("1,3")}));
    // Asking for the rowid directly must hide the row just as a scan does.
    EXPECT_TRUE(run(QStringLiteral("SELECT * FROM stavke WHERE rowid = 2")).rows.isEmpty());
    // No visible row matches, so the UPDATE succeeds without touching a record, and the deleted
    // one keeps its code.
    ok(QStringLiteral("UPDATE stavke SET sifra = 'X' WHERE rowid = 2"));
    EXPECT_EQ(DbfTable::open(file(QStringLiteral("STAVKE.DBF"))).value(1, 1), QStringLiteral("B-2"));
}

TEST_F(DbfModuleTest, ConstraintsSelectTheRightRows)
{
    makeStavke();
    // The first three are the number 3 in different types and must find the row. 2.5 must not be
    // cut to 2, and 0 and 99 lie outside the three records.
    const QVariant rowids[] = {qint64(3), QStringLiteral("3"), 3.0, 2.5, qint64(0), qint64(99)};
    const QVector<qint64> expected[] = {{3}, {3}, {3}, {}, {}, {}};
    for (int i = 0; i < 6; ++i) {
        QVector<qint64> found;
        for (const Row& r : run(QStringLiteral("SELECT rowid FROM stavke WHERE rowid = ?"), {rowids[i]}).rows)
            found.append(r[0].toLongLong());
        EXPECT_EQ(found, expected[i]) << i;
    }
    // Rows 1 and 3 share the stopa value and the second condition drops A-1, which leaves C-3.
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM stavke WHERE stopa = ? AND sifra <> ?"),
                  {qint64(2147483647), QStringLiteral("A-1")}),
              Row{qint64(1)});

    DbfTable stope = DbfTable::create(file(QStringLiteral("porstope.dbf")),
                                      {{QStringLiteral("STOPA"), 'N', 6, 0, false}, {QStringLiteral("IZNOS"), 'B', 8, 0, false}});
    stope.append({qint64(-42), 20.0});
    stope.append({qint64(7), 10.0});
    ok(QStringLiteral("CREATE VIRTUAL TABLE temp.porstope USING dbf(porstope)"));
    // The two join fields have different widths, 8 and 6 digits, and have to compare by value: -42
    // finds 20.0 and 7 finds 10.0. The kol of B-2 is null and equals nothing, so that row drops
    // out.
    EXPECT_EQ(run(QStringLiteral("SELECT s.sifra, p.iznos FROM stavke AS s, porstope AS p WHERE s.kol = p.stopa "
                                 "ORDER BY s.sifra")).rows,
              (QVector<Row>{{QStringLiteral("A-1"), 20.0}, {QStringLiteral("C-3"), 10.0}}));
}

TEST_F(DbfModuleTest, RefusedWritesReportTheProblemAndChangeNothing)
{
    makeStavke();
    // The whole file is kept for the comparison at the end, so a partial write by one of the
    // refused statements would show.
    const QByteArray before = testfiles::readFile(file(QStringLiteral("STAVKE.DBF")));
    struct Case {
        const char* sql;
        Row params;
        const char* says;
    };
    // The code has 10 characters for a field of 7, and 123456789.00 needs 12 places where CENA has
    // 10. A rowid is the record's position in the file, so a statement can neither choose nor
    // change it.
    const Case cases[] = {
        {"INSERT INTO stavke (sifra) VALUES (?)", {QStringLiteral("PREDUGACKA")}, "field SIFRA"},
        {"INSERT INTO stavke (naziv) VALUES ('x')", {}, "field SIFRA requires a value"},
        {"INSERT INTO stavke (sifra, cena) VALUES ('E', ?)", {123456789.0}, "field CENA"},
        {"INSERT INTO stavke (sifra, datum) VALUES ('E', ?)", {QStringLiteral("31.01.2025")}, "field DATUM"},
        {"INSERT INTO stavke (rowid, sifra) VALUES (9, 'E')", {}, "record number"},
        {"UPDATE stavke SET sifra = NULL WHERE rowid = 1", {}, "field SIFRA"},
        {"UPDATE stavke SET rowid = 7 WHERE rowid = 1", {}, "record number"},
    };
    for (const Case& c : cases) {
        const Result r = run(QString::fromLatin1(c.sql), c.params);
        EXPECT_TRUE(r.error.contains(QLatin1String(c.says))) << c.sql << ": " << r.error.toStdString();
        // The message must also name the file, next to the field or rule that was broken.
        EXPECT_TRUE(r.error.contains(QStringLiteral("STAVKE.DBF"))) << c.sql << ": " << r.error.toStdString();
    }
    EXPECT_EQ(testfiles::readFile(file(QStringLiteral("STAVKE.DBF"))), before);
}

TEST_F(DbfModuleTest, NextStatementSeesAnotherWritersRows)
{
    makeStavke();
    // Reads the table once before the other writer starts, so the second SELECT must notice the
    // change and not repeat what it knew.
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM stavke")), Row{qint64(3)});
    DbfTable other = DbfTable::open(file(QStringLiteral("STAVKE.DBF")));
    other.append(nullRow());
    // Replaces the first record in place. Of the four rows then present just the third has a
    // naziv, so count(naziv) gives 1.
    other.update(0, nullRow());
    EXPECT_EQ(one(QStringLiteral("SELECT count(*), count(naziv) FROM stavke")), (Row{qint64(4), qint64(1)}));
}

TEST_F(DbfModuleTest, TransactionsWriteTheFileOnCommitAndForgetOnRollback)
{
    makeStavke();
    const QString path = file(QStringLiteral("STAVKE.DBF"));
    // Taken before BEGIN and compared twice below, once with changes pending and once after the
    // rollback.
    const QByteArray before = testfiles::readFile(path);
    ok(QStringLiteral("BEGIN"));
    ok(QStringLiteral("INSERT INTO stavke (sifra) VALUES ('D-4')"));
    ok(QStringLiteral("UPDATE stavke SET kol = 99 WHERE sifra = 'A-1'"));
    ok(QStringLiteral("SAVEPOINT a"));
    ok(QStringLiteral("DELETE FROM stavke WHERE sifra = 'C-3'"));
    // The connection sees its own pending changes, although the file does not hold them yet.
    EXPECT_EQ(one(QStringLiteral("SELECT group_concat(sifra) FROM stavke")), Row{QStringLiteral("A-1,B-2,D-4")});
    // Takes back the delete of C-3 alone. The insert and the update came before the savepoint and
    // stay pending, so D-4 and the 99 are still there.
    ok(QStringLiteral("ROLLBACK TO a"));
    EXPECT_EQ(one(QStringLiteral("SELECT group_concat(sifra), max(kol) FROM stavke")),
              (Row{QStringLiteral("A-1,B-2,C-3,D-4"), qint64(99)}));
    EXPECT_EQ(testfiles::readFile(path), before) << "nothing reaches the file before the commit";
    ok(QStringLiteral("ROLLBACK"));
    // With the whole transaction gone, the highest kol is again the 7 of C-3.
    EXPECT_EQ(one(QStringLiteral("SELECT group_concat(sifra), max(kol) FROM stavke")),
              (Row{QStringLiteral("A-1,B-2,C-3"), qint64(7)}));
    EXPECT_EQ(testfiles::readFile(path), before);

    // A second transaction on the same table shows that the rollback left nothing behind: D-4
    // becomes the fourth record and not a fifth.
    ok(QStringLiteral("BEGIN"));
    ok(QStringLiteral("INSERT INTO stavke (sifra) VALUES ('D-4')"));
    ok(QStringLiteral("DELETE FROM stavke WHERE sifra = 'B-2'"));
    ok(QStringLiteral("COMMIT"));
    // A table opened anew holds what the commit wrote, with B-2, record 1, marked deleted and the
    // new row at the end.
    const DbfTable t = DbfTable::open(path);
    ASSERT_EQ(t.recordCount(), 4);
    EXPECT_TRUE(t.isDeleted(1));
    EXPECT_EQ(t.value(3, 1), QStringLiteral("D-4"));
}
