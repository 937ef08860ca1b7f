#include "bench/support/SilentDialogs.h"
#include "data/TfrmArtMain.h"
#include "data/dbf/DbfTable.h"
#include "dialogs/Dialogs.h"
#include "tools/InitDb.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QTemporaryDir>

#include <map>
#include <memory>

#include <benchmark/benchmark.h>

namespace {

using namespace kasomir;

// The sold lines of the big store: line i is on bill (i+2)/3, sold on day i%365 of 2024; every
// bill has its RACUNI row, the last one unfinished.
constexpr int kMdbLines = 1000000;
constexpr int lastBill(int lines) { return (lines + 2) / 3; }

void fillMdb(const QString& folder, int lines)
{
    Database db;
    db.open(int(DatabaseKind::Mdb), folder);
    db.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) "
                              "INSERT INTO prodato (rbr,brrac,datum,sifra,naziv,cena,storno,stopa,prodato,iznos,godina) "
                              "SELECT i, (i+2)/3, date('2024-01-01', '+'||(i%365)||' days'), '1', 'HLEB', 50, 0, 0, 1, "
                              "50, 2024 FROM n")
                   .arg(lines));
    db.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) "
                              "INSERT INTO RACUNI (BROJ, GODINA, STATUS, DATUM, CEK, KARTICA, GOTOVINA, BROJ_DOK) "
                              "SELECT i, 2024, i<%1, '2024-06-01', 0, 0, 150, i FROM n")
                   .arg(lastBill(lines)));
}

// Written straight into the table file, in one write: one SQL insert per line would take minutes.
void fillDbf(const QString& folder, int lines)
{
    DbfTable t = DbfTable::open(QDir(folder).filePath(QStringLiteral("prodato.dbf")));
    const QVariant none;
    t.begin();
    for (qint64 i = 1; i <= lines; ++i)
        t.append({i, (i + 2) / 3, QDate(2024, 1, 1).addDays(i % 365), QStringLiteral("1"), none, QStringLiteral("HLEB"),
                  50.0, qint64(0), qint64(0), 1.0, 50.0, qint64(2024)});
    t.writeChanges(t.changes());
    t.end();
    DbfTable r = DbfTable::open(QDir(folder).filePath(QStringLiteral("racuni.dbf")));
    r.begin();
    for (qint64 b = 1; b <= lastBill(lines); ++b)
        r.append({b, QDate(2024, 6, 1), none, none, qint64(0), qint64(b < lastBill(lines) ? 1 : 0), qint64(0), qint64(1),
                  QStringLiteral("12:00:00"), 0.0, 0.0, 150.0, qint64(0), qint64(2024), QString::number(b), qint64(0),
                  none, QStringLiteral("NE")});
    r.writeChanges(r.changes());
    r.end();
}

// A demo store of the kind with its sold lines, opened in the data module on the last bill.
struct BigStore {
    BigStore(DatabaseKind kind, int lines)
    {
        createDatabase(kind, dir.path(), true);
        if (kind == DatabaseKind::Mdb)
            fillMdb(dir.path(), lines);
        else
            fillDbf(dir.path(), lines);
        dm.OtvoriBazu(int(kind), dir.path());
        dm.racuni.last();
    }
    QTemporaryDir dir;
    bench::SilentDialogs service;
    Dialogs dialogs{service, [] { return 1; }};
    TfrmArtMain dm{dialogs};
};

// One store of each kind and size, made when a benchmark first asks for it.
struct Size {
    DatabaseKind kind;
    int lines;
};
constexpr Size mdb1M{DatabaseKind::Mdb, kMdbLines};
constexpr Size dbf100k{DatabaseKind::Dbf, 100000};
constexpr Size dbf1M{DatabaseKind::Dbf, 1000000};

BigStore& store(Size size)
{
    static std::map<std::pair<int, int>, std::unique_ptr<BigStore>> stores;
    auto& s = stores[{int(size.kind), size.lines}];
    if (!s)
        s = std::make_unique<BigStore>(size.kind, size.lines);
    return *s;
}

void NextBillNumber(benchmark::State& state, Size size)
{
    TfrmArtMain& dm = store(size).dm;
    for (auto _ : state) {
        dm.QBrRac.close();
        dm.QBrRac.setParam("god", 2024);
        dm.QBrRac.open();
        benchmark::DoNotOptimize(dm.QBrRac.field("Broj").asInteger());
    }
}
BENCHMARK_CAPTURE(NextBillNumber, mdb_1M_lines, mdb1M);
BENCHMARK_CAPTURE(NextBillNumber, dbf_100k_lines, dbf100k);
BENCHMARK_CAPTURE(NextBillNumber, dbf_1M_lines, dbf1M);

// Another program appends a line, then the next bill number is asked for: the DBF kind rereads
// the changed file and adds the new row to its indexes.
void NextBillNumberAfterAnotherProgram(benchmark::State& state, Size size)
{
    BigStore& s = store(size);
    DbfTable other = DbfTable::open(QDir(s.dir.path()).filePath(QStringLiteral("prodato.dbf")));
    for (auto _ : state) {
        const qint64 i = other.recordCount() + 1;
        other.append({i, (i + 2) / 3, QDate(2024, 12, 31), QStringLiteral("1"), QVariant(), QStringLiteral("HLEB"), 50.0,
                      qint64(0), qint64(0), 1.0, 50.0, qint64(2024)});
        s.dm.QBrRac.close();
        s.dm.QBrRac.setParam("god", 2024);
        s.dm.QBrRac.open();
        benchmark::DoNotOptimize(s.dm.QBrRac.field("Broj").asInteger());
    }
}
BENCHMARK_CAPTURE(NextBillNumberAfterAnotherProgram, dbf_100k_lines, dbf100k)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(NextBillNumberAfterAnotherProgram, dbf_1M_lines, dbf1M)->Unit(benchmark::kMillisecond);

// What the bookkeeping does before each line and payment: find the bill's RACUNI row among
// all the bills the data module holds.
void LocateBill(benchmark::State& state, Size size)
{
    TfrmArtMain& dm = store(size).dm;
    for (auto _ : state)
        benchmark::DoNotOptimize(dm.racuni.locate(QStringList{"BROJ", "GODINA"}, QVariantList{lastBill(size.lines), 2024}));
}
BENCHMARK_CAPTURE(LocateBill, mdb_1M_lines, mdb1M);
BENCHMARK_CAPTURE(LocateBill, dbf_1M_lines, dbf1M);

void PostSaleLine(benchmark::State& state, Size size)
{
    TfrmArtMain& dm = store(size).dm;
    for (auto _ : state) {
        dm.prodato.insert();
        dm.prodato.field("sifra").setValue("1");
        dm.prodato.field("naziv").setValue("HLEB");
        dm.prodato.field("cena").setValue(50);
        dm.prodato.field("prodato").setValue(1);
        dm.prodato.field("iznos").setValue(50);
        dm.prodato.field("stopa").setValue(0);
        dm.prodato.field("datum").setValue(QDate(2024, 12, 31));
        dm.prodato.post();
    }
}
BENCHMARK_CAPTURE(PostSaleLine, mdb_1M_lines, mdb1M);
BENCHMARK_CAPTURE(PostSaleLine, dbf_100k_lines, dbf100k);
BENCHMARK_CAPTURE(PostSaleLine, dbf_1M_lines, dbf1M);

double turnover(TfrmArtMain& dm)
{
    dm.QProdato.close();
    dm.QProdato.setSql("select sum(iznos) AS Rezultat from prodato where datum=:datum");
    dm.QProdato.setParam("datum", QDate(2024, 6, 1));
    dm.QProdato.open();
    return dm.QProdato.field("Rezultat").asFloat();
}

// Once the DBF kind has built its date index (the first statement that needs it does).
void DailyTurnover(benchmark::State& state, Size size)
{
    TfrmArtMain& dm = store(size).dm;
    turnover(dm);
    for (auto _ : state)
        benchmark::DoNotOptimize(turnover(dm));
}
BENCHMARK_CAPTURE(DailyTurnover, mdb_1M_lines, mdb1M);
BENCHMARK_CAPTURE(DailyTurnover, dbf_100k_lines, dbf100k);
BENCHMARK_CAPTURE(DailyTurnover, dbf_1M_lines, dbf1M);

// The first daily turnover after the database is opened: on the DBF kind this reads the table
// file and builds the date index, as after another program changed the file.
void OpenAndDailyTurnover(benchmark::State& state, Size size)
{
    BigStore& s = store(size);
    for (auto _ : state) {
        s.dm.OtvoriBazu(int(size.kind), s.dir.path());
        benchmark::DoNotOptimize(turnover(s.dm));
    }
}
BENCHMARK_CAPTURE(OpenAndDailyTurnover, mdb_1M_lines, mdb1M)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(OpenAndDailyTurnover, dbf_100k_lines, dbf100k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(OpenAndDailyTurnover, dbf_1M_lines, dbf1M)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
