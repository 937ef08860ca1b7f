// Posting a sale line on a DBF table of 100,000 and of 1,000,000 lines through the dbf
// virtual-table module: the SELECT MAX(rbr) that finds the next line number (answered from the
// index on rbr) and one INSERT, committed through the step journal with its one sync.
#include "data/dbf/DbfModule.h"
#include "data/dbf/DbfTable.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace kasomir;

namespace {

// line() gives its values in exactly this field order, so a field added or moved here must be
// changed there too.
QVector<DbfField> prodatoFields()
{
    return {
        {QStringLiteral("RBR"), 'N', 10, 0, false},      {QStringLiteral("BRRAC"), 'I', 4, 0, false},
        {QStringLiteral("GODINA"), 'I', 4, 0, false},    {QStringLiteral("DATUM"), 'D', 8, 0, false},
        {QStringLiteral("SIFRA"), 'C', 7, 0, false},     {QStringLiteral("BARKOD"), 'C', 13, 0, true},
        {QStringLiteral("NAZIV"), 'C', 36, 0, false},    {QStringLiteral("CENA"), 'N', 12, 2, false},
        {QStringLiteral("PRODATO"), 'N', 12, 3, false},  {QStringLiteral("IZNOS"), 'N', 14, 2, false},
        {QStringLiteral("STOPA"), 'I', 4, 0, false},     {QStringLiteral("STORNO"), 'I', 4, 0, false},
    };
}

QVector<QVariant> line(qint64 rbr)
{
    return {rbr, qint64(rbr / 5), qint64(2025), QDate(2025, 3, 1), QStringLiteral("A-%1").arg(rbr % 1000),
            QVariant(), QStringLiteral("Артикал %1").arg(rbr % 1000), 123.45, 2.0, 246.9, qint64(2), qint64(0)};
}

struct Fixture {
    QTemporaryDir dir;
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* next = nullptr;

    explicit Fixture(qint64 lines)
    {
        DbfTable t = DbfTable::create(dir.filePath(QStringLiteral("prodato.dbf")), prodatoFields());
        // The rows are gathered between begin() and end() and go out through one writeChanges(),
        // not one write per row.
        t.begin();
        for (qint64 rbr = 1; rbr <= lines; ++rbr)
            t.append(line(rbr));
        t.writeChanges(t.changes());
        t.end();
        sqlite3_open(":memory:", &db);
        registerDbfModule(db, dir.path());
        // The name dbf is known to this connection only after registerDbfModule(), and the table
        // must exist before the statements below are prepared, since preparing resolves its name.
        sqlite3_exec(db, "CREATE VIRTUAL TABLE temp.prodato USING dbf(prodato, 'rbr', 'godina brrac')", nullptr, nullptr,
                     nullptr);
        sqlite3_prepare_v2(db,
                           "INSERT INTO prodato (rbr, brrac, godina, datum, sifra, naziv, cena, prodato, iznos, "
                           "stopa, storno) VALUES (?, 1, 2025, '2025-03-01', 'A-1', 'Артикал', 1.5, 1, 1.5, 2, 0)",
                           -1, &insert, nullptr);
        sqlite3_prepare_v2(db, "SELECT max(rbr) + 1 FROM prodato", -1, &next, nullptr);
    }
    // The statements go first: sqlite3_close() refuses to close a connection that still has
    // prepared statements.
    ~Fixture()
    {
        sqlite3_finalize(insert);
        sqlite3_finalize(next);
        sqlite3_close(db);
    }

    // The column is read before the reset, which ends the row. On an empty table max() is NULL, so
    // is the sum, and the result is 0.
    sqlite3_int64 nextRbr()
    {
        sqlite3_step(next);
        const sqlite3_int64 rbr = sqlite3_column_int64(next, 0);
        sqlite3_reset(next);
        return rbr;
    }
};

void PostLine(benchmark::State& state)
{
    Fixture f(state.range(0));
    // One query before the timing, so that work done only on first use is not counted.
    f.nextRbr();
    for (auto _ : state) {
        // Each iteration adds a line, so the number grows: with 100,000 lines the first post is
        // 100001, the next 100002.
        sqlite3_bind_int64(f.insert, 1, f.nextRbr());
        if (sqlite3_step(f.insert) != SQLITE_DONE)
            state.SkipWithError(sqlite3_errmsg(f.db));
        // Without the reset the next bind on this statement would fail with SQLITE_MISUSE.
        sqlite3_reset(f.insert);
    }
}
BENCHMARK(PostLine)->Unit(benchmark::kMillisecond)->Arg(100000)->Arg(1000000);

} // namespace

BENCHMARK_MAIN();
