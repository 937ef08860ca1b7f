/*
 * Times the daily turnover report from the query to the finished pages, on both database kinds. A
 * store is created, filled and opened before the timed loop starts. Each iteration then selects
 * one day's lines into the data module's QProdato, and the report, which was given that data
 * module, generates its document from them. Both fills put the same number of lines on a day, so
 * the two kinds produce a report of the same size although their tables differ in length.
 */
#include "bench/support/SilentDialogs.h"
#include "data/TfrmArtMain.h"
#include "data/dbf/DbfTable.h"
#include "dialogs/Dialogs.h"
#include "reports/ReportQueries.h"
#include "reports/layouts/TqrPromet.h"
#include "tools/InitDb.h"

#include <QDate>
#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace kasomir;

// The sold lines of the big store: line i is on bill (i+2)/3 of 2024, sold on day (i-1)/1000
// from 1 January 2022, so that every day holds 1,000 lines; every bill has its RACUNI row.
constexpr int kMdbLines = 1000000;
constexpr int kDbfLines = 100000;
constexpr int kLinesPerDay = 1000;
const QDate kFirstDay(2022, 1, 1);
const QDate kReportDay = kFirstDay.addDays(17);

void fillMdb(const QString& folder)
{
    Database db;
    db.open(int(DatabaseKind::Mdb), folder);
    db.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) "
                              "INSERT INTO prodato (rbr,brrac,datum,sifra,naziv,cena,storno,stopa,prodato,iznos,godina) "
                              "SELECT i, (i+2)/3, date('2022-01-01', '+'||((i-1)/%2)||' days'), '1', 'HLEB', 50, 0, 0, 1, "
                              "50, 2024 FROM n")
                   .arg(kMdbLines)
                   .arg(kLinesPerDay));
    // The bill count is the line-to-bill rule applied to the last line: 1,000,000 lines give
    // 333,334 bills, the last with a single line.
    db.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) "
                              "INSERT INTO RACUNI (BROJ,GODINA,DATUM,STATUS,SIFOPER,BROJ_DOK) "
                              "SELECT i, 2024, '2022-01-01', 1, 1, 'F-'||i FROM n")
                   .arg((kMdbLines + 2) / 3));
}

// Written straight into the table files: one SQL insert per row would take minutes.
void fillDbf(const QString& folder)
{
    DbfTable lines = DbfTable::open(QDir(folder).filePath(QStringLiteral("prodato.dbf")));
    const QVariant none;
    for (qint64 i = 1; i <= kDbfLines; ++i)
        lines.append({i, (i + 2) / 3, kFirstDay.addDays((i - 1) / kLinesPerDay), QStringLiteral("1"), none, QStringLiteral("HLEB"),
                      50.0, qint64(0), qint64(0), 1.0, 50.0, qint64(2024)});
    const TableDef& racuni = *findTable(QStringLiteral("RACUNI"));
    DbfTable bills = DbfTable::open(QDir(folder).filePath(QStringLiteral("racuni.dbf")));
    for (qint64 broj = 1; broj <= (kDbfLines + 2) / 3; ++broj) {
        const QVariantMap values = {{"BROJ", broj},       {"GODINA", qint64(2024)}, {"DATUM", kFirstDay},
                                    {"STATUS", qint64(1)}, {"SIFOPER", qint64(1)},  {"BROJ_DOK", QStringLiteral("F-%1").arg(broj)}};
        // append() takes values by position, so the row is put together in the definition's column
        // order. A column missing from the map yields an invalid QVariant and stays empty; the
        // keys are case-sensitive and must be spelled as in the definition.
        QVector<QVariant> row;
        for (const ColumnDef& c : racuni.columns)
            row.append(values.value(c.name));
        bills.append(row);
    }
}

// dir is declared first and so is removed last, after dm, which has its database there.
struct BigStore {
    explicit BigStore(DatabaseKind kind)
    {
        createDatabase(kind, dir.path(), true);
        if (kind == DatabaseKind::Mdb)
            fillMdb(dir.path());
        else
            fillDbf(dir.path());
        dm.OtvoriBazu(int(kind), dir.path());
    }
    QTemporaryDir dir;
    bench::SilentDialogs service;
    Dialogs dialogs{service, [] { return 1; }};
    TfrmArtMain dm{dialogs};
};

// The daily turnover of one day: its lines selected into QProdato, the document numbers of
// their bills looked up, and the report laid out into its pages.
void DailyTurnoverReport(benchmark::State& state, DatabaseKind kind)
{
    BigStore store(kind);
    // One report object serves all iterations, so its construction is not timed; store is declared
    // before it and outlives it.
    TqrPromet report(store.dm, nullptr);
    int pages = 0;
    for (auto _ : state) {
        otvoriZaPeriod(store.dm.QProdato, ReportPeriod::day(kReportDay));
        const report::ReportDocument doc = report.generate();
        pages = int(doc.pages.size());
        benchmark::DoNotOptimize(doc);
    }
    // QProdato still holds the rows of the last iteration. Any other count means the report had a
    // different size, and its time could not be compared.
    if (store.dm.QProdato.recordCount() != kLinesPerDay)
        state.SkipWithError("the day does not hold 1,000 lines");
    state.counters["pages"] = pages;
}
BENCHMARK_CAPTURE(DailyTurnoverReport, mdb_1k_of_1M_lines, DatabaseKind::Mdb)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DailyTurnoverReport, dbf_1k_of_100k_lines, DatabaseKind::Dbf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // QGuiApplication rather than QCoreApplication, because Qt's fonts and text measuring need it.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
