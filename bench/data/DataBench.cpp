#include "data/TfrmArtMain.h"
#include "dialogs/DialogService.h"
#include "dialogs/Dialogs.h"
#include "tools/InitDb.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace kasomir;

class SilentDialogs : public DialogService {
public:
    void showModal(ModalModel&) override {}
    void message(const QString&) override {}
    void error(const QString&) override {}
    void information(const QString&, const QString&) override {}
    bool question(const QString&, const QString&) override { return true; }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString existingFolder(const QString&, const QString&) override { return {}; }
    void beep() override {}
};

// A store with 1,000,000 sold lines over 300,000 bills of one year, opened on the last bill.
struct BigStore {
    BigStore()
    {
        createDatabase(DatabaseKind::Mdb, dir.path(), true);
        Database db;
        db.open(1, dir.path());
        db.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<1000000) "
                   "INSERT INTO prodato (rbr,brrac,datum,sifra,naziv,cena,storno,stopa,prodato,iznos,godina) "
                   "SELECT i, (i+2)/3, date('2024-01-01', '+'||(i%365)||' days'), '1', 'HLEB', 50, 0, 0, 1, 50, 2024 "
                   "FROM n");
        db.execute("INSERT INTO RACUNI (BROJ, GODINA, STATUS) VALUES (333334, 2024, 0)");
        db.close();
        dm.OtvoriBazu(1, dir.path());
        dm.racuni.last();
    }
    QTemporaryDir dir;
    SilentDialogs service;
    Dialogs dialogs{service, [] { return 1; }};
    TfrmArtMain dm{dialogs};
};

BigStore& store()
{
    static BigStore s;
    return s;
}

void NextBillNumber(benchmark::State& state)
{
    TfrmArtMain& dm = store().dm;
    for (auto _ : state) {
        dm.QBrRac.close();
        dm.QBrRac.setParam("god", 2024);
        dm.QBrRac.open();
        benchmark::DoNotOptimize(dm.QBrRac.field("Broj").asInteger());
    }
}
BENCHMARK(NextBillNumber);

void PostSaleLine(benchmark::State& state)
{
    TfrmArtMain& dm = store().dm;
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
BENCHMARK(PostSaleLine);

void DailyTurnover(benchmark::State& state)
{
    TfrmArtMain& dm = store().dm;
    dm.QProdato.setSql("select sum(iznos) AS Rezultat from prodato where datum=:datum");
    for (auto _ : state) {
        dm.QProdato.close();
        dm.QProdato.setParam("datum", QDate(2024, 6, 1));
        dm.QProdato.open();
        benchmark::DoNotOptimize(dm.QProdato.field("Rezultat").asFloat());
    }
}
BENCHMARK(DailyTurnover);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
