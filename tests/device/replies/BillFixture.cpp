/*
 * Sets up a bill on a simulated cash register and gives the tests the steps of the retail screen.
 * SetUp seeds a demo database, then joins the link, reply handlers, bookkeeping, article check and
 * simulator, with one virtual clock for the link and the device. The opening, sale and payment
 * steps each fill a record, hand it to the link or the article check, and advance the clock so the
 * answer can be handled before the next step. Results are read back from the database folder, and
 * dialog answers must be scripted before the step that raises the dialog.
 */
#include "tests/device/replies/BillFixture.h"
#include "tests/support/StoredRows.h"

#include "core/SilentAbort.h"
#include "data/Statement.h"
#include "device/books/AmountText.h"
#include "tools/InitDb.h"

namespace kasomir::test {

// Parameters 5 and Dbf give Model5Dbf; a kind other than Dbf is named Mdb. GoogleTest needs these
// names to be unique and free of spaces and punctuation.
std::string billCaseName(const testing::TestParamInfo<std::tuple<int, DatabaseKind>>& info)
{
    return "Model" + std::to_string(std::get<0>(info.param))
           + (std::get<1>(info.param) == DatabaseKind::Dbf ? "Dbf" : "Mdb");
}

void BillTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    createDatabase(kind(), dir.path(), true);
    {
        // An earlier bill of this year and a higher one of last year.
        Database db;
        // This connection lives only in the inner block, so it is gone before dm opens the same
        // folder below.
        db.open(int(kind()), dir.path());
        const char* insert = "INSERT INTO RACUNI (BROJ, GODINA, DATUM, STATUS, CEK, KARTICA, GOTOVINA) "
                             "VALUES (:broj, :god, :datum, 1, 0, 0, 10)";
        // The bill under test gets number 42, one after this year's 41. Last year's 99 would lead
        // to 100 if a search for the highest number left out the year.
        db.execute(insert, {{"broj", 41}, {"god", 2025}, {"datum", "2025-03-04"}});
        db.execute(insert, {{"broj", 99}, {"god", 2024}, {"datum", "2024-12-30"}});
        // Table 3 is taken, with two order lines.
        db.execute("UPDATE STOLOVI SET SIFKONOB=2 WHERE BRSTOLA=3");
        db.execute("INSERT INTO STOST (RBR, BRSTOLA, SIFRA, NAZIV, STOPA, CENA, KOLICINA, IZNOS, STORNO, TURA) "
                   "VALUES (1, 3, '1', 'HLEB', 0, 50, 1, 50, 0, 1), (2, 3, '7', 'PICA CAPRICIOSA', 0, 800, 1, 800, 0, 1)");
    }
    // Both callbacks read their value when called, so dm follows link.ModelKase, which is assigned
    // only further down, and a test's later switch to restaurant mode.
    dm.ModelKase = [this] { return link.ModelKase; };
    dm.RezimRestoran = [this] { return windows.start.RezimRestoran != 0; };
    dm.OtvoriBazu(int(kind()), dir.path());

    // Until this is set, the dialogs see the register model as 0, because they are constructed
    // before link.
    linkPtr = &link;
    link.clockSetter = [](const QDateTime&) { ADD_FAILURE() << "the computer clock must not be set in tests"; };
    // The whole set goes in first; assigned later, it would overwrite the retail and bookkeeping
    // entries made next.
    link.windows = windows.all();
    link.windows.retail = &screen;
    link.windows.bookkeeping = &books;
    link.replies = &replies;
    link.FabrickiBroj = QStringLiteral("123456");
    link.frameSequence = 0x21;
    link.ModelKase = model();
    replies.connectBills(dm, books, check);
    books.screens.retail = &screen;
    books.fiokaPovezana = [this] { return fioka; };
    check.retailStatus = &screen;

    device = makeSimulator(model(), clock, {});
    port = std::make_unique<SimTransport>(*device);
    link.attachComPort(port.get());

    // Articles 1 and 7 are on the device and in the mirror; the others are written at sale time.
    ASSERT_EQ(mirror.replaceAll({{"1", 1, {}, "HLEB", 50.0, 0}, {"7", 7, {}, "PICA CAPRICIOSA", 800.0, 0}}), QString());
    // The device holds prices in hundredths: 5000 is the mirror's 50.0, and 80000 is its 800.0.
    device->state().articles[1] = {QByteArrayLiteral("HLEB"), 5000, 0, QByteArray(7, char(0xFF))};
    device->state().articles[7] = {QByteArrayLiteral("PICA CAPRICIOSA"), 80000, 0, QByteArray(7, char(0xFF))};

    state.BrojRacuna = 42;
    state.BrojOperatera = 1;
    screen.ukupno.setCaption(zeroAmountText());
    for (TextField* f : {&screen.cek, &screen.kartica, &screen.gotovina, &screen.povracaj})
        f->setText(zeroAmountText());
}

void BillTest::open()
{
    racun header;
    header.vrsta = 100;
    header.operater = 1;
    header.datum = QDateTime(clock.currentDateTime().date(), QTime(0, 0));
    header.vreme = clock.currentDateTime();
    runEvent([&] {
        link.billSending = 1;
        link.TekucaStavka = header;
        link.Prijava(link.TekucaStavka);
    });
    settle();
}

void BillTest::sell(const QString& sifra, double kolicina, bool storno)
{
    // The field reads below depend on locate having put artikli on the article's row. If the code
    // is not found, the step ends here with nothing sent.
    ASSERT_TRUE(dm.artikli.locate(QStringLiteral("sifra"), sifra));
    racun line;
    line.vrsta = 200;
    line.sifra = sifra;
    line.barkod = dm.artikli.field("barkod").asString();
    line.naziv = dm.artikli.field("naziv").asString();
    line.cena = dm.artikli.field("cena").asFloat();
    line.poreskaGrupa = dm.artikli.field("stopa").asInteger();
    line.storno = storno ? 1 : 0;
    // A void carries both the flag and a negative quantity: voiding 2 pieces at 50 gives -2 and an
    // amount of -100.
    line.kolicina = storno ? -kolicina : kolicina;
    line.iznos = line.kolicina * line.cena;

    // The row is taken before the counter moves on, so SledeciRed stays one past the last line in
    // use, which screenLines() relies on.
    const int row = state.SledeciRed++;
    screen.grid.setCell(1, row, line.sifra);
    screen.grid.setCell(2, row, line.barkod);
    screen.grid.setCell(3, row, line.naziv);
    screen.grid.setCell(4, row, fixedText(line.kolicina, 3));
    screen.grid.setCell(5, row, fixedText(line.cena, 2));
    screen.grid.setCell(6, row, fixedText(line.iznos, 2));
    // The running total lives in the caption itself, so a void lowers it: 850 with a voided 50
    // leaves 800.
    screen.ukupno.setCaption(fixedText(amountOf(screen.ukupno.caption()) + line.iznos, 2));
    screen.unos.setEnabled(false);
    runEvent([&] {
        link.TekucaStavka = line;
        check.Provera(link.TekucaStavka);
    });
    settle();
}

void BillTest::pay(int nacin, double iznos, double gotovina)
{
    racun payment;
    payment.vrsta = 300;
    payment.nacinPlacanja = nacin;
    payment.iznosPlacanja = iznos;
    payment.gotovina = gotovina;
    // A method other than 1 or 2 lands in the cash box.
    TextField& box = nacin == 1 ? screen.cek : nacin == 2 ? screen.kartica : screen.gotovina;
    box.setText(fixedText(iznos, 2));
    runEvent([&] {
        link.TekucaStavka = payment;
        link.Placanje(link.TekucaStavka);
    });
    settle();
}

// Sends nothing: it only prepares the mode, the table and record 0, and the test starts the bill
// itself. Table 3 was assigned to operator 2 in SetUp.
void BillTest::openTableBill()
{
    windows.start.RezimRestoran = 1;
    state.BrojStola = 3;
    racun& opening = link.StavkeRacuna[0];
    opening.vrsta = 100;
    opening.operater = 2;
    opening.datum = QDateTime(QDate(2025, 3, 5), QTime(0, 0));
    opening.vreme = clock.currentDateTime();
}

racun BillTest::tableLine(int rbr, const char* sifra, const char* naziv, double cena)
{
    racun r;
    r.vrsta = 200;
    r.rbr = rbr;
    r.sifra = sifra;
    r.naziv = naziv;
    r.cena = cena;
    r.kolicina = 1;
    r.iznos = cena;
    return r;
}

void BillTest::settle(int ms) { clock.advance(ms); }

QVariant BillTest::stored(const QString& sql, const QVariantMap& params) const
{
    // Before :: the compiler looks up only namespaces and types, so this reaches the namespace
    // despite the method of the same name.
    return stored::value(int(kind()), dir.path(), sql, params);
}

QStringList BillTest::rows(const QString& sql) const
{
    return stored::rows(int(kind()), dir.path(), sql);
}

int BillTest::count(const QString& table) const
{
    // A table name cannot be a bound parameter, so it is joined into the text.
    return stored(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

double BillTest::lager(const QString& sifra) const
{
    return stored(QStringLiteral("SELECT lager FROM artikli WHERE sifra=:s"), {{"s", sifra}}).toDouble();
}

void BillTest::expectError(const QString& tekst, Button TDialog::*button)
{
    // The handler runs after this method has returned, so it must capture the text and the button
    // by value.
    service.expect(QStringLiteral("TDialog"), [tekst, button](ModalModel& m) {
        auto& box = static_cast<TDialog&>(m);
        EXPECT_EQ(box.Naslov.caption(), QStringLiteral("Greska!"));
        EXPECT_EQ(box.tekst.text(), tekst);
        EXPECT_EQ(box.errorMode, 1);
        EXPECT_EQ(box.infoMode, 0);
        (box.*button).click();
    });
}

void BillTest::expectPaper(bool refill)
{
    service.expect(QStringLiteral("TDialog"), [this, refill](ModalModel& m) {
        auto& box = static_cast<TDialog&>(m);
        EXPECT_EQ(box.Naslov.caption(), QStringLiteral("Greska!"));
        EXPECT_EQ(box.tekst.text(), QStringLiteral("Namestite papir i pritisnite OK."));
        EXPECT_EQ(box.infoMode, 1);
        // The paper goes back before OK is clicked, so whatever the click sets off finds it in
        // place. Without refill, OK is pressed with the device's paper state unchanged.
        if (refill)
            device->state().paperOut = false;
        box.BtnOK.click();
    });
}

} // namespace kasomir::test
