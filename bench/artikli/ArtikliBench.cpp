// The article window's work without the device's time: a write-all job on the cash register
// over a full mirror, each write answered at once through the link's receive path (the
// reply handler, the job's next step, the next frame), and the article file of the fiscal
// printer's whole table written and read back.

#include "backoffice/artikli/ArtbonFile.h"
#include "backoffice/artikli/TfrmArt.h"
#include "bench/support/SilentDialogs.h"
#include "core/VirtualScheduler.h"
#include "data/TfrmArtMain.h"
#include "device/Frames.h"
#include "device/link/MemoryTransport.h"
#include "device/link/TForm1.h"
#include "dialogs/Dialogs.h"
#include "device/replies/ArticleJobs.h"
#include "device/replies/ReplyDispatcher.h"
#include "device/replies/TableReads.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace kasomir {
namespace {

std::vector<MirrorRow> articles(int count)
{
    std::vector<MirrorRow> rows;
    rows.reserve(size_t(count));
    for (int i = 1; i <= count; ++i)
        rows.push_back({QString::number(100000 + i), i, QString::number(8600000000000LL + i),
                        QStringLiteral("ARTIKAL %1").arg(i), 10.5 + i, qint16(i % 9)});
    return rows;
}

struct CashRegister {
    VirtualScheduler clock{QDateTime(QDate(2025, 3, 5), QTime(14, 7))};
    bench::SilentDialogs service;
    Dialogs dialogs{service, [] { return 1; }};
    TForm1 link{clock, dialogs};
    MemoryTransport com{clock};
    StartWindowState start;
    ArticleMirror mirror;
    QTemporaryDir dir;
    TfrmArtMain data{dialogs};
    TableReads tables{link, data};
    ArticleJobs jobs{link, mirror, ArticleMirrorFile(dir.path())};
    ReplyDispatcher replies{link};
    TfrmArt window{link, mirror, dir.path()};
    int writes = 0;

    CashRegister()
    {
        link.ModelKase = 1;
        link.FabrickiBroj = QStringLiteral("123456");
        link.DuzinaNaziva = 36;
        link.attachComPort(&com);
        link.replies = &replies;
        link.windows.start = &start;
        link.windows.articles = &window;
        link.windows.articleJobs = &window;
        replies.connectJobs(tables, jobs);
        (void)mirror.replaceAll(articles(3999));
        // The device acknowledges every article write at once, under the request's sequence.
        com.onWrite = [this](const QByteArray& frame) {
            ++writes;
            com.written.clear();
            com.arrive(binaryFrame(frameAddress(1), link.FabrickiBroj, quint8(frame.at(6)), 0x74, QByteArray(1, '\0')));
        };
        window.FormActivate();
    }
};

void BM_WriteAllCashRegister(benchmark::State& state)
{
    CashRegister s;
    for (auto _ : state) {
        s.writes = 0;
        s.window.BtnKWriteAll.click();
        // Every row but number 704, which the device keeps for itself.
        if (s.link.writeAllJob || s.writes != 3998)
            state.SkipWithError("the job did not run to its end");
    }
    state.SetItemsProcessed(state.iterations() * 3998);
    state.counters["per_article"] =
        benchmark::Counter(double(state.iterations()) * 3998, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

struct ArticleFile {
    ArticleMirror mirror;
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("ARTBON_123456.TXT"));
    ArticleFile() { (void)mirror.replaceAll(articles(60000)); }
};

void BM_ArtbonWrite60000(benchmark::State& state)
{
    ArticleFile f;
    for (auto _ : state) {
        QFile file(f.path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(ArtbonFile::text(f.mirror, 4, 36));
    }
}

void BM_ArtbonRead60000(benchmark::State& state)
{
    ArticleFile f;
    {
        QFile file(f.path);
        file.open(QIODevice::WriteOnly);
        file.write(ArtbonFile::text(f.mirror, 4, 36));
    }
    ArticleMirror target;
    for (auto _ : state) {
        QFile file(f.path);
        file.open(QIODevice::ReadOnly);
        const ArtbonFile::Read read = ArtbonFile::rows(file.readAll(), 4, 36);
        if (read.rows.size() != 60000)
            state.SkipWithError("the file was not read whole");
        (void)target.replaceAll(read.rows);
    }
}

// One acknowledged article change saved to "artikli.dat" (synced to the disk), by the size of
// the mirror: the same for every size.
void BM_SaveOneChange(benchmark::State& state)
{
    ArticleMirror mirror;
    (void)mirror.replaceAll(articles(int(state.range(0))));
    QTemporaryDir dir;
    const ArticleMirrorFile file(dir.path());
    (void)file.save(mirror);
    double price = 1.0;
    for (auto _ : state) {
        mirror.setPosition(mirror.count() / 2);
        MirrorRow row = mirror.current();
        row.CENA = price += 0.01;
        (void)mirror.setCurrent(row);
        if (!file.save(mirror).isEmpty())
            state.SkipWithError("the mirror was not saved");
    }
}

BENCHMARK(BM_WriteAllCashRegister)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveOneChange)->Arg(4000)->Arg(60000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArtbonWrite60000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArtbonRead60000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kasomir
