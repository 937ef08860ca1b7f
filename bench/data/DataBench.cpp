#include "bench/support/SilentDialogs.h"
#include "data/TfrmArtMain.h"
#include "data/dbf/DbfTable.h"
#include "dialogs/Dialogs.h"
#include "tools/InitDb.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace kasomir;

// The sold lines of the big store: line i is on bill (i+2)/3, sold on day i%365 of 2024.
constexpr int kMdbLines = 1000000;
constexpr int kDbfLines = 100000;
constexpr int lastBill(int lines) { return (lines + 2) / 3; }

void fillMdb(const QString& folder)
{
    Database db;
    db.open(int(DatabaseKind::Mdb), folder);
    db.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) "
                              "INSERT INTO prodato (rbr,brrac,datum,sifra,naziv,cena,storno,stopa,prodato,iznos,godina) "
                              "SELECT i, (i+2)/3, date('2024-01-01', '+'||(i%365)||' days'), '1', 'HLEB', 50, 0, 0, 1, "
                              "50, 2024 FROM n")
                   .arg(kMdbLines));
}

// Written straight into the table file: one SQL insert per line would take minutes.
void fillDbf(const QString& folder)
{
    DbfTable t = DbfTable::open(QDir(folder).filePath(QStringLiteral("prodato.dbf")));
    const QVariant none;
    for (qint64 i = 1; i <= kDbfLines; ++i)
        t.append({i, (i + 2) / 3, QDate(2024, 1, 1).addDays(i % 365), QStringLiteral("1"), none, QStringLiteral("HLEB"),
                  50.0, qint64(0), qint64(0), 1.0, 50.0, qint64(2024)});
}

// A demo store of the kind with its sold lines, opened in the data module on the last bill.
struct BigStore {
    explicit BigStore(DatabaseKind kind)
    {
        createDatabase(kind, dir.path(), true);
        const int lines = kind == DatabaseKind::Mdb ? kMdbLines : kDbfLines;
        if (kind == DatabaseKind::Mdb)
            fillMdb(dir.path());
        else
            fillDbf(dir.path());
        Database db;
        db.open(int(kind), dir.path());
        db.execute(QStringLiteral("INSERT INTO RACUNI (BROJ, GODINA, STATUS) VALUES (:broj, 2024, 0)"),
                   {{QStringLiteral("broj"), lastBill(lines)}});
        db.close();
        dm.OtvoriBazu(int(kind), dir.path());
        dm.racuni.last();
    }
    QTemporaryDir dir;
    bench::SilentDialogs service;
    Dialogs dialogs{service, [] { return 1; }};
    TfrmArtMain dm{dialogs};
};

BigStore& store(DatabaseKind kind)
{
    if (kind == DatabaseKind::Mdb) {
        static BigStore mdb(DatabaseKind::Mdb);
        return mdb;
    }
    static BigStore dbf(DatabaseKind::Dbf);
    return dbf;
}

void NextBillNumber(benchmark::State& state, DatabaseKind kind)
{
    TfrmArtMain& dm = store(kind).dm;
    for (auto _ : state) {
        dm.QBrRac.close();
        dm.QBrRac.setParam("god", 2024);
        dm.QBrRac.open();
        benchmark::DoNotOptimize(dm.QBrRac.field("Broj").asInteger());
    }
}
BENCHMARK_CAPTURE(NextBillNumber, mdb_1M_lines, DatabaseKind::Mdb);
BENCHMARK_CAPTURE(NextBillNumber, dbf_100k_lines, DatabaseKind::Dbf);

void PostSaleLine(benchmark::State& state, DatabaseKind kind)
{
    TfrmArtMain& dm = store(kind).dm;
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
BENCHMARK_CAPTURE(PostSaleLine, mdb_1M_lines, DatabaseKind::Mdb);
BENCHMARK_CAPTURE(PostSaleLine, dbf_100k_lines, DatabaseKind::Dbf);

void DailyTurnover(benchmark::State& state, DatabaseKind kind)
{
    TfrmArtMain& dm = store(kind).dm;
    dm.QProdato.setSql("select sum(iznos) AS Rezultat from prodato where datum=:datum");
    for (auto _ : state) {
        dm.QProdato.close();
        dm.QProdato.setParam("datum", QDate(2024, 6, 1));
        dm.QProdato.open();
        benchmark::DoNotOptimize(dm.QProdato.field("Rezultat").asFloat());
    }
}
BENCHMARK_CAPTURE(DailyTurnover, mdb_1M_lines, DatabaseKind::Mdb);
BENCHMARK_CAPTURE(DailyTurnover, dbf_100k_lines, DatabaseKind::Dbf);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
