/*
 * Links the store's tables to one another, opens and closes them with the connection, and totals
 * the open lines of a restaurant table. The constructor sets the master links and only then
 * creates the rules. OtvoriBazu closes whatever an earlier connection had open, connects, and
 * opens the tables in the order of tables().
 */
#include "data/TfrmArtMain.h"

#include "core/DatabaseFolder.h"
#include "core/Numbers.h"
#include "data/DataError.h"
#include "data/TableRules.h"

namespace kasomir {

TfrmArtMain::TfrmArtMain(Dialogs& d) : dialogs(d)
{
    // Each pair names the detail's field first and the master's second: brrac in prodato follows
    // BROJ in racuni.
    prodato.setMaster(racuni, {{"brrac", "BROJ"}, {"godina", "GODINA"}});
    rate.setMaster(racuni, {{"BROJ", "BROJ"}, {"GODINA", "GODINA"}});
    rate.setSort(QStringLiteral("RBR ASC"));
    stost.setMaster(stolovi, {{"BRSTOLA", "BRSTOLA"}});
    sastavnica.setMaster(artikli, {{"SIFRA", "sifra"}});
    rules_ = std::make_unique<TableRules>(*this);
}

// The body runs before the members are destroyed, so rules_, the tables and kasadb still exist
// while everything is closed.
TfrmArtMain::~TfrmArtMain() { closeAll(); }

QString TfrmArtMain::knjigaSql(const QString& vrsta)
{
    // Three sold portions with a kolicina of 0.2 give 0.6 of the component. "union all" does not
    // merge, so an article both sold on its own and used as a component comes back in two rows.
    return QStringLiteral(
               "select p.sifra AS sifartikla,sum(p.prodato) AS suma from prodato p,artikli a\n"
               "where p.sifra=a.sifra and a.vrsta='%1' and p.datum=:datum\n"
               "and p.sifra not in (select s.sifra from sastav s) group by p.sifra\n"
               "union all\n"
               "select s.sifsas AS sifartikla,sum(s.kolicina*p.prodato) AS suma from sastav s,prodato p,artikli a\n"
               "where s.sifra=p.sifra and a.sifra=s.sifsas and a.vrsta='%1' and p.datum=:datum group by s.sifsas")
        .arg(vrsta);
}

QVector<Table*> TfrmArtMain::tables()
{
    // Masters stand before their details: racuni before prodato and rate, stolovi before stost,
    // artikli before sastavnica. Keep this when adding a table, as closeAll() walks the list
    // backwards.
    return {&artikli, &partner, &mesto, &racuni, &prodato, &stolovi, &konobari,
            &stost, &porstope, &sastavnica, &knjiga, &rate, &grupa};
}

std::optional<double> TfrmArtMain::ukupnoStola(qint32 brojStola)
{
    try {
        QSumIznosSto.close();
        QSumIznosSto.setParam(QStringLiteral("broj"), brojStola);
        QSumIznosSto.open();
        const double ukupno = MyRound(-2, QSumIznosSto.field(QStringLiteral("Iznos")).asFloat());
        QSumIznosSto.close();
        return ukupno;
    } catch (const DataError&) {
        QSumIznosSto.close();
        return std::nullopt;
    }
}

void TfrmArtMain::closeAll()
{
    const QVector<Table*> all = tables();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        (*it)->close();
    for (kasomir::Query* q : {&QBrRac, &Qrbr, &QRacStampa, &QRacStStampa, &QPDV, &QRate, &ds, &QRacunM, &QBrRate,
                              &QSastavnica, &QRBRSto, &QSumIznosSto, &QRacunSto, &QIsprazniSto, &QStorno,
                              &QSlobodniStolovi, &QTure, &QRbrTure, &QSumaStavke, &QBroj, &QKuhinja, &QBar,
                              &QLagerLista, &QMinLager, &KKPrint, &QProdato, &QpresekStanja, &QIzvestajStope,
                              &QKasiri1, &QKasiriSuma, &QKasiri1Placanja, &QGrupaArt, &QKnjigeKuh, &QKnjigeBar,
                              &QueryBestSaled, &Upit, &UpitNaziv, &Query})
        q->close();
}

void TfrmArtMain::OtvoriBazu(int tipBaze, const QString& putanjaBaza)
{
    if (kasadb.connected()) {
        closeAll();
        kasadb.close();
    }
    kasadb.open(tipBaze, putanjaBaza);
    // Set only after open() has succeeded, so a failed connection leaves the previous folder in
    // place.
    putanjaBaze_ = databaseFolder(putanjaBaza);
    // Ordered by name, they have no index to read them from by their places: each is read
    // whole, once, in that order, when it is first used (the retail screen reads the articles
    // again as it opens); so are the details that follow them.
    for (Table* t : {&artikli, &partner, &mesto}) {
        t->setSort(QStringLiteral("NAZIV ASC"));
        t->openWhenUsed();
    }
    for (Table* t : tables())
        t->open();
    // Not reached when a table fails to open, as the exception leaves the method first.
    if (Podesavanja)
        Podesavanja();
}

} // namespace kasomir
