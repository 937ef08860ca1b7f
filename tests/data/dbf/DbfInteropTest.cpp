// Our tables against an independent reader and writer: Debian's python3-dbf.
#include "data/dbf/DbfModule.h"
#include "data/dbf/DbfTable.h"

#include "DbfTestSupport.h"
#include "PythonDbf.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace kasomir;
using namespace kasomir::test;

namespace {

// python3-dbf numbers the null flags by field position, FoxPro by nullable field; the two agree
// when the nullable fields come first, so these tables put the required SIFRA last.
template <typename T> QVector<T> sifraLast(QVector<T> row)
{
    // Taking out the second value moves the later ones down by one before it goes to the end:
    // naziv, sifra, cena, ..., saldo becomes naziv, cena, ..., saldo, sifra. Field lists and rows
    // must both go through here, or the values no longer line up with their fields. The argument
    // is a copy, so the caller's row keeps its order.
    row.append(row.takeAt(1));
    return row;
}

// Prints the table's structure and records as JSON: deleted flag first, then the values, with
// null for a null, text trimmed, dates in ISO form and currency as its decimal text.
const char* const kReadScript = R"(
import dbf, json, sys, datetime, decimal
t = dbf.Table(sys.argv[1])
t.open(dbf.READ_ONLY)
def plain(v):
    if isinstance(v, type(dbf.Null)): return None
    if isinstance(v, str): return v.rstrip()
    if isinstance(v, datetime.datetime): return v.isoformat(' ')
    if isinstance(v, datetime.date): return v.isoformat()
    if isinstance(v, decimal.Decimal): return str(v)
    return v
rows = [[dbf.is_deleted(r)] + [plain(r[f]) for f in t.field_names] for r in t]
print(json.dumps({'structure': list(t.structure()), 'rows': rows}, ensure_ascii=False))
t.close()
)";

// Adds two rows, their values given by position with SIFRA last, as sifraLast() lays the table
// out. The first fills all ten fields, the second leaves nulls in the nine nullable ones, so both
// states of each null flag get written by python3-dbf.
const char* const kAppendScript = R"(
import dbf, sys, datetime, decimal
t = dbf.Table(sys.argv[1])
t.open(dbf.READ_WRITE)
t.append(('Пита са сиром', 99.5, 3, -7, False, datetime.date(2023, 12, 31),
          datetime.datetime(2023, 12, 31, 23, 59, 58), 2.5, decimal.Decimal('1.2345'), 'P-9'))
N = dbf.Null
t.append((N, N, N, N, N, N, N, N, N, 'P-10'))
t.close()
)";

// Changes the code of the first record in place.
const char* const kRenameScript = R"(
import dbf, sys
t = dbf.Table(sys.argv[1])
t.open(dbf.READ_WRITE)
with t[0] as r:
    r.sifra = 'Z-1'
t.close()
)";

// Changes the table as its first argument says: "delete N" marks record N deleted, "append"
// adds two rows and deletes the second, "pack" leaves out the deleted records.
const char* const kChangeScript = R"(
import dbf, sys
t = dbf.Table(sys.argv[1])
t.open(dbf.READ_WRITE)
if sys.argv[2] == 'delete':
    dbf.delete(t[int(sys.argv[3])])
elif sys.argv[2] == 'append':
    t.append({'sifra': 'P-1'})
    t.append({'sifra': 'P-2'})
    dbf.delete(t[-1])
else:
    t.pack()
t.close()
)";

// Gives each test a fresh folder and the path of one table in it. A test that goes through SQL
// calls connect() once the file exists; the others leave db null.
class DbfInteropTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp() keeps the test body from running, so the tests call runPython()
        // without checking for Python themselves. TearDown() still runs then, with db null, which
        // sqlite3_close() accepts as a no-op.
        if (pythonWithDbf().isEmpty())
            GTEST_SKIP() << "python3 with the dbf module is not installed";
    }
    void TearDown() override { sqlite3_close(db); }

    // A connection on the folder with the table as rate, indexed by its code.
    void connect()
    {
        // A failed ASSERT here returns from connect() alone. The test is marked failed, but its
        // body goes on after the call.
        ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
        registerDbfModule(db, dir.path());
        // The first argument names the file without its extension, the second the field to index.
        // The lookups by sifra in the tests below depend on this index noticing what python3-dbf
        // wrote.
        ASSERT_EQ(sqlite3_exec(db, "CREATE VIRTUAL TABLE temp.rate USING dbf(rate, 'sifra')", nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }

    // Must stay declared before path, whose initializer calls dir.filePath(): members are
    // initialized in the order of their declaration.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("rate.dbf"));
    sqlite3* db = nullptr;
};

// Compact JSON text, so that a failure shows both sides readably.
std::string text(const QJsonValue& v)
{
    // A value that is not an array turns into an empty one and prints as [], so a missing key in
    // Python's answer shows up as a failed comparison.
    return QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact).toStdString();
}
std::string json(std::initializer_list<QJsonValue> values) { return text(QJsonArray(values)); }

} // namespace

TEST_F(DbfInteropTest, OurTableReadsTheSameInPython)
{
    {
        // The inner block ends the life of the table object before python3-dbf opens the same
        // file.
        DbfTable t = DbfTable::create(path, sifraLast(everyTypeFields()));
        t.append(sifraLast(fullRow()));
        t.append(sifraLast(nullRow()));
        t.append(sifraLast(fullRow()));
        t.markDeleted(2);
    }
    const QJsonDocument doc = QJsonDocument::fromJson(runPython(kReadScript, {path}));
    ASSERT_TRUE(doc.isObject());
    // A field that takes nulls carries the word null in its description; the required SIFRA comes
    // last and has none.
    EXPECT_EQ(text(doc[QStringLiteral("structure")]),
              json({"naziv C(20) null", "cena N(10,2) null", "kol N(8,0) null", "stopa I null", "admin L null",
                    "datum D null", "vreme T null", "iznos B null", "saldo Y null", "sifra C(7)"}));
    const QJsonArray rows = doc[QStringLiteral("rows")].toArray();
    ASSERT_EQ(rows.size(), 3);
    // The first element is the deleted flag, so a field's value sits one place further than its
    // field number. Saldo is expected as the text "12.3456" because the script prints a decimal as
    // a string, while cena arrives as a plain number.
    const std::string full = json({false, QStringLiteral("Ћевапи у лепињи Џђ"), 1234.56, -42, 2147483647, true, "2024-02-29",
                                   "2024-02-29 13:14:15", 0.1, "12.3456", "A-1"});
    EXPECT_EQ(text(rows[0]), full);
    // Nine nulls stand between the flag and the code, one for each nullable field.
    EXPECT_EQ(text(rows[1]), json({false, QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue(),
                                     QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue(), "B-2"}));
    // Record 2, counted from zero, was marked deleted above. It is still listed among the three
    // rows, with its flag set, since marking does not remove a record.
    EXPECT_TRUE(rows[2].toArray()[0].toBool());
}

TEST_F(DbfInteropTest, RowsPythonAppendsAreReadByUs)
{
    // This object stays alive while the script appends, so the test covers a table that grows
    // under an open reader.
    DbfTable t = DbfTable::create(path, sifraLast(everyTypeFields()));
    t.append(sifraLast(fullRow()));
    runPython(kAppendScript, {path});

    // Brings in the two rows written by the other process before the count is taken: one record of
    // ours and two of theirs make three.
    t.refresh();
    ASSERT_EQ(t.recordCount(), 3);
    EXPECT_EQ(t.record(1),
              (QVector<QVariant>{QStringLiteral("Пита са сиром"), 99.5, qint64(3), qint64(-7), false,
                                 QDate(2023, 12, 31), wallClock(2023, 12, 31, 23, 59, 58), 2.5, 1.2345,
                                 QStringLiteral("P-9")}));
    // In this layout SIFRA has index 9, and the indexes 0 to 8 are the nullable fields, which must
    // come back as invalid variants.
    const QVector<QVariant> nulls = t.record(2);
    EXPECT_EQ(nulls[9], QStringLiteral("P-10"));
    for (int i = 0; i < 9; ++i)
        EXPECT_FALSE(nulls[i].isValid()) << i;

    // Our own append after theirs lands behind their rows.
    t.append(sifraLast(fullRow()));
    // Hides the fixture's member of the same name, which stays null. This connection is therefore
    // closed at the end of the test and not by TearDown().
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    registerDbfModule(db, dir.path());
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_exec(db, "CREATE VIRTUAL TABLE temp.rate USING dbf(RATE)", nullptr, nullptr, nullptr), SQLITE_OK);
    // The list shows the rows in record order, ours around theirs. count(stopa) leaves out nulls,
    // so the four rows give 3, P-10 being the one without a value.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT group_concat(sifra, '|'), count(stopa) FROM rate", -1, &stmt, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "A-1|P-9|P-10|A-1");
    EXPECT_EQ(sqlite3_column_int(stmt, 1), 3);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

TEST_F(DbfInteropTest, RowsPythonAppendsWhileTheTableIsOpenAreFoundByKey)
{
    DbfTable::create(path, sifraLast(everyTypeFields())).append(sifraLast(fullRow()));
    connect();
    // Prepares a new statement for each call, so each count is a fresh lookup that has to notice
    // what happened to the file since the last one.
    const auto count = [this](const char* sifra) {
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM rate WHERE sifra = ?", -1, &stmt, nullptr), SQLITE_OK);
        // SQLITE_STATIC makes no copy of the text; the string literals passed in outlive the
        // statement, which is finalized before the lambda returns.
        sqlite3_bind_text(stmt, 1, sifra, -1, SQLITE_STATIC);
        sqlite3_step(stmt);
        const int n = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
        return n;
    };
    // Looking up both codes before the script runs means the later answers can't come from a first
    // reading of the file.
    EXPECT_EQ(count("A-1"), 1);
    EXPECT_EQ(count("P-9"), 0);
    runPython(kAppendScript, {path});
    EXPECT_EQ(count("P-9"), 1);
    EXPECT_EQ(count("P-10"), 1);
    // The rename leaves the number of records at three, so a changed count can't give it away. The
    // old key must stop matching and the new one must match.
    runPython(kRenameScript, {path});
    EXPECT_EQ(count("A-1"), 0);
    EXPECT_EQ(count("Z-1"), 1);

    // Our own row, written through the step journal, is read by python3-dbf.
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO rate (sifra, stopa) VALUES ('N-1', 5)", nullptr, nullptr, nullptr), SQLITE_OK);
    // The insert ran outside a transaction, so it is committed when sqlite3_exec() returns, and
    // Python reads the file while our connection is still open. One row of ours, two of theirs and
    // this one make four.
    const QJsonDocument doc = QJsonDocument::fromJson(runPython(kReadScript, {path}));
    const QJsonArray rows = doc[QStringLiteral("rows")].toArray();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[3].toArray().last().toString(), QStringLiteral("N-1"));
    // Index 4 is STOPA: the deleted flag takes 0, then come naziv, cena and kol.
    EXPECT_EQ(rows[3].toArray()[4].toInt(), 5);
}

TEST_F(DbfInteropTest, RowsPythonDeletesAppendsOrPacksAreCountedWhileTheTableIsOpen)
{
    {
        // Six records, with record 1 marked deleted, leave five live rows, the highest of them
        // rowid 6.
        DbfTable t = DbfTable::create(path, sifraLast(everyTypeFields()));
        for (int i = 0; i < 6; ++i)
            t.append(sifraLast(i % 2 ? fullRow() : nullRow()));
        t.markDeleted(1);
    }
    connect();
    const auto rows = [this](const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        EXPECT_EQ(sqlite3_step(stmt), SQLITE_ROW);
        const std::string out = std::to_string(sqlite3_column_int(stmt, 0)) + "/" + std::to_string(sqlite3_column_int(stmt, 1));
        sqlite3_finalize(stmt);
        return out;
    };
    // Asks for the live rows and the highest live rowid twice, through the module's own functions
    // and through plain aggregates over the table. Both must give the same "rows/rowid" text.
    const auto expectCounted = [&](const std::string& wanted) {
        EXPECT_EQ(rows("SELECT dbf_rows('rate'), dbf_last_rowid('rate')"), wanted);
        EXPECT_EQ(rows("SELECT count(*), max(rowid) FROM rate"), wanted);
    };
    expectCounted("5/6");
    // Python counts records from zero, so 5 is rowid 6, the last one. Four rows stay live and the
    // highest live rowid falls to 5.
    runPython(kChangeScript, {path, QStringLiteral("delete"), QStringLiteral("5")});
    expectCounted("4/5");
    // The script adds records 7 and 8 and deletes 8 again: one more live row, and 7 is the
    // highest.
    runPython(kChangeScript, {path, QStringLiteral("append")});
    expectCounted("5/7");
    // Packing drops the deleted records 2, 6 and 8 and closes the gaps, so the five live rows are
    // now numbered 1 to 5.
    runPython(kChangeScript, {path, QStringLiteral("pack")});
    expectCounted("5/5");
    // P-1 was record 7 and is record 5 after the pack. Deleting it through SQL leaves 4/4, which
    // holds when the key leads to the new number.
    ASSERT_EQ(sqlite3_exec(db, "DELETE FROM rate WHERE sifra = 'P-1'", nullptr, nullptr, nullptr), SQLITE_OK);
    expectCounted("4/4");
}
