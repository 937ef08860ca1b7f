// The program's cost of one acknowledged retail sale line on a cash register, SQLite kind
// (and once on the DBF kind):
// the code typed into the retail screen and Enter, the article check, the frame built and
// written, the in-process simulator's answer handled by the reply handler, and the line
// booked (PRODATO, RACUNI, stock of the article and of its components). The clock is
// virtual, so the device's answer delay and the link's pauses cost nothing; what is measured
// is our work and the simulator's.
//
// Each line's booking is committed durably, so on a disk the figure is mostly the file
// system's syncs. The "Memory" runs keep the database in /dev/shm (where it exists), which
// leaves the program's own work. The "BareInsertCommit" runs are the floor to compare with: one
// PRODATO row inserted and committed by itself, on the same file system, with the program's
// journal mode and sync level.

#include "bench/support/SilentDialogs.h"
#include "data/Statement.h"
#include "tests/e2e/retail/RetailEngine.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace kasomir {
namespace {

// Lines sold before the bill is paid and the next opened, well inside the screen's 999.
constexpr int kLinesPerBill = 900;

QString benchFolderTemplate(bool inMemory)
{
    return inMemory && QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm/kasomir-bench-XXXXXX")
                                                                         : QString();
}

void saleLine(benchmark::State& state, const char* code, bool inMemory, DatabaseKind kind = DatabaseKind::Mdb)
{
    QTemporaryDir dir(benchFolderTemplate(inMemory));
    e2e::createRetailDatabase(kind, dir.path());
    VirtualScheduler clock{QDateTime(QDate(2025, 3, 5), QTime(14, 7))};
    bench::SilentDialogs service;
    e2e::RetailEngine e(clock, service, kind, dir.path(), 1);
    e.open();

    int lines = 0;
    for (auto _ : state) {
        e.enter(QString::fromLatin1(code));
        if (++lines == kLinesPerBill) {
            state.PauseTiming();
            e.form.BtnZbir.click();
            e.settle();
            e.open();
            lines = 0;
            state.ResumeTiming();
        }
    }
    if (e.sales.SledeciRed != lines + 1)
        state.SkipWithError("a line was not acknowledged");
}

void bareInsertCommit(benchmark::State& state, bool inMemory)
{
    QTemporaryDir dir(benchFolderTemplate(inMemory));
    e2e::createRetailDatabase(DatabaseKind::Mdb, dir.path());
    Database db;
    db.open(int(DatabaseKind::Mdb), dir.path());
    Statement insert(db.handle(), QStringLiteral("INSERT INTO prodato (rbr, brrac, datum, sifra, naziv, cena, storno, "
                                                 "stopa, prodato, iznos, godina) VALUES (?1, 1, '2025-03-05', '1', "
                                                 "'HLEB', 50, 0, 0, 1, 50, 2025)"));
    qint64 rbr = 0;
    for (auto _ : state) {
        insert.bind(1, ++rbr);
        insert.step();
        insert.reset();
    }
}

void BM_BareInsertCommitDisk(benchmark::State& state) { bareInsertCommit(state, false); }
void BM_BareInsertCommitMemory(benchmark::State& state) { bareInsertCommit(state, true); }

// HLEB: a plain article. PICA CAPRICIOSA: its two components' stock is lowered as well.
void BM_SaleLineDisk(benchmark::State& state) { saleLine(state, "1", false); }
void BM_SaleLineMemory(benchmark::State& state) { saleLine(state, "1", true); }
void BM_SaleLineWithComponentsDisk(benchmark::State& state) { saleLine(state, "7", false); }
void BM_SaleLineWithComponentsMemory(benchmark::State& state) { saleLine(state, "7", true); }
// The same on the DBF kind, each line's step through the step journal.
void BM_SaleLineWithComponentsDbfDisk(benchmark::State& state) { saleLine(state, "7", false, DatabaseKind::Dbf); }

BENCHMARK(BM_SaleLineDisk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaleLineMemory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaleLineWithComponentsDisk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaleLineWithComponentsMemory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaleLineWithComponentsDbfDisk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareInsertCommitDisk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareInsertCommitMemory)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kasomir
