// A shop after ten years of sales against the demo store, on both database kinds: the
// program's own start-up, retail screen, sale lines, bills list, catalogue and daily turnover
// (ShopDay, one run of the program per iteration in a process of its own, so that its peak
// memory is its own), and the booked sale line against a bare SQLite insert and commit on the
// same file system, journal mode and sync level, interleaved in one loop (BookedAgainstBare).
//
// The stores are generated once per size with the installed schema: 0.3 bills per line, one
// payment per bill, 60,000 articles. Run a size on its own to keep the machine's memory free:
//     shop_bench --benchmark_filter='dbf_1M' --benchmark_repetitions=3
// A store kept for a profiler, and one run of the program on it:
//     shop_bench --make-store dbf 1000000 FOLDER
//     shop_bench --shop-day dbf FOLDER WORKFOLDER

#include "bench/shop/ShopSession.h"
#include "bench/shop/ShopStore.h"
#include "bench/support/SilentDialogs.h"
#include "core/VirtualScheduler.h"
#include "data/DataError.h"
#include "data/Statement.h"
#include "data/TfrmArtMain.h"
#include "device/books/BillBooks.h"
#include "device/link/TForm1.h"
#include "dialogs/Dialogs.h"
#include "tools/InitDb.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

using namespace kasomir;
using namespace kasomir::bench;

const QDateTime kNow(QDate(2025, 3, 5), QTime(14, 7));

struct Store {
    DatabaseKind kind;
    int lines;
};

QString kindName(DatabaseKind kind) { return kind == DatabaseKind::Mdb ? QStringLiteral("mdb") : QStringLiteral("dbf"); }

// The generated store of that kind and size, made when a benchmark first asks for it.
const QTemporaryDir& store(Store s, double* generationSeconds = nullptr)
{
    static std::map<std::pair<int, int>, std::unique_ptr<QTemporaryDir>> stores;
    static std::map<std::pair<int, int>, double> seconds;
    auto& dir = stores[{int(s.kind), s.lines}];
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        QElapsedTimer t;
        t.start();
        createShopStore(s.kind, dir->path(), ShopSize::ofLines(s.lines, kNow.date()));
        seconds[{int(s.kind), s.lines}] = double(t.elapsed()) / 1000.0;
    }
    if (generationSeconds)
        *generationSeconds = seconds[{int(s.kind), s.lines}];
    return *dir;
}

// One run of the program in a child process: its figures, or an error text.
QString runChild(Store s, Figures& figures)
{
    QTemporaryDir work;
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--shop-day"), kindName(s.kind), store(s).path(), work.path()});
    if (!child.waitForFinished(600000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return QStringLiteral("the session failed: ") + QString::fromLocal8Bit(child.readAllStandardError());
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2)
            figures[QString::fromLatin1(parts[0])] = parts[1].toDouble();
    }
    return {};
}

void ShopDay(benchmark::State& state, Store s)
{
    double generation = 0;
    store(s, &generation);
    Figures sum;
    for (auto _ : state) {
        Figures figures;
        const QString error = runChild(s, figures);
        if (!error.isEmpty()) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        double total = 0;
        for (const auto& [name, value] : figures) {
            sum[name] += value;
            if (name.endsWith(QStringLiteral("_ms")))
                total += value;
        }
        state.SetIterationTime(total / 1000.0);
    }
    for (const auto& [name, value] : sum)
        state.counters[name.toStdString()] = benchmark::Counter(value, benchmark::Counter::kAvgIterations);
    state.counters["generate_s"] = generation;
}

constexpr Store mdbDemo{DatabaseKind::Mdb, 0};
constexpr Store mdb100k{DatabaseKind::Mdb, 100000};
constexpr Store mdb1M{DatabaseKind::Mdb, 1000000};
constexpr Store dbfDemo{DatabaseKind::Dbf, 0};
constexpr Store dbf100k{DatabaseKind::Dbf, 100000};
constexpr Store dbf1M{DatabaseKind::Dbf, 1000000};

BENCHMARK_CAPTURE(ShopDay, mdb_demo, mdbDemo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(ShopDay, mdb_100k, mdb100k)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(ShopDay, mdb_1M, mdb1M)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(ShopDay, dbf_demo, dbfDemo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(ShopDay, dbf_100k, dbf100k)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(ShopDay, dbf_1M, dbf1M)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// One sale line booked on the store's bill (its RACUNI row found or made, the PRODATO row
// posted, the article's stock lowered, one step with its one sync), then one PRODATO row
// inserted and committed by itself in a SQLite store made beside it (same file system, and
// the program's journal mode and sync level, as the program opens it); each pair timed in
// turn so that the disk's moods fall on both.
void BookedAgainstBare(benchmark::State& state, Store s)
{
    const QString folder = store(s).path();
    SilentDialogs service;
    Dialogs dialogs{service, [] { return 1; }};
    TfrmArtMain dm{dialogs};
    dm.OtvoriBazu(int(s.kind), folder);
    VirtualScheduler clock{kNow};
    TForm1 link{clock, dialogs};
    SalesState sales;
    sales.BrojRacuna = 999999;
    BillBooks books{dm, link, sales};
    racun line;
    line.vrsta = 200;
    line.sifra = QStringLiteral("1");
    line.naziv = QStringLiteral("HLEB");
    line.kolicina = 1;
    line.cena = 50;
    line.iznos = 50;

    QTemporaryDir bareFolder(folder + QStringLiteral("/bare-XXXXXX"));
    createDatabase(DatabaseKind::Mdb, bareFolder.path(), false);
    Database bare;
    bare.open(int(DatabaseKind::Mdb), bareFolder.path());
    Statement insert(bare.handle(), QStringLiteral("INSERT INTO prodato (rbr, brrac, datum, sifra, naziv, cena, storno, "
                                                   "stopa, prodato, iznos, godina) VALUES (?1, 1, '2025-03-05', '1', "
                                                   "'HLEB', 50, 0, 0, 1, 50, 2025)"));
    qint64 rbr = 0;
    std::vector<double> booked;
    std::vector<double> plain;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        books.UpisStavke(line);
        booked.push_back(double(t.nsecsElapsed()) / 1e3);
        t.start();
        insert.bind(1, ++rbr);
        insert.step();
        insert.reset();
        plain.push_back(double(t.nsecsElapsed()) / 1e3);
    }
    const double b = median(booked);
    const double p = median(plain);
    state.counters["booked_us"] = b;
    state.counters["bare_us"] = p;
    state.counters["ratio"] = p > 0 ? b / p : 0;
}
BENCHMARK_CAPTURE(BookedAgainstBare, mdb_demo, mdbDemo)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_CAPTURE(BookedAgainstBare, mdb_100k, mdb100k)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_CAPTURE(BookedAgainstBare, mdb_1M, mdb1M)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_CAPTURE(BookedAgainstBare, dbf_demo, dbfDemo)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_CAPTURE(BookedAgainstBare, dbf_100k, dbf100k)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_CAPTURE(BookedAgainstBare, dbf_1M, dbf1M)->Unit(benchmark::kMillisecond)->Iterations(300);

DatabaseKind kindOf(const QString& name) { return name == QStringLiteral("dbf") ? DatabaseKind::Dbf : DatabaseKind::Mdb; }

// shop_bench --shop-day KIND STORE WORK: one run of the program (the child of ShopDay, or by
// hand under a profiler), its figures on standard output.
int session(const QStringList& args)
{
    try {
        for (const auto& [name, value] : runShopSession(kindOf(args.value(2)), args.value(3), args.value(4), kNow))
            std::printf("%s %.3f\n", qPrintable(name), value);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

// shop_bench --make-store KIND LINES FOLDER: a store to keep, for --shop-day.
int makeStore(const QStringList& args)
{
    try {
        createShopStore(kindOf(args.value(2)), args.value(4), ShopSize::ofLines(args.value(3).toInt(), kNow.date()));
    } catch (const DataError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The program's own locale, as its main sets it.
    QLocale::setDefault(QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia));
    if (app.arguments().value(1) == QStringLiteral("--shop-day"))
        return session(app.arguments());
    if (app.arguments().value(1) == QStringLiteral("--make-store"))
        return makeStore(app.arguments());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
