#include "tests/reports/ReportsFixture.h"

#include "data/Statement.h"
#include "tools/InitDb.h"

namespace kasomir::test {

std::string kindName(const testing::TestParamInfo<DatabaseKind>& info)
{
    return info.param == DatabaseKind::Dbf ? "Dbf" : "Mdb";
}

void ReportsTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    createDatabase(GetParam(), dir.path(), true);
    {
        Database db;
        db.open(int(GetParam()), dir.path());
        db.execute(QStringLiteral("INSERT INTO artikli (sifra,naziv,cena,stopa,JM,lager,VRSTA,SIFGRUPA,MINLAG) "
                                  "VALUES ('20','TESTO',100,0,'kg',10,'J','4',0), ('21','LIMUN',50,0,'kom',20,'P','3',0)"));
        db.execute(QStringLiteral("INSERT INTO SASTAV (KOLICINA,NAZIV,SIFRA,SIFSAS) "
                                  "VALUES (0.2,'TESTO','7','20'), (0.5,'LIMUN','7','21')"));
        db.execute(QStringLiteral("INSERT INTO RACUNI (BROJ,GODINA,DATUM,SIFOPER,BROJ_DOK,STATUS) "
                                  "VALUES (2,2024,'2024-03-10',1,'2',1)"));
        db.execute(QStringLiteral("INSERT INTO prodato (rbr,brrac,godina,datum,sifra,naziv,cena,storno,stopa,prodato,iznos) "
                                  "VALUES (1,2,2024,'2024-03-10','9','SUNKA',999,1,1,-1,-999)"));
    }
    dm.OtvoriBazu(int(GetParam()), dir.path());

    link.ModelKase = 1;
    link.attachComPort(&port);
    link.windows.start = &start;
    izvestaji.setViewer(&viewer);

    state.BrojRacuna = 1;
    bill(1, 0, {sale("1", "HLEB", 10, 50, 0)}, {payment(0, 500)});
    clock.advance(24LL * 3600 * 1000);
    racun mleko = sale("2", "MLEKO 1L", 1, 120, 0);
    racun storno = mleko;
    storno.storno = 1;
    storno.kolicina = -1;
    storno.iznos = -120;
    bill(1, 0, {sale("1", "HLEB", 2, 50, 0), mleko, sale("8", "SIR", 0.5, 900, 1), storno}, {payment(0, 550)});
    bill(2, 0, {sale("10", "KESA", 3, 5, 2)}, {payment(2, 15)});
    bill(2, 4,
         {sale("7", "PICA CAPRICIOSA", 3, 800, 0), sale("6", "PLJESKAVICA", 2, 450, 0),
          sale("4", "KAFA ESPRESO", 2, 150, 0), sale("20", "TESTO", 1, 100, 0)},
         {payment(1, 700), payment(0, 3000)});
    clock.advance(6LL * 3600 * 1000);
}

racun ReportsTest::sale(const QString& sifra, const QString& naziv, double kolicina, double cena, int grupa)
{
    racun r;
    r.vrsta = 200;
    r.sifra = sifra;
    r.naziv = naziv;
    r.kolicina = kolicina;
    r.cena = cena;
    r.iznos = kolicina * cena;
    r.poreskaGrupa = grupa;
    return r;
}

racun ReportsTest::payment(int nacin, double iznos)
{
    racun r;
    r.vrsta = 300;
    r.nacinPlacanja = nacin;
    r.iznosPlacanja = iznos;
    r.gotovina = nacin == 0 ? iznos : 0;
    return r;
}

void ReportsTest::bill(int operater, int table, const QVector<racun>& lines, const QVector<racun>& payments)
{
    start.RezimRestoran = table != 0 ? 1 : 0;
    state.BrojOperatera = operater;
    state.BrojStola = table;
    link.StavkeRacuna[0].operater = quint8(operater);
    for (const racun& l : lines)
        books.UpisStavke(l);
    for (const racun& p : payments)
        books.UpisUplate(p);
    ++state.BrojRacuna;
    start.RezimRestoran = 0;
}

void ReportsTest::stampaj(qint32 kind, const QString& od, const QString& doDana)
{
    izvestaji.frmIzvestaji.TipIzvestaja = kind;
    TfrmPromet& p = izvestaji.frmPromet;
    p.onShow();
    if (!od.isEmpty())
        p.edtDatumOD.setText(od);
    if (!doDana.isEmpty())
        p.edtDatumPrometa.setText(doDana);
    p.BtnStampajPromet.click();
}

void ReportsTest::expectMessage(const QString& title, const QString& text)
{
    service.expect("TDialogMain", [title, text](ModalModel& m) {
        auto& d = dynamic_cast<TDialogMain&>(m);
        EXPECT_EQ(d.Naslov.caption(), title);
        EXPECT_EQ(d.tekst.text(), text);
        d.Button1.click();
    });
}

} // namespace kasomir::test
