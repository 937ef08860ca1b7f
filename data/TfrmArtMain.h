#pragma once

#include "data/Database.h"
#include "data/Query.h"
#include "data/Table.h"

#include <functional>
#include <memory>
#include <optional>

namespace kasomir {

class Dialogs;
class TableRules;

// The data module: the one connection kasadb, the thirteen store tables with their rules,
// their data sources, the shared named queries and the scratch queries Upit, UpitNaziv and
// Query that every window, report and the device link work on.
class TfrmArtMain {
public:
    explicit TfrmArtMain(Dialogs& dialogs);
    ~TfrmArtMain();
    TfrmArtMain(const TfrmArtMain&) = delete;
    TfrmArtMain& operator=(const TfrmArtMain&) = delete;

    // Connects kasadb to the database of the kind (TipBaze) in the folder (putanjaBaza) and opens
    // the tables. The first failure is thrown (DataError); tables opened before it stay open.
    void OtvoriBazu(int tipBaze, const QString& putanjaBaza);
    // The folder of the database OtvoriBazu last connected to.
    const QString& putanjaBaze() const { return putanjaBaze_; }

    // Filled by the start window: grid layouts and model-dependent controls.
    std::function<void()> Podesavanja;
    // The configured device model code (the operator number range depends on it).
    std::function<int()> ModelKase = [] { return 1; };
    // True while the restaurant screen is the sales screen.
    std::function<bool()> RezimRestoran = [] { return false; };
    // True while the instalments window is showing.
    std::function<bool()> TfrmRateShowing = [] { return false; };

    Dialogs& dialogs;
    Database kasadb;

    Table artikli{kasadb, QStringLiteral("artikli")};
    Table partner{kasadb, QStringLiteral("PARTNER")};
    Table mesto{kasadb, QStringLiteral("MESTO")};
    Table racuni{kasadb, QStringLiteral("RACUNI")};
    Table prodato{kasadb, QStringLiteral("prodato")};
    Table stolovi{kasadb, QStringLiteral("STOLOVI")};
    Table konobari{kasadb, QStringLiteral("KONOBARI")};
    Table stost{kasadb, QStringLiteral("STOST")};
    Table porstope{kasadb, QStringLiteral("PORSTOPE")};
    Table sastavnica{kasadb, QStringLiteral("SASTAV")};
    Table knjiga{kasadb, QStringLiteral("KNJIGA")};
    Table rate{kasadb, QStringLiteral("RATE")};
    Table grupa{kasadb, QStringLiteral("GRUPA")};

    kasomir::Query QBrRac{kasadb, QStringLiteral("select max(brrac)+1 AS Broj  from prodato where godina=:god")};
    kasomir::Query Qrbr{kasadb, QStringLiteral("select max(rbr)+1 AS Broj  from prodato")};
    kasomir::Query QRacStampa{kasadb, QStringLiteral(
        "select r.broj,r.broj_dok,r.nazivkupca,r.sifpartner,r.datum,r.cek,r.kartica,\n"
        "r.gotovina,r.brfisis,r.rok,r.oslprom,r.clan\n"
        "from racuni r where r.broj=:id and r.godina=:god")};
    kasomir::Query QRacStStampa{kasadb, QStringLiteral(
        "select sifra,naziv,cena,stopa,prodato,iznos from prodato where brrac=:id and godina=:god")};
    kasomir::Query QPDV{kasadb, QStringLiteral(
        "select p.stopa, s.iznos As porez, Round(sum(p.iznos),2)  As iznos from prodato As p,porstope As s "
        "where p.brrac=:id and p.godina=:god  and p.stopa=s.stopa group by p.stopa,s.iznos")};
    kasomir::Query QRate{kasadb, QStringLiteral("SELECT * FROM RATE WHERE GODINA=:god AND BROJ=:brrac ORDER BY RBR")};
    kasomir::Query ds{kasadb, QStringLiteral(
        "select SIFRA, BARKOD, NAZIV, PRODATO, CENA, IZNOS FROM PRODATO where BRRAC=:racun AND GODINA=:god")};
    kasomir::Query QRacunM{kasadb, QStringLiteral(
        "select * from prodato where brrac=:broj and godina=:god order by rbr asc")};
    kasomir::Query QBrRate{kasadb, QStringLiteral(
        "select max(rbr)+1 AS Broj  from rate where broj=:broj and godina=:god")};
    kasomir::Query QSastavnica{kasadb, QStringLiteral("select sifsas,kolicina from sastav where sifra=:sifartikla")};
    kasomir::Query QRBRSto{kasadb, QStringLiteral("select max(rbr)+1 AS BrStavka  from stost where brstola=:broj")};
    kasomir::Query QSumIznosSto{kasadb, QStringLiteral("select sum(iznos) As Iznos from stost where brstola=:broj")};
    kasomir::Query QRacunSto{kasadb, QStringLiteral("select * from stost where brstola=:broj")};
    kasomir::Query QIsprazniSto{kasadb, QStringLiteral("delete from stost where brstola=:broj")};
    kasomir::Query QStorno{kasadb, QStringLiteral(
        "select sum(kolicina) AS uk_kolicina,sum(iznos) AS uk_iznos  from stost\n"
        "where brstola=:broj and sifra=:sifra")};
    kasomir::Query QSlobodniStolovi{kasadb, QStringLiteral("select * from stolovi where sifkonob=-1")};
    kasomir::Query QTure{kasadb, QStringLiteral("select * from stost where brstola=:broj and tura=:tura")};
    kasomir::Query QRbrTure{kasadb, QStringLiteral("select max(tura) AS brTura  from stost where brstola=:broj")};
    kasomir::Query QSumaStavke{kasadb};
    kasomir::Query QBroj{kasadb, QStringLiteral("select count(*)  As br from stost where brstola=:broj")};
    kasomir::Query QKuhinja{kasadb, QStringLiteral(
        "select s.sifra AS sifra,s.naziv As naziv,sum(s.kolicina) AS kolicina\n"
        "from stost s,artikli a \n"
        "where s.sifra=a.sifra and a.vrsta='J' and s.brstola=:broj and s.tura=:tura\n"
        "group by s.sifra,s.naziv")};
    kasomir::Query QBar{kasadb, QStringLiteral(
        "select s.sifra AS sifra,s.naziv As naziv,sum(s.kolicina) AS kolicina\n"
        "from stost s,artikli a \n"
        "where s.sifra=a.sifra and a.vrsta='P' and s.brstola=:broj and s.tura=:tura\n"
        "group by s.sifra,s.naziv")};
    kasomir::Query QLagerLista{kasadb, QStringLiteral("SELECT * FROM ARTIKLI")};
    kasomir::Query QMinLager{kasadb, QStringLiteral("SELECT * FROM ARTIKLI WHERE LAGER<=MINLAG")};
    kasomir::Query KKPrint{kasadb, QStringLiteral("select sifra,sum(suma) AS ukupno from knjiga\ngroup by sifra")};
    // The report queries: the day or the period in the date parameters datum_od and datum_do
    // (both inclusive; one day is datum_od = datum_do), the operator in sifoper.
    kasomir::Query QProdato{kasadb, QStringLiteral(
        "select rbr,brrac,datum,cena,storno,stopa,iznos,prodato,sifra,barkod,naziv,godina from prodato\n"
        "where datum>=:datum_od and datum<=:datum_do order by rbr")};
    kasomir::Query QpresekStanja{kasadb, QStringLiteral(
        "select sifra,naziv,stopa,cena,sum(prodato) AS kolicina,sum(iznos) AS iznos from prodato\n"
        "where datum>=:datum_od and datum<=:datum_do group by sifra,naziv,stopa,cena")};
    kasomir::Query QIzvestajStope{kasadb, QStringLiteral(
        "select stopa,sum(iznos) AS iznos from prodato where datum>=:datum_od and datum<=:datum_do group by stopa")};
    kasomir::Query QKasiri1{kasadb, QStringLiteral(
        "select distinct sifoper from racuni where datum>=:datum_od and datum<=:datum_do order by sifoper")};
    kasomir::Query QKasiriSuma{kasadb, QStringLiteral(
        "select sum(p.iznos) AS SUMA from prodato p,racuni r\n"
        "where p.storno=1 and p.brrac=r.broj and p.godina=r.godina and r.sifoper=:sifoper\n"
        "and r.datum>=:datum_od and r.datum<=:datum_do")};
    kasomir::Query QKasiri1Placanja{kasadb, QStringLiteral(
        "select sum(t.iznos) AS suma from rate t,racuni r\n"
        "where t.nacin=:nacin and t.broj=r.broj and t.godina=r.godina and r.sifoper=:sifoper\n"
        "and r.datum>=:datum_od and r.datum<=:datum_do")};
    kasomir::Query QGrupaArt{kasadb, QStringLiteral(
        "select a.sifgrupa AS SIFGRUPA,p.sifra AS SIFRA,p.naziv AS NAZIV,p.stopa AS STOPA,\n"
        "sum(p.prodato) AS KOL,sum(p.iznos) AS SUMA from prodato p,artikli a\n"
        "where p.sifra=a.sifra and p.datum>=:datum_od and p.datum<=:datum_do\n"
        "group by a.sifgrupa,p.sifra,p.naziv,p.stopa order by a.sifgrupa,p.sifra,p.naziv,p.stopa")};
    // The kitchen (J) and bar (P) book of the day datum: articles sold on their own, then the
    // components of the articles sold with a bill of materials.
    kasomir::Query QKnjigeKuh{kasadb, knjigaSql(QStringLiteral("J"))};
    kasomir::Query QKnjigeBar{kasadb, knjigaSql(QStringLiteral("P"))};
    // Built by the best-sellers report: its order, its period and the count as the parameter n.
    kasomir::Query QueryBestSaled{kasadb};
    // One-value look-ups: the statement's single result column is named Rezultat.
    kasomir::Query Upit{kasadb};
    kasomir::Query UpitNaziv{kasadb};
    // Statements without a result.
    kasomir::Query Query{kasadb};

    // The data sources the windows, reports and the device link bind to.
    DataSet& dsartikli = artikli;
    DataSet& dsStavke = prodato;
    DataSet& dsPartner = partner;
    DataSet& dsMesto = mesto;
    DataSet& dsracuni = racuni;
    DataSet& dsStolovi = stolovi;
    DataSet& dsKonobari = konobari;
    DataSet& dsstost = stost;
    DataSet& dsStope = porstope;
    DataSet& dssastavnica = sastavnica;
    DataSet& dsRate = rate;
    DataSet& dsGrupa = grupa;
    DataSet& dsSlobodniStolovi = QSlobodniStolovi;
    DataSet& dsture = QTure;

    // The thirteen tables in the order they are opened.
    QVector<Table*> tables();

    // The sum of the table's open lines (QSumIznosSto), two decimals; none when it cannot be read.
    std::optional<double> ukupnoStola(qint32 brojStola);

private:
    static QString knjigaSql(const QString& vrsta);
    void closeAll();

    std::unique_ptr<TableRules> rules_;
    QString putanjaBaze_;
};

} // namespace kasomir
