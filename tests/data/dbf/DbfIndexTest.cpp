// Statements answered from the indexes against the same statements over a full scan of the
// same file: every row the scan finds, the index must find, in the order asked for.
#include "data/dbf/DbfKey.h"
#include "data/dbf/DbfModule.h"
#include "data/dbf/DbfRecordPages.h"
#include "data/dbf/DbfTable.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <functional>
#include <numeric>
#include <thread>
#include <tuple>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace kasomir;

namespace {

using Row = QVector<QVariant>;

QVector<DbfField> fields()
{
    return {
        {QStringLiteral("SIFRA"), 'C', 7, 0, true},  {QStringLiteral("BRRAC"), 'I', 4, 0, false},
        {QStringLiteral("GODINA"), 'I', 4, 0, false}, {QStringLiteral("KOL"), 'N', 8, 0, true},
        {QStringLiteral("CENA"), 'N', 10, 2, false},  {QStringLiteral("DATUM"), 'D', 8, 0, true},
    };
}

// Codes in Cyrillic whose UTF-8 order differs from their Windows-1251 order (Ј comes before Љ
// in one and after it in the other), Latin ones in both letter cases, and gaps.
Row line(int i)
{
    static const QStringList codes = {QStringLiteral("Ј-1"), QStringLiteral("Љ-2"), QStringLiteral("Њ-3"),
                                      QStringLiteral("Ћ-4"), QStringLiteral("Ђ-5"), QStringLiteral("ab"),
                                      QStringLiteral("AB"),  QStringLiteral("Б")};
    return {i % 11 == 0 ? QVariant() : codes[i % codes.size()], qint64(i / 3), qint64(2023 + i % 3),
            i % 7 == 0 ? QVariant() : QVariant(qint64(i % 13 - 6)), (i % 17) * 1.25,
            i % 9 == 0 ? QVariant() : QVariant(QDate(2024, 1, 1).addDays(i % 60))};
}

class DbfIndexTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DbfTable t = DbfTable::create(dir.filePath(QStringLiteral("stavke.dbf")), fields());
        for (int i = 0; i < 300; ++i)
            t.append(line(i));
        ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
        registerDbfModule(db, dir.path());
        exec("CREATE VIRTUAL TABLE temp.k USING dbf(stavke, 'godina brrac', 'kol', 'sifra', 'datum cena')");
        exec("CREATE VIRTUAL TABLE temp.s USING dbf(stavke)");
    }
    void TearDown() override { sqlite3_close(db); }

    void exec(const char* sql)
    {
        char* error = nullptr;
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << sql << ": " << error;
    }

    // Each row as its values joined by "|", "-" for no value.
    QStringList run(const QString& sql, const Row& params)
    {
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr), SQLITE_OK)
            << sql.toStdString() << ": " << sqlite3_errmsg(db);
        for (int i = 0; i < params.size(); ++i) {
            const QVariant& p = params[i];
            if (p.typeId() == QMetaType::Double)
                sqlite3_bind_double(st, i + 1, p.toDouble());
            else if (p.typeId() == QMetaType::QString)
                sqlite3_bind_text(st, i + 1, p.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
            else
                sqlite3_bind_int64(st, i + 1, p.toLongLong());
        }
        QStringList rows;
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList r;
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                r << (sqlite3_column_type(st, c) == SQLITE_NULL
                          ? QStringLiteral("-")
                          : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))));
            rows << r.join(u'|');
        }
        sqlite3_finalize(st);
        return rows;
    }

    QString plan(const QString& sql)
    {
        QString out;
        return run(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, {}).join(u' ');
    }

    // Every statement gives through the indexes what the full scan gives; the first ones are
    // answered from an index at all.
    void expectSameAsScan()
    {
        struct Case {
            const char* sql;
            Row params;
            bool indexed;
        };
        const Case cases[] = {
            {"SELECT rowid FROM %1 WHERE godina = ? AND brrac = ?", {2024, 40}, true},
            {"SELECT max(brrac) + 1 FROM %1 WHERE godina = ?", {2025}, true},
            {"SELECT max(brrac) + 1 FROM %1 WHERE godina = ?", {2030}, true},
            {"SELECT max(kol), min(kol) FROM %1", {}, false},
            {"SELECT min(kol) FROM %1", {}, false},
            {"SELECT rowid FROM %1 WHERE kol > ? AND kol <= ?", {-3, 4}, true},
            {"SELECT rowid FROM %1 WHERE kol < ?", {0}, true},
            {"SELECT rowid FROM %1 WHERE kol >= ?", {2.5}, true},
            {"SELECT rowid FROM %1 WHERE kol = ?", {QStringLiteral("3")}, true},
            {"SELECT rowid FROM %1 WHERE kol = ?", {3.0}, true},
            {"SELECT rowid FROM %1 WHERE kol = ?", {QStringLiteral("tri")}, true},
            {"SELECT rowid FROM %1 WHERE godina = ? AND brrac = ?", {2024, QVariant()}, true},
            {"SELECT rowid FROM %1 WHERE sifra = ?", {QVariant()}, true},
            {"SELECT rowid FROM %1 WHERE kol > ?", {QVariant()}, true},
            {"SELECT rowid FROM %1 WHERE sifra = ?", {QStringLiteral("Њ-3")}, true},
            {"SELECT rowid FROM %1 WHERE sifra > ? AND sifra < ?", {QStringLiteral("Ј"), QStringLiteral("Ћ")}, true},
            {"SELECT rowid FROM %1 WHERE sifra = ? COLLATE NOCASE", {QStringLiteral("ab")}, false},
            {"SELECT rowid FROM %1 WHERE datum BETWEEN ? AND ?", {QStringLiteral("2024-01-20"), QStringLiteral("2024-02-05")}, true},
            // The look-up above needs the dates alone; these need the prices sorted within a day.
            {"SELECT datum, cena FROM %1 WHERE datum >= ? ORDER BY datum, cena", {QStringLiteral("2024-02-10")}, true},
            {"SELECT datum, cena FROM %1 ORDER BY datum DESC, cena DESC", {}, true},
            {"SELECT rowid FROM %1 WHERE datum = ? AND cena > ?", {QStringLiteral("2024-01-11"), 5.0}, true},
            {"SELECT rowid FROM %1 WHERE brrac IN (1, 7, 60) AND godina = ?", {2024}, true},
            {"SELECT rowid, brrac FROM %1 WHERE godina = ? ORDER BY brrac DESC, rowid LIMIT 7", {2023}, true},
            {"SELECT rowid, kol FROM %1 ORDER BY kol DESC, rowid", {}, false},
            {"SELECT a.rowid, b.rowid FROM %1 AS a, %1 AS b WHERE a.brrac = b.kol AND b.godina = a.godina", {}, false},
        };
        for (const Case& c : cases) {
            const QString sql = QString::fromUtf8(c.sql);
            SCOPED_TRACE(c.sql);
            QStringList byScan = run(sql.arg(QStringLiteral("s")), c.params);
            QStringList byIndex = run(sql.arg(QStringLiteral("k")), c.params);
            if (!sql.contains(QStringLiteral("ORDER BY"))) {
                byScan.sort();
                byIndex.sort();
            }
            EXPECT_EQ(byIndex.join(u' ').toStdString(), byScan.join(u' ').toStdString());
            if (c.indexed) {
                const QString how = plan(sql.arg(QStringLiteral("k")));
                EXPECT_FALSE(how.contains(QStringLiteral("INDEX 0:"))) << how.toStdString();
            }
        }
        EXPECT_FALSE(run(QStringLiteral("SELECT rowid FROM k WHERE sifra > ? AND sifra < ?"),
                         {QStringLiteral("Ј"), QStringLiteral("Ћ")}).isEmpty());
    }

    QTemporaryDir dir;
    sqlite3* db = nullptr;
};

} // namespace

TEST_F(DbfIndexTest, IndexesFindWhatAScanFinds) { expectSameAsScan(); }

TEST_F(DbfIndexTest, IndexesFollowOurWritesAndRollbacks)
{
    expectSameAsScan();
    exec("INSERT INTO k (sifra, brrac, godina, kol, cena, datum) VALUES ('Ј-9', 40, 2024, -6, 1, '2024-01-20')");
    exec("UPDATE k SET brrac = brrac + 200, kol = NULL WHERE godina = 2025 AND brrac < 30");
    exec("UPDATE k SET sifra = 'Љ-7', datum = '2024-02-05' WHERE kol = 2");
    exec("DELETE FROM k WHERE brrac = 50");
    expectSameAsScan();
    exec("BEGIN");
    exec("INSERT INTO k (sifra, brrac, godina, kol, cena) VALUES ('X', 1000, 2023, 99, 2)");
    exec("UPDATE k SET godina = 2031 WHERE kol = -3");
    exec("ROLLBACK");
    expectSameAsScan();
    EXPECT_TRUE(run(QStringLiteral("SELECT rowid FROM k WHERE kol = 99 OR godina = 2031"), {}).isEmpty());
}

TEST_F(DbfIndexTest, AnIndexSortedByItsFirstFieldAloneFollowsWritesAndIsSortedFurtherWhenAsked)
{
    // A look-up by date alone, then writes that move rows between days and within one, some
    // taken back, before the look-ups that need the prices in order.
    EXPECT_FALSE(run(QStringLiteral("SELECT rowid FROM k WHERE datum = '2024-01-20'"), {}).isEmpty());
    exec("INSERT INTO k (sifra, brrac, godina, kol, cena, datum) VALUES ('Ј-9', 41, 2024, 1, 0.5, '2024-01-20')");
    exec("UPDATE k SET datum = '2024-01-20', cena = cena + 7 WHERE kol = 2");
    exec("UPDATE k SET cena = 100 - cena WHERE datum = '2024-01-21'");
    exec("DELETE FROM k WHERE kol = -6");
    exec("BEGIN");
    exec("UPDATE k SET datum = '2024-03-01', cena = 0 WHERE datum = '2024-01-20'");
    exec("ROLLBACK");
    expectSameAsScan();
}

TEST_F(DbfIndexTest, RowsAnotherProgramWroteAreFoundThroughTheIndexes)
{
    expectSameAsScan();
    DbfTable other = DbfTable::open(dir.filePath(QStringLiteral("stavke.dbf")));
    // Rows only appended join the indexes; rows changed in place have them built again.
    other.append({QStringLiteral("Ћ-8"), qint64(40), qint64(2024), qint64(-6), 3.0, QDate(2024, 1, 20)});
    other.append(line(7));
    expectSameAsScan();
    other.update(5, line(301));
    other.markDeleted(6);
    other.append(line(302));
    expectSameAsScan();
    EXPECT_EQ(run(QStringLiteral("SELECT count(*) FROM k WHERE godina = 2024 AND brrac = 40 AND sifra = 'Ћ-8'"), {}),
              QStringList{QStringLiteral("1")});
}

// The whole table's count and highest rowid, which the module keeps without reading the rows,
// against count(*) and max(rowid) over every row, after each kind of change by us and by
// another program.
TEST_F(DbfIndexTest, TheWholeTableIsCountedAsAScanCountsItAfterEveryChange)
{
    const auto expectCounted = [&](const char* after) {
        SCOPED_TRACE(after);
        EXPECT_EQ(run(QStringLiteral("SELECT dbf_rows('K'), dbf_last_rowid('k')"), {}),
                  run(QStringLiteral("SELECT count(*), max(rowid) FROM k"), {}));
    };
    // A row deleted before anything was read, then counted by the first index built.
    exec("DELETE FROM s WHERE rowid = 10");
    EXPECT_EQ(run(QStringLiteral("SELECT count(*) FROM k WHERE godina = 2023 AND brrac = 3"), {}), QStringList{"0"});
    expectCounted("an index was built");
    exec("DELETE FROM k WHERE brrac = 50");
    expectCounted("our delete");
    exec("DELETE FROM k WHERE rowid = 300");
    expectCounted("the last row deleted");
    exec("BEGIN");
    exec("DELETE FROM k WHERE godina = 2023");
    exec("INSERT INTO k (brrac, godina, cena) VALUES (500, 2030, 1)");
    expectCounted("inside a transaction");
    exec("ROLLBACK");
    expectCounted("rolled back");
    exec("BEGIN");
    exec("INSERT INTO k (brrac, godina, cena) VALUES (501, 2030, 1)");
    exec("SAVEPOINT s1");
    exec("DELETE FROM k WHERE brrac = 501 OR brrac = 60");
    exec("ROLLBACK TO s1");
    exec("DELETE FROM k WHERE brrac = 61");
    exec("COMMIT");
    expectCounted("committed after a savepoint was taken back");

    DbfTable other = DbfTable::open(dir.filePath(QStringLiteral("stavke.dbf")));
    other.append(line(400));
    other.append(line(401));
    other.markDeleted(other.recordCount() - 1);
    expectCounted("another program appended a row and a deleted one");
    other.markDeleted(20);
    expectCounted("another program deleted a row in place");
    exec("INSERT INTO k (brrac, godina, cena) VALUES (502, 2030, 1)");
    exec("DELETE FROM k");
    expectCounted("every row deleted");
    EXPECT_EQ(run(QStringLiteral("SELECT dbf_rows('k'), dbf_last_rowid('k')"), {}), QStringList{"0|-"});
}

// Rows that come in an index's order or nearly so, as rows appended day by day do: the index
// holds them in the order a sort gives, and finds every key where it is.
TEST(DbfIndexOrder, RowsInKeyOrderOrNearlySoAreIndexedAsASortIndexesThem)
{
    struct Line {
        qint64 godina;
        qint64 brrac;
        QString sifra;
    };
    constexpr int kRows = 300;
    const auto ascending = [](int i) {
        return Line{2020 + i / 100, i % 100 + 1, QStringLiteral("ARTIKAL-%1").arg(i, 6, 10, QLatin1Char('0'))};
    };
    const std::vector<std::pair<const char*, std::function<Line(int)>>> cases = {
        {"ascending", ascending},
        {"equal keys side by side", [&](int i) { return Line{2020, i / 3, ascending(i / 3).sifra}; }},
        {"the last row out of order",
         [&](int i) { return i == kRows - 1 ? Line{2019, 5, QStringLiteral("ARTIKAL-000000")} : ascending(i); }},
        {"a row out of order in the middle",
         [&](int i) { return i == 150 ? Line{2020, 7, QStringLiteral("ARTIKAL-000007")} : ascending(i); }},
        {"long codes alike in their first bytes out of order",
         [&](int i) { return Line{2020 + i, 1, ascending((i * 37) % kRows).sifra}; }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("stavke.dbf"));
        std::vector<Line> lines;
        {
            // Codes longer than the part of a key held whole.
            QVector<DbfField> longCodes = fields();
            longCodes[0].length = 20;
            DbfTable t = DbfTable::create(path, longCodes);
            for (int i = 0; i < kRows; ++i) {
                lines.push_back(make(i));
                t.append({lines.back().sifra, lines.back().brrac, lines.back().godina, QVariant(), 1.0, QVariant()});
            }
        }
        DbfTable t = DbfTable::open(path);
        const int byBill = t.addIndex({2, 1});
        const int byCode = t.addIndex({0});
        std::vector<quint32> sorted(kRows);
        std::iota(sorted.begin(), sorted.end(), 0u);
        std::stable_sort(sorted.begin(), sorted.end(), [&](quint32 a, quint32 b) {
            return std::tie(lines[a].godina, lines[a].brrac) < std::tie(lines[b].godina, lines[b].brrac);
        });
        EXPECT_EQ(*t.wholeIndex(byBill, 2).rows, sorted);
        for (quint32 row = 0; row < quint32(kRows); row += 7) {
            const DbfKeyRange found = t.keyRange(byCode, {dbf::KeyValue::ofText(lines[row].sifra.toStdString())}, nullptr, nullptr, 0);
            EXPECT_NE(std::find(found.rows->begin() + found.begin, found.rows->begin() + found.end, row),
                      found.rows->begin() + found.end)
                << "row " << row;
        }
    }
}

// A table large enough to be read in parts at once: the parts' ends are seams where a row out
// of order or a deleted row must be seen as in one pass.
namespace {

constexpr qint64 kPartedRows = 140000;

Row partedBill(qint64 i) { return Row{qint64(2000 + i / 10000), qint64(i % 10000)}; }

// A new table of kPartedRows bills, stored in the order of (GODINA, BROJ).
void writePartedBills(const QString& path)
{
    QFile::remove(path);
    DbfTable t = DbfTable::create(path, {{QStringLiteral("GODINA"), 'I', 4, 0, false}, {QStringLiteral("BROJ"), 'I', 4, 0, false}});
    t.begin();
    for (qint64 i = 0; i < kPartedRows; ++i)
        t.append(partedBill(i));
    t.writeChanges(t.changes());
    t.end();
}

// The rows' numbers in the order of their keys, ties by number.
std::vector<quint32> byKey(const std::vector<Row>& rows)
{
    std::vector<quint32> sorted(rows.size());
    std::iota(sorted.begin(), sorted.end(), 0u);
    std::stable_sort(sorted.begin(), sorted.end(), [&](quint32 a, quint32 b) {
        return std::pair(rows[a][0].toLongLong(), rows[a][1].toLongLong()) <
               std::pair(rows[b][0].toLongLong(), rows[b][1].toLongLong());
    });
    return sorted;
}

} // namespace

TEST(DbfIndexOrder, ATableReadInPartsIsIndexedAndCountedAsInOnePass)
{
    constexpr qint64 kRows = kPartedRows;
    const auto bill = partedBill;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("racuni.dbf"));
    writePartedBills(path);
    struct Case {
        const char* name;
        qint64 row; // the row given another row's key, -1 for none
        qint64 keyOf;
    };
    const Case cases[] = {
        {"in order", -1, 0},
        {"the first row of the second part before the last of the first", kRows / 2, kRows / 2 - 5},
        {"the last row of the first part after the first of the second", kRows / 2 - 1, kRows / 2 + 5},
        {"a row out of order within the second part", kRows - 100, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Row> rows;
        for (qint64 i = 0; i < kRows; ++i)
            rows.push_back(bill(i));
        {
            DbfTable writer = DbfTable::open(path);
            for (const Case& other : cases)
                if (other.row >= 0)
                    writer.update(other.row, bill(other.row));
            if (c.row >= 0) {
                rows[size_t(c.row)] = bill(c.keyOf);
                writer.update(c.row, rows[size_t(c.row)]);
            }
        }
        DbfTable t = DbfTable::open(path);
        const int byBill = t.addIndex({0, 1});
        EXPECT_TRUE(*t.wholeIndex(byBill, 2).rows == byKey(rows));
        EXPECT_EQ(t.visibleRowCount(), kRows);
    }
    // Rows deleted in every part, counted by the first count (which builds the index the rows
    // come in the order of on the way) and by the first index built.
    {
        DbfTable writer = DbfTable::open(path);
        for (const Case& c : cases)
            if (c.row >= 0)
                writer.update(c.row, bill(c.row));
        for (const qint64 row : {qint64(0), kRows / 2 - 1, kRows / 2, kRows - 1})
            writer.markDeleted(row);
    }
    DbfTable counted = DbfTable::open(path);
    const int byBill = counted.addIndex({0, 1});
    EXPECT_EQ(counted.visibleRowCount(), kRows - 4);
    EXPECT_EQ(counted.lastVisibleRow(), kRows - 2);
    std::vector<quint32> stored(kRows);
    std::iota(stored.begin(), stored.end(), 0u);
    EXPECT_TRUE(*counted.wholeIndex(byBill, 2).rows == stored);
    DbfTable indexed = DbfTable::open(path);
    indexed.wholeIndex(indexed.addIndex({0, 1}), 2);
    EXPECT_EQ(indexed.visibleRowCount(), kRows - 4);
}

// The pass over a large table begun as it is opened counts and indexes it as the first count
// would; what it read is taken only for the file it read, not after this table or another
// program changed the file in between.
TEST(DbfIndexOrder, APassBegunAheadIsTakenOnlyForTheFileItRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("racuni.dbf"));
    struct Case {
        const char* name;
        std::function<void(DbfTable&, std::vector<Row>&, qint64& deleted)> between;
    };
    const Case cases[] = {
        {"unchanged", [](DbfTable&, std::vector<Row>&, qint64&) {}},
        {"another program put a row out of order",
         [&](DbfTable&, std::vector<Row>& rows, qint64&) {
             DbfTable other = DbfTable::open(path);
             rows[kPartedRows - 10] = partedBill(3);
             other.update(kPartedRows - 10, rows[kPartedRows - 10]);
         }},
        {"another program deleted a row",
         [&](DbfTable&, std::vector<Row>&, qint64& deleted) {
             DbfTable other = DbfTable::open(path);
             other.markDeleted(7);
             ++deleted;
         }},
        {"this table appended a row",
         [](DbfTable& t, std::vector<Row>& rows, qint64&) {
             rows.push_back(partedBill(5));
             t.begin();
             t.append(rows.back());
             t.writeChanges(t.changes());
             t.end();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writePartedBills(path);
        std::vector<Row> rows;
        for (qint64 i = 0; i < kPartedRows; ++i)
            rows.push_back(partedBill(i));
        qint64 deleted = 0;
        DbfTable t = DbfTable::open(path);
        const int byBill = t.addIndex({0, 1});
        t.prepare();
        // Time for the pass to read the file as it was before it changes.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        c.between(t, rows, deleted);
        t.refresh();
        EXPECT_EQ(t.visibleRowCount(), qint64(rows.size()) - deleted);
        EXPECT_TRUE(*t.wholeIndex(byBill, 2).rows == byKey(rows));
    }
}

// Through the module: a large table begins its first pass as it is connected, and a statement
// after another program changed it meanwhile finds the rows of the file as it is.
TEST_F(DbfIndexTest, ALargeTableChangedAfterItWasConnectedIsReadAsItIs)
{
    const QString path = dir.filePath(QStringLiteral("racuni.dbf"));
    writePartedBills(path);
    exec("CREATE VIRTUAL TABLE temp.racuni USING dbf(racuni, 'godina broj')");
    // Time for the pass to read the file as it was before it changes.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    {
        DbfTable other = DbfTable::open(path);
        other.update(kPartedRows - 10, partedBill(3));
    }
    EXPECT_EQ(run(QStringLiteral("SELECT count(*) FROM racuni WHERE godina=? AND broj=?"), {qint64(2000), qint64(3)}),
              QStringList{QStringLiteral("2")});
    EXPECT_EQ(run(QStringLiteral("SELECT dbf_rows('racuni')"), {}), QStringList{QString::number(kPartedRows)});
}

namespace {

// A table many times larger than the pages a table keeps of its records.
constexpr int kBigRows = 25000;

QVector<DbfField> bigFields()
{
    return {{QStringLiteral("BROJ"), 'I', 4, 0, false},
            {QStringLiteral("NAZIV"), 'C', 200, 0, false},
            {QStringLiteral("IZNOS"), 'N', 10, 2, false}};
}

Row bigRow(int i) { return {qint64(qint64(i) * 7919 % kBigRows), QStringLiteral("N%1").arg(i), (i % 1000) * 0.25}; }

std::vector<qint64> rowsNumbered(DbfTable& table, int index, qint64 broj)
{
    const DbfKeyRange range = table.keyRange(index, {dbf::KeyValue::ofInteger(broj)}, nullptr, nullptr, 0);
    std::vector<qint64> rows;
    for (qint64 p = range.begin; p < range.end; ++p)
        if (!table.isDeleted((*range.rows)[size_t(p)]))
            rows.push_back((*range.rows)[size_t(p)]);
    return rows;
}

} // namespace

TEST(DbfBigTable, RowsOnManyPagesAreReadWrittenAndIndexedAsTheFileHoldsThem)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("velika.dbf"));
    {
        DbfTable t = DbfTable::create(path, bigFields());
        t.begin();
        for (int i = 0; i < kBigRows; ++i)
            t.append(bigRow(i));
        t.writeChanges(t.changes());
        t.end();
    }
    DbfTable mine = DbfTable::open(path);
    ASSERT_GT(qint64(kBigRows) * mine.recordLength(), dbf::RecordPages::kMostPages * dbf::RecordPages::kPageBytes);
    ASSERT_EQ(mine.recordCount(), kBigRows);
    // Read all over the file, so that pages are read, dropped and read again.
    for (qint64 k = 0; k < kBigRows; ++k) {
        const qint64 row = k * 7 % kBigRows;
        ASSERT_EQ(mine.value(row, 1).toString(), bigRow(int(row))[1].toString()) << "row " << row;
    }
    const int byNumber = mine.addIndex({0});
    EXPECT_EQ(rowsNumbered(mine, byNumber, 7919 % kBigRows), std::vector<qint64>{1});

    // Our writes straight to the file, on pages far apart, and one appended row.
    mine.update(3, {qint64(50001), QStringLiteral("TRI"), 1.5});
    mine.update(24000, {qint64(50002), QStringLiteral("DVADESETCETIRI"), 2.5});
    mine.markDeleted(12345);
    const qint64 added = mine.append({qint64(50003), QStringLiteral("NOVI"), 3.5});
    EXPECT_EQ(rowsNumbered(mine, byNumber, 50002), std::vector<qint64>{24000});
    {
        DbfTable fresh = DbfTable::open(path);
        EXPECT_EQ(fresh.value(3, 1).toString(), QStringLiteral("TRI"));
        EXPECT_EQ(fresh.value(24000, 1).toString(), QStringLiteral("DVADESETCETIRI"));
        EXPECT_TRUE(fresh.isDeleted(12345));
        EXPECT_EQ(fresh.value(added, 1).toString(), QStringLiteral("NOVI"));
        EXPECT_EQ(fresh.value(24001, 1).toString(), bigRow(24001)[1].toString());
    }

    // A transaction's writes are read back before they are written, and taken back whole.
    mine.begin();
    mine.update(100, {qint64(60000), QStringLiteral("STO"), 0.0});
    mine.append({qint64(60001), QStringLiteral("U TOKU"), 0.0});
    for (qint64 k = 0; k < kBigRows; k += 97)
        mine.value(k, 1);
    EXPECT_EQ(mine.value(100, 1).toString(), QStringLiteral("STO"));
    EXPECT_EQ(rowsNumbered(mine, byNumber, 60000), std::vector<qint64>{100});
    EXPECT_EQ(rowsNumbered(mine, byNumber, 60001), std::vector<qint64>{added + 1});
    mine.undoTo(0);
    mine.end();
    EXPECT_EQ(mine.recordCount(), added + 1);
    EXPECT_EQ(mine.value(100, 1).toString(), bigRow(100)[1].toString());
    EXPECT_TRUE(rowsNumbered(mine, byNumber, 60000).empty());
    EXPECT_EQ(rowsNumbered(mine, byNumber, bigRow(100)[0].toLongLong()), std::vector<qint64>{100});

    // Another program: rows only appended join the index; a row changed in place is found by
    // its new number and no longer by its old one.
    const qint64 oldNumber = bigRow(20000)[0].toLongLong();
    {
        DbfTable other = DbfTable::open(path);
        other.append({qint64(70000), QStringLiteral("DRUGI"), 1.0});
    }
    mine.refresh();
    EXPECT_EQ(rowsNumbered(mine, byNumber, 70000), std::vector<qint64>{added + 1});
    {
        DbfTable other = DbfTable::open(path);
        other.update(20000, {qint64(70001), QStringLiteral("PROMENJEN"), 1.0});
        other.append({qint64(70002), QStringLiteral("JOS JEDAN"), 1.0});
    }
    mine.refresh();
    EXPECT_EQ(rowsNumbered(mine, byNumber, 70001), std::vector<qint64>{20000});
    EXPECT_EQ(rowsNumbered(mine, byNumber, 70002), std::vector<qint64>{added + 2});
    EXPECT_TRUE(rowsNumbered(mine, byNumber, oldNumber).empty());
    EXPECT_EQ(mine.value(20000, 1).toString(), QStringLiteral("PROMENJEN"));
}
