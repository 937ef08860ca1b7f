// The restaurant screen's own costs on a cash register (model 1), SQLite kind, with the
// database in /dev/shm where it exists, so that the file system's syncs do not hide them:
//
// - TableBillQueue: ZBIR on a table of 250 order lines: the lines read, the queue built, every
//   line passed through the article check and the bill's opening written to the device, which
//   does not answer.
// - TableBillWhole: the same bill sent and booked to its end against the in-process
//   simulator on the virtual clock (the device's delays cost nothing): 250 lines, the payment,
//   the closing, the order lines removed and the table freed.
// - SwitchTable: a click on another of the waiter's tables while STOST holds 10,000 rows: the
//   table's order lines read for the grid and its total.

#include "bench/support/SilentDialogs.h"
#include "data/Database.h"
#include "device/books/AmountText.h"
#include "tests/e2e/restoran/RestoranEngine.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace kasomir {
namespace {

constexpr int kTableLines = 250;

QString benchFolder()
{
    return QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm/kasomir-bench-XXXXXX")
                                                              : QString();
}

// Order lines of HLEB on the table, numbered from 1.
void putLines(const QString& folder, int table, int count, int firstRbr = 1)
{
    Database db;
    db.open(int(DatabaseKind::Mdb), folder);
    db.execute("BEGIN");
    for (int i = 0; i < count; ++i)
        db.execute("INSERT INTO STOST (RBR, BRSTOLA, SIFRA, NAZIV, STOPA, CENA, KOLICINA, IZNOS, STORNO, TURA) "
                   "VALUES (:rbr, :sto, '1', 'HLEB', 0, 50, 1, 50, 0, 1)",
                   {{"rbr", firstRbr + i}, {"sto", table}});
    db.execute("UPDATE STOLOVI SET SIFKONOB=2 WHERE BRSTOLA=:sto", {{"sto", table}});
    db.execute("COMMIT");
}

void BM_TableBillQueue(benchmark::State& state)
{
    QTemporaryDir dir(benchFolder());
    createDatabase(DatabaseKind::Mdb, dir.path(), true);
    putLines(dir.path(), 3, kTableLines);
    VirtualScheduler clock{QDateTime(QDate(2025, 3, 5), QTime(14, 7))};
    bench::SilentDialogs service;
    e2e::RestoranEngine e(clock, service, DatabaseKind::Mdb, dir.path(), 1);
    e.open();
    e.device->faults().silentRequests = 1 << 30;
    for (auto _ : state) {
        e.screen.ZBIR();
        state.PauseTiming();
        if (e.screen.edtUnosRest.enabled() || e.link.checkIndex != kTableLines + 1)
            state.SkipWithError("the bill did not start");
        e.screen.enableTablesAndEntry();
        state.ResumeTiming();
    }
}

void BM_TableBillWhole(benchmark::State& state)
{
    QTemporaryDir dir(benchFolder());
    createDatabase(DatabaseKind::Mdb, dir.path(), true);
    VirtualScheduler clock{QDateTime(QDate(2025, 3, 5), QTime(14, 7))};
    bench::SilentDialogs service;
    e2e::RestoranEngine e(clock, service, DatabaseKind::Mdb, dir.path(), 1);
    e.device->setAnswerDelay(0);
    int rbr = 1;
    for (auto _ : state) {
        state.PauseTiming();
        putLines(dir.path(), 3, kTableLines, rbr);
        rbr += kTableLines;
        e.open();
        state.ResumeTiming();
        e.screen.ZBIR();
        e.settle(60000);
        state.PauseTiming();
        if (!e.screen.edtUnosRest.enabled() || e.front.sales.BrojStola != 0)
            state.SkipWithError("the bill did not end");
        state.ResumeTiming();
    }
}

void BM_SwitchTable(benchmark::State& state)
{
    QTemporaryDir dir(benchFolder());
    createDatabase(DatabaseKind::Mdb, dir.path(), true);
    for (int table = 1; table <= 10; ++table)
        putLines(dir.path(), table, 1000, 1 + (table - 1) * 1000);
    VirtualScheduler clock{QDateTime(QDate(2025, 3, 5), QTime(14, 7))};
    bench::SilentDialogs service;
    e2e::RestoranEngine e(clock, service, DatabaseKind::Mdb, dir.path(), 1);
    e.open();
    int row = 0;
    for (auto _ : state) {
        row = (row + 1) % 10;
        e.screen.DBGridStolovi.click(row);
        benchmark::DoNotOptimize(e.dm.stost.recordCount());
    }
    if (e.dm.stost.recordCount() != 1000 || e.screen.lblUkupno.caption() != fixedText(50000, 2))
        state.SkipWithError("the table's lines were not shown");
}

BENCHMARK(BM_TableBillQueue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableBillWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchTable)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kasomir
