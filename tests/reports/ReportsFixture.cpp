/*
 * Fills the database with the sales the report tests read and gives them helpers for running and
 * answering dialogs. Articles, a bill of materials and an old bill go in by plain SQL in seed,
 * while the current bills go through the books in bill. Clock, operator, table and bill number are
 * shared state: SetUp moves the clock before each day's bills, and bill sets the operator and
 * table before it books a line.
 */
#include "tests/reports/ReportsFixture.h"

namespace kasomir::test {

void ReportsTest::seed(Database& db)
{
    db.execute(QStringLiteral("INSERT INTO artikli (sifra,naziv,cena,stopa,JM,lager,VRSTA,SIFGRUPA,MINLAG) "
                              "VALUES ('20','TESTO',100,0,'kg',10,'J','4',0), ('21','LIMUN',50,0,'kom',20,'P','3',0)"));
    db.execute(QStringLiteral("INSERT INTO SASTAV (KOLICINA,NAZIV,SIFRA,SIFSAS) "
                              "VALUES (0.2,'TESTO','7','20'), (0.5,'LIMUN','7','21')"));
    db.execute(QStringLiteral("INSERT INTO RACUNI (BROJ,GODINA,DATUM,SIFOPER,BROJ_DOK,STATUS) "
                              "VALUES (2,2024,'2024-03-10',1,'2',1)"));
    // A report matching on brrac without godina would add this row to bill 2 of 2025 and turn its
    // 550 into -449.
    db.execute(QStringLiteral("INSERT INTO prodato (rbr,brrac,godina,datum,sifra,naziv,cena,storno,stopa,prodato,iznos) "
                              "VALUES (1,2,2024,'2024-03-10','9','SUNKA',999,1,1,-1,-999)"));
}

void ReportsTest::SetUp()
{
    BooksTest::SetUp();
    izvestaji.setViewer(&viewer);

    clock.setCurrentDateTime(QDateTime(QDate(2025, 3, 9), QTime(12, 0)));
    state.BrojRacuna = 1;
    bill(1, 0, {line("1", "HLEB", 10, 50, 0)}, {cash(500)});
    clock.setCurrentDateTime(QDateTime(QDate(2025, 3, 10), QTime(12, 0)));
    const racun mleko = line("2", "MLEKO 1L", 1, 120, 0);
    // The payment fits the lines after the void: 100 + 120 + 450 - 120 = 550.
    bill(1, 0, {line("1", "HLEB", 2, 50, 0), mleko, line("8", "SIR", 0.5, 900, 1), voidOf(mleko)}, {cash(550)});
    bill(2, 0, {line("10", "KESA", 3, 5, 2)}, {payment(2, 15)});
    bill(2, 4,
         {line("7", "PICA CAPRICIOSA", 3, 800, 0), line("6", "PLJESKAVICA", 2, 450, 0),
          line("4", "KAFA ESPRESO", 2, 150, 0), line("20", "TESTO", 1, 100, 0)},
         {payment(1, 700), cash(3000)});
    clock.setCurrentDateTime(QDateTime(QDate(2025, 3, 10), QTime(18, 0)));
}

racun ReportsTest::line(const QString& sifra, const QString& naziv, double kolicina, double cena, int grupa)
{
    racun r = sale(sifra, kolicina, cena, naziv);
    r.poreskaGrupa = grupa;
    return r;
}

void ReportsTest::bill(int operater, int table, const QVector<racun>& lines, const QVector<racun>& payments)
{
    // Restaurant mode lasts only for the booking of a table bill; it is cleared at the end so that
    // later steps start in retail mode.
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
    // onShow comes before the typed texts, so an empty argument leaves its box as onShow set it.
    p.onShow();
    if (!od.isEmpty())
        p.edtDatumOD.setText(od);
    if (!doDana.isEmpty())
        p.edtDatumPrometa.setText(doDana);
    p.BtnStampajPromet.click();
}

void ReportsTest::expectMessage(const QString& title, const QString& text)
{
    // Call this before the action that opens the box, because the answer is given while that
    // action is still running.
    service.expect("TDialogMain", [title, text](ModalModel& m) {
        auto& d = dynamic_cast<TDialogMain&>(m);
        EXPECT_EQ(d.Naslov.caption(), title);
        EXPECT_EQ(d.tekst.text(), text);
        d.Button1.click();
    });
}

} // namespace kasomir::test
