/*
 * Times the export and import of a whole article catalogue as CSV, on both database kinds. Each
 * benchmark builds its own Catalogue in a temporary folder: the database is created, its articles
 * are replaced with generated ones, and only then does the data module open it. The file dialogs
 * answer with one fixed path, so an import reads what the export wrote. All of this preparation
 * stays outside the timed loops.
 */
#include "backoffice/csv/CsvExchange.h"
#include "bench/support/SilentDialogs.h"
#include "data/TfrmArtMain.h"
#include "data/dbf/DbfTable.h"
#include "dialogs/Dialogs.h"
#include "tools/InitDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace kasomir;

// The catalogue of a big shop: article i named "ARTIKAL i", priced i/100 + 1.
constexpr int kMdbArticles = 20000;
constexpr int kDbfArticles = 5000;

// Every file dialog chooses the one file.
class FileChosen : public bench::SilentDialogs {
public:
    QString path;
    QString openFileName(const QString&, const QString&, const QString&) override { return path; }
    QString saveFileName(const QString&, const QString&, const QString&) override { return path; }
};

void fillMdb(const QString& folder, int articles)
{
    Database db;
    db.open(int(DatabaseKind::Mdb), folder);
    db.execute(QStringLiteral("DELETE FROM artikli"));
    // The recursive query counts from 1 to the article count, and a single INSERT makes a row of
    // each number. Article 250 gets the code A250, the price 3.5, the rate 7 and the stock 0;
    // dividing by 100.0 keeps the cents that integer division would drop.
    db.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) "
                              "INSERT INTO artikli (sifra,naziv,cena,stopa,JM,lager,MINLAG) "
                              "SELECT 'A'||i, 'ARTIKAL '||i, i/100.0+1, i%9, 'kom', i%50, 0 FROM n")
                   .arg(articles));
}

void fillDbf(const QString& folder, int articles)
{
    DbfTable t = DbfTable::open(QDir(folder).filePath(QStringLiteral("artikli.dbf")));
    // Deleting in a DBF only marks the record, so the count stays the same during the loop and the
    // new articles go behind the marked ones.
    for (qint64 row = 0; row < t.recordCount(); ++row)
        t.markDeleted(row);
    const QVariant none;
    // The same values as in fillMdb(), given in column order, with the barcode left null.
    for (int i = 1; i <= articles; ++i)
        t.append({QStringLiteral("A%1").arg(i), none, QStringLiteral("ARTIKAL %1").arg(i), i / 100.0 + 1, qint64(i % 9),
                  QStringLiteral("kom"), double(i % 50), none, none, 0.0});
}

// dir is declared first so that the folder outlives the data module working in it.
struct Catalogue {
    Catalogue(DatabaseKind kind, int articles)
    {
        createDatabase(kind, dir.path(), true);
        if (kind == DatabaseKind::Mdb)
            fillMdb(dir.path(), articles);
        else
            fillDbf(dir.path(), articles);
        service.path = dir.filePath(QStringLiteral("Artikli.CSV"));
        dm.OtvoriBazu(int(kind), dir.path());
    }
    QTemporaryDir dir;
    FileChosen service;
    Dialogs dialogs{service, [] { return 1; }};
    TfrmArtMain dm{dialogs};
    CsvExchange csv{dm, dialogs};
};

void Export(benchmark::State& state, DatabaseKind kind, int articles)
{
    Catalogue c(kind, articles);
    for (auto _ : state)
        c.csv.izvozArtikala();
    // Counted in articles, so the rates of the two catalogue sizes can be compared.
    state.SetItemsProcessed(state.iterations() * articles);
}

// The whole catalogue replaced by the file of its own articles.
void Import(benchmark::State& state, DatabaseKind kind, int articles)
{
    Catalogue c(kind, articles);
    // Makes the file that the loop imports; the new folder has none.
    c.csv.izvozArtikala();
    for (auto _ : state)
        c.csv.uvozArtikala();
    // An import that lost rows would look faster than it is, so a wrong count fails the benchmark.
    if (c.dm.artikli.recordCount() != articles)
        state.SkipWithError("the import did not keep every article");
    state.SetItemsProcessed(state.iterations() * articles);
}

BENCHMARK_CAPTURE(Export, mdb_20k_articles, DatabaseKind::Mdb, kMdbArticles)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Export, dbf_5k_articles, DatabaseKind::Dbf, kDbfArticles)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Import, mdb_20k_articles, DatabaseKind::Mdb, kMdbArticles)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Import, dbf_5k_articles, DatabaseKind::Dbf, kDbfArticles)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
