// The article check of one sale line against a fiscal printer's mirror as large as the
// check still works on (one row below the printer's 60000), for an article it holds (the
// last row, the far end of the SIFRA order) and for one it does not.

#include "core/VirtualScheduler.h"
#include "device/check/ArticleCheck.h"
#include "device/link/MemoryTransport.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace kasomir {
namespace {

// Answers at once with "no" or an empty name, so a dialog raised by the check cannot hold up the
// timed loop.
class SilentDialogs : public DialogService {
public:
    void showModal(ModalModel&) override {}
    void message(const QString&) override {}
    void error(const QString&) override {}
    void information(const QString&, const QString&) override {}
    bool question(const QString&, const QString&) override { return false; }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString existingFolder(const QString&, const QString&) override { return {}; }
    void beep() override {}
};

constexpr int kRows = 59999;

// link takes clock and dialogs, and check takes link and mirror, so the declaration order has to
// stay.
struct Setup {
    VirtualScheduler clock{QDateTime(QDate(2025, 3, 5), QTime(14, 7))};
    SilentDialogs service;
    Dialogs dialogs{service, [] { return 4; }};
    TForm1 link{clock, dialogs};
    MemoryTransport com{clock};
    StartWindowState start;
    ArticleMirror mirror;
    QTemporaryDir dir;
    ArticleCheck check{link, mirror, ArticleMirrorFile(dir.path())};

    Setup()
    {
        link.ModelKase = 4;
        link.FabrickiBroj = QStringLiteral("123456");
        link.attachComPort(&com);
        link.windows.start = &start;
        std::vector<MirrorRow> rows;
        rows.reserve(kRows);
        // run() rebuilds the last row from these same formulas, so the two must change together.
        // Row 59999 has the code 159999, the price 60009 and the tax group 5.
        for (int i = 1; i <= kRows; ++i)
            rows.push_back({QString::number(100000 + i), i, QString::number(8600000000000LL + i),
                            QStringLiteral("ARTIKAL %1").arg(i), 10.0 + i, qint16(i % 9)});
        (void)mirror.replaceAll(rows);
    }

    // The price is 1 even for the article that is found, whose mirror row says 60009; that line
    // agrees with its row in code, name and tax group, not in price.
    racun line(const QString& sifra, const QString& barkod, const QString& naziv, int grupa)
    {
        racun r;
        r.vrsta = 200;
        r.sifra = sifra;
        r.barkod = barkod;
        r.naziv = naziv;
        r.cena = 1;
        r.kolicina = 1;
        r.poreskaGrupa = grupa;
        return r;
    }
};

void run(benchmark::State& state, bool hit)
{
    Setup s;
    // The second line matches no row in anything that could identify it: the mirror's codes are
    // all digits, its barcodes end at 8600000059999 and its names start with "ARTIKAL".
    const racun base = hit ? s.line(QString::number(100000 + kRows), {}, QStringLiteral("ARTIKAL %1").arg(kRows), kRows % 9)
                           : s.line(QStringLiteral("NEMA"), QStringLiteral("8699999999999"), QStringLiteral("NOVO"), 1);
    for (auto _ : state) {
        // A fresh copy each time, so nothing Provera() changes in the line carries over to the
        // next iteration.
        racun line = base;
        s.check.Provera(line);
        benchmark::DoNotOptimize(line.sifraKasa);
        // The transport collects what is written to it; emptied here so the list does not grow
        // with the iterations.
        s.com.written.clear();
    }
}

void BM_CheckPrinterHit(benchmark::State& state) { run(state, true); }
void BM_CheckPrinterMiss(benchmark::State& state) { run(state, false); }

BENCHMARK(BM_CheckPrinterHit);
BENCHMARK(BM_CheckPrinterMiss);

} // namespace
} // namespace kasomir
