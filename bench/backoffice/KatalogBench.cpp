// A keystroke in the catalogue's name search box over a catalogue of 60,000 articles: the
// filter is read again and the first article beginning with the text is located.

#include "backoffice/KatalogArtikala.h"
#include "backoffice/TFrmCene.h"
#include "backoffice/TfrmSastavnica.h"
#include "bench/support/SilentDialogs.h"
#include "data/TfrmArtMain.h"
#include "data/dbf/DbfTable.h"
#include "data/mirror/ArticleMirror.h"
#include "dialogs/Dialogs.h"
#include "tools/InitDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace kasomir;

constexpr int kArticles = 60000;
const char* const kWords[] = {"HLEB", "MLEKO", "JOGURT", "KAFA", "SOK", "SIR", "SUNKA", "KESA", "PIVO", "VODA",
                              "CAJ", "KEKS", "CIPS", "JAJA", "ULJE", "SECER", "SO", "BRASNO", "PASTA", "RIBA"};

// The words repeat every 20 articles, so each one starts 3,000 of the 60,000 names: article 1 is
// "MLEKO 1", article 20 is "HLEB 20".
QString naziv(int i) { return QStringLiteral("%1 %2").arg(QLatin1String(kWords[i % 20])).arg(i); }

void fill(DatabaseKind kind, const QString& folder)
{
    if (kind == DatabaseKind::Mdb) {
        Database db;
        db.open(int(kind), folder);
        // One transaction around the whole loop; without it each of the 60,000 inserts would be
        // committed on its own.
        db.execute(QStringLiteral("BEGIN"));
        for (int i = 1; i <= kArticles; ++i)
            db.execute(QStringLiteral("INSERT INTO artikli (sifra,barkod,naziv,cena,stopa,JM,lager,MINLAG) "
                                      "VALUES (:s,:b,:n,99.5,0,'kom',10,0)"),
                       {{"s", QString::number(i + 100)}, {"b", QString::number(8600000000000LL + i)}, {"n", naziv(i)}});
        db.execute(QStringLiteral("COMMIT"));
        return;
    }
    // Written straight into the table file: one SQL insert per article would take long.
    DbfTable t = DbfTable::open(QDir(folder).filePath(QStringLiteral("artikli.dbf")));
    // An invalid QVariant leaves a column without a value. append() takes the values by position,
    // so their order has to be the table's column order.
    const QVariant none;
    for (int i = 1; i <= kArticles; ++i)
        t.append({QString::number(i + 100), QString::number(8600000000000LL + i), naziv(i), 99.5, qint64(0),
                  QStringLiteral("kom"), 10.0, none, none, 0.0});
}

// Members are built in the order they are declared, and the later ones take the earlier ones as
// arguments, so the order has to stay. dir comes first and is therefore removed last, after the
// data module that works in it.
struct Catalogue {
    explicit Catalogue(DatabaseKind kind)
    {
        // The tables are created and filled before OtvoriBazu() opens them, and the catalogue is
        // shown only once there is an open database behind it.
        createDatabase(kind, dir.path(), false);
        fill(kind, dir.path());
        dm.OtvoriBazu(int(kind), dir.path());
        katalog.onShow();
    }
    QTemporaryDir dir;
    bench::SilentDialogs service;
    Dialogs dialogs{service, [] { return 1; }};
    TfrmArtMain dm{dialogs};
    // Satisfies the interface that both sastavnica and katalog take; its operations do nothing.
    struct NoCsv : CsvRazmena {
        void izvozArtikala() override {}
        void uvozArtikala() override {}
        void prijemRobe() override {}
        void uvozSastavnice() override {}
        void uvozSifrarnika(Sifrarnik) override {}
    } csv;
    ArticleMirror mirror;
    MouseCursor* cursor = nullptr;
    TfrmSastavnica sastavnica{dm, csv};
    TFrmCene cene{dm, dialogs, cursor};
    KatalogArtikala katalog{dm, dialogs, csv, mirror, sastavnica, cene};
};

// Each kind is built on its first request and kept until the program ends, so its three benchmarks
// share one fill, and a kind left out by the benchmark filter is not built.
Catalogue& catalogue(DatabaseKind kind)
{
    if (kind == DatabaseKind::Mdb) {
        static Catalogue mdb(DatabaseKind::Mdb);
        return mdb;
    }
    static Catalogue dbf(DatabaseKind::Dbf);
    return dbf;
}

// Typing the last letter of the text and taking it back, so every iteration is one keystroke.
void NameSearchKeystroke(benchmark::State& state, DatabaseKind kind, const char* text)
{
    // The first request builds the catalogue here, before the timed loop.
    KatalogArtikala& k = catalogue(kind).katalog;
    const QString full = QLatin1String(text);
    const QString shorter = full.chopped(1);
    bool longer = true;
    for (auto _ : state) {
        // For "MLE" the box gets "MLE", "ML", "MLE" and so on; for "S" every second step empties
        // it.
        k.EditTrazi.setText(longer ? full : shorter);
        longer = !longer;
    }
    // Read after the last keystroke: the full text is in the box after an odd number of
    // iterations, the shortened one after an even number.
    state.counters["rows"] = catalogue(kind).dm.artikli.recordCount();
}
// The texts differ in how many names begin with them: "MLE" 3,000 (MLEKO), "SO" 6,000 (SOK and
// SO), "S" 15,000 (SOK, SIR, SUNKA, SECER and SO).
BENCHMARK_CAPTURE(NameSearchKeystroke, mdb_60k_MLE, DatabaseKind::Mdb, "MLE")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(NameSearchKeystroke, mdb_60k_SO, DatabaseKind::Mdb, "SO")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(NameSearchKeystroke, mdb_60k_first_letter, DatabaseKind::Mdb, "S")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(NameSearchKeystroke, dbf_60k_MLE, DatabaseKind::Dbf, "MLE")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(NameSearchKeystroke, dbf_60k_SO, DatabaseKind::Dbf, "SO")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(NameSearchKeystroke, dbf_60k_first_letter, DatabaseKind::Dbf, "S")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Written out instead of BENCHMARK_MAIN() so that the Qt application object exists before the
    // first catalogue is built.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
