// The restaurant as the user reaches it: the log-in, the main menu's "&RESTORAN", the
// restaurant screen on the simulator with its card terminal and its waiter switch.

#include "data/Database.h"
#include "tests/app/ProgramFixture.h"
#include "tests/support/StoredRows.h"

namespace kasomir::test {
namespace {

class RestoranProgramTest : public ProgramTest {
protected:
    void SetUp() override
    {
        Database db;
        db.open(int(DatabaseKind::Mdb), dir.path());
        db.execute("UPDATE STOLOVI SET SIFKONOB=2 WHERE BRSTOLA=3");
        db.execute("INSERT INTO STOST (RBR, BRSTOLA, SIFRA, NAZIV, STOPA, CENA, KOLICINA, IZNOS, STORNO, TURA) VALUES "
                   "(1, 3, '1', 'HLEB', 0, 50, 2, 100, 0, 1), (2, 3, '4', 'KAFA ESPRESO', 0, 150, 2, 300, 0, 1)");
    }

    void startModel(int model, int eftPos = 0, bool textFirmware = false)
    {
        SetKonfiguracija s = settingsFor(model);
        s.EFTPos = eftPos;
        writeSettings(s);
        start(model, {}, false, textFirmware);
        // The older Mirast firmware is found out through its text protocol first.
        activate(textFirmware ? 20000 : 200);
        ASSERT_TRUE(kasaEnabled());
    }

    // "&KASA", the log-in with the code, "&RESTORAN"; the work runs on the screen once its
    // opening is answered, and the screen is closed after it.
    void onRestaurant(const QString& code, const std::function<void(TfrmRestoran&)>& work)
    {
        service.expect(QStringLiteral("TForm3"), [this, code](ModalModel&) {
            program->Form3.edtSifra.setText(code);
            program->Form3.BitBtn1.click();
        });
        service.expect(QStringLiteral("TGlavna"), [this](ModalModel& m) {
            // The Mirast device's sign-on as the menu shows.
            clock.advance(2000);
            program->Glavna.BtnRestoran.click();
            EXPECT_EQ(program->frmPocetna.state.RezimRestoran, 0) << "the screen was closed";
            m.close();
        });
        service.expect(QStringLiteral("TfrmRestoran"), [this, work](ModalModel& m) {
            EXPECT_EQ(program->frmPocetna.state.RezimRestoran, 1);
            clock.advance(500);
            work(program->frmRestoran);
            static_cast<TfrmRestoran&>(m).close();
        });
        program->frmPocetna.BtnKasomir.click();
    }

    void press(TfrmRestoran& f, const QString& typed, RestoranKey key)
    {
        f.edtUnosRest.setText(typed);
        f.keyDown(key);
        f.keyUp(key);
        clock.advance(500);
    }

    QStringList rows(const QString& sql) const { return stored::rows(int(DatabaseKind::Mdb), dir.path(), sql); }
};

} // namespace

// The card waits for the terminal; its approval's card data go with the table's bill.
TEST_F(RestoranProgramTest, ACardApprovedByTheTerminalIsPartOfTheTableBill)
{
    startModel(1, 2);
    onRestaurant(QStringLiteral("2"), [this](TfrmRestoran& f) {
        EXPECT_EQ(f.lblUkupno.caption(), QStringLiteral("400,00"));
        EXPECT_TRUE(f.BtnFioka.visible());
        EXPECT_FALSE(f.BtnSlobodanTekst.visible());
        const auto sent = ports->writes().size();
        press(f, QStringLiteral("300"), RestoranKey::F4);
        EXPECT_EQ(f.edtStatusRest.text(), QStringLiteral("PROVUCITE KARTICU I SACEKAJTE. UKOLIKO NE ZELITE DA SACEKATE "
                                                         "ODGOVOR TERMINALA PRITISNITE TASTER DEL"));
        ports->cardTerminal.startPayment();
        clock.advance(2500);
        EXPECT_EQ(f.edtTipKart.text() + u'|' + f.edtBrojKart.text(), QStringLiteral("VISA|4111111111111111"));
        EXPECT_EQ(ports->writes().size(), sent) << "nothing goes to the device before ZBIR";
        service.expectMessage();
        press(f, {}, RestoranKey::Enter);
        clock.advance(2000);
        EXPECT_TRUE(f.edtUnosRest.enabled());
    });
    EXPECT_EQ(ports->cardTerminal.amounts, QList<qint64>{30000});
    EXPECT_EQ(rows(QStringLiteral("SELECT STATUS, BRSTOLA, SIFOPER, KARTICA, GOTOVINA FROM RACUNI")),
              QStringList{"1|3|2|300|100"});
    EXPECT_EQ(rows(QStringLiteral("SELECT NACIN, IZNOS, TIPKART, BROJKART FROM RATE ORDER BY RBR")),
              (QStringList{"2|300|VISA|4111111111111111", "0|100||"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM STOST")), QStringList{"0"});
}

// DEL stops the wait and "U redu" keeps the card amount: the card goes with the bill without
// card data, and the terminal's late approval changes nothing.
TEST_F(RestoranProgramTest, ACardKeptAfterTheWaitWasStoppedGoesWithoutCardData)
{
    startModel(5, 2);
    onRestaurant(QStringLiteral("2"), [this](TfrmRestoran& f) {
        press(f, {}, RestoranKey::F4);
        EXPECT_EQ(f.panel.edtKartica.text(), QStringLiteral("400,00"));
        ports->cardTerminal.startPayment();
        clock.advance(100);
        service.expect(QStringLiteral("TDialogMain"), [](ModalModel& m) {
            auto& box = static_cast<TDialogMain&>(m);
            EXPECT_EQ(box.Naslov.caption(), QStringLiteral("PREKID"));
            box.Button1.click();
        });
        press(f, {}, RestoranKey::Delete);
        clock.advance(2500);
        EXPECT_EQ(f.edtTipKart.text(), QString());
        service.expectMessage();
        press(f, {}, RestoranKey::Enter);
        clock.advance(2000);
    });
    EXPECT_EQ(rows(QStringLiteral("SELECT NACIN, IZNOS, TIPKART, BROJKART, BRTRANS FROM RATE ORDER BY RBR")),
              QStringList{"2|400|||"});
    EXPECT_EQ(rows(QStringLiteral("SELECT STATUS, KARTICA, GOTOVINA FROM RACUNI")), QStringList{"1|400|0"});
}

// The Mirast device whose older firmware programs in the text protocol stays code 2 through
// start-up and the main menu, and bills the table in its binary protocol.
TEST_F(RestoranProgramTest, TheMirastTextFirmwareBillsATable)
{
    ASSERT_NO_FATAL_FAILURE(startModel(2, 0, true));
    // The device's article table and the local mirror hold the table's two articles.
    ASSERT_EQ(program->setArtikli.replaceAll({{"1", 1, {}, "HLEB", 50.0, 0}, {"4", 4, {}, "KAFA ESPRESO", 150.0, 0}}),
              QString());
    device->state().articles[1] = {QByteArrayLiteral("HLEB"), 5000, 0, QByteArray(7, char(0xFF))};
    device->state().articles[4] = {QByteArrayLiteral("KAFA ESPRESO"), 15000, 0, QByteArray(7, char(0xFF))};
    onRestaurant(QStringLiteral("2"), [this](TfrmRestoran& f) {
        EXPECT_EQ(program->link.ModelKase, 2);
        press(f, QStringLiteral("100"), RestoranKey::F3);
        press(f, {}, RestoranKey::Enter);
        clock.advance(2000);
        EXPECT_TRUE(f.edtUnosRest.enabled());
    });
    EXPECT_EQ(rows(QStringLiteral("SELECT STATUS, BRSTOLA, CEK, GOTOVINA FROM RACUNI")), QStringList{"1|3|100|300"});
    EXPECT_EQ(rows(QStringLiteral("SELECT TRIM(sifra), prodato FROM prodato ORDER BY rbr")), (QStringList{"1|2", "4|2"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT NACIN, IZNOS FROM RATE ORDER BY RBR")), (QStringList{"1|100", "0|300"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT SIFKONOB FROM STOLOVI WHERE BRSTOLA=3")), QStringList{"-1"});
}

// A table taken with F8, its order entered in the order window that INS opens, and billed:
// the road of a table in the program from a free table to a free table.
TEST_F(RestoranProgramTest, ATableTakenOrderedAndBilled)
{
    startModel(1);
    onRestaurant(QStringLiteral("2"), [this](TfrmRestoran& f) {
        press(f, QStringLiteral("6"), RestoranKey::F8);
        ASSERT_EQ(program->front.sales.BrojStola, 6);
        service.expect(QStringLiteral("TfrmNarudzbina"), [this](ModalModel& m) {
            TfrmNarudzbina& n = program->frmNarudzbina;
            EXPECT_EQ(n.LblNar.caption(), QStringLiteral("NARUDZBINE NA STOLU BROJ 6"));
            for (const char* sifra : {"1", "4"}) {
                n.edtUnosRest.setText(QLatin1String(sifra));
                n.keyDown(NarudzbinaKey::Enter);
                n.keyUp(NarudzbinaKey::Enter);
            }
            m.close();
        });
        press(f, {}, RestoranKey::Insert);
        EXPECT_EQ(f.lblUkupno.caption(), QStringLiteral("200,00"));
        service.expectMessage();
        press(f, {}, RestoranKey::Enter);
        clock.advance(2000);
    });
    EXPECT_EQ(rows(QStringLiteral("SELECT STATUS, BRSTOLA, GOTOVINA FROM RACUNI")), QStringList{"1|6|200"});
    EXPECT_EQ(rows(QStringLiteral("SELECT SIFKONOB FROM STOLOVI WHERE BRSTOLA=6")), QStringList{"-1"});
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM STOST WHERE BRSTOLA=6")), QStringList{"0"});
}

// An operator who holds no table sees none; ESC switches to waiter 2, whose table is shown.
TEST_F(RestoranProgramTest, TheWaiterSwitchShowsTheNewWaitersTables)
{
    startModel(2);
    onRestaurant(QStringLiteral("1"), [this](TfrmRestoran& f) {
        EXPECT_EQ(program->front.sales.BrojStola, 0);
        EXPECT_EQ(f.lblUkupno.caption(), QStringLiteral("0,00"));
        EXPECT_FALSE(f.BtnFioka.visible());
        service.expect(QStringLiteral("TForm4"), [this](ModalModel&) {
            EXPECT_EQ(program->Form4.Caption.caption(), QStringLiteral("Konobari"));
            program->Form4.edtSifra.setText(QStringLiteral("2"));
            program->Form4.BitBtn1.click();
        });
        press(f, {}, RestoranKey::Escape);
        EXPECT_EQ(program->front.TekuciKonobar.RBR, 2);
        EXPECT_EQ(program->front.sales.BrojStola, 3);
        EXPECT_EQ(f.lblUkupno.caption(), QStringLiteral("400,00"));
        EXPECT_EQ(program->data.stolovi.recordCount(), 1);
        EXPECT_EQ(program->data.stost.recordCount(), 2);
        // F9: the bills list, newest first.
        service.expect(QStringLiteral("TfrmRacuni"), [](ModalModel& m) { m.close(); });
        press(f, {}, RestoranKey::F9);
        EXPECT_EQ(program->data.racuni.sort(), QStringLiteral("GODINA DESC, BROJ DESC"));
    });
    EXPECT_FALSE(program->data.stolovi.filtered());
}

// The order, merge and partial-bill windows the program made reached from the screen: an order
// window shown and closed, a merge refused, and one line of the table billed on its own.
TEST_F(RestoranProgramTest, TheScreensWindowsForATableAreThePrograms)
{
    startModel(1);
    onRestaurant(QStringLiteral("2"), [this](TfrmRestoran& f) {
        service.expect(QStringLiteral("TfrmNarudzbina"), [this](ModalModel& m) {
            EXPECT_EQ(program->frmNarudzbina.LblNar.caption(), QStringLiteral("NARUDZBINE NA STOLU BROJ 3"));
            EXPECT_EQ(program->frmNarudzbina.ListTure.items(), (QStringList{"1", "2"}));
            m.close();
        });
        press(f, {}, RestoranKey::Insert);
        service.expect(QStringLiteral("TfrmSpajanje"), [this](ModalModel& m) {
            program->frmSpajanje.edtSto1.setText(QStringLiteral("3"));
            program->frmSpajanje.edtSto2.setText(QStringLiteral("3"));
            service.expect(QStringLiteral("TDialogMain"), ScriptedDialogService::press(&TDialogMain::Button1));
            program->frmSpajanje.BtnSpoji.click();
            m.close();
        });
        f.BtnSpajanje.click();
        f.rba.click();
        service.expect(QStringLiteral("TFrmRastaviArt"), [this](ModalModel&) {
            TFrmRastaviArt& a = program->FrmRastaviArt;
            EXPECT_EQ(program->frmPocetna.state.RastavljanjePoArtiklima, 1);
            a.BtnNapred.click();
            EXPECT_EQ(a.lblUkupno.caption(), QStringLiteral("100,00"));
            service.expectMessage();
            a.keyDown(RastavljanjeKey::Enter);
            clock.advance(2000);
            EXPECT_TRUE(a.edtUnosRest.enabled());
            a.close();
        });
        f.BtnRastavljanje.click();
        EXPECT_EQ(program->frmPocetna.state.RastavljanjePoArtiklima, 0);
        EXPECT_EQ(f.lblUkupno.caption(), QStringLiteral("300,00"));
    });
    EXPECT_EQ(rows(QStringLiteral("SELECT STATUS, BRSTOLA, GOTOVINA FROM RACUNI")), QStringList{"1|3|100"});
    EXPECT_EQ(rows(QStringLiteral("SELECT RBR, SIFRA FROM STOST")), QStringList{"2|4"});
}

} // namespace kasomir::test

namespace kasomir::test {
namespace {

// Model 4, whichever way its sign-on behaves (opening the receipt, or only signing the operator
// on): a retail bill, then the restaurant, then a table bill. Each bill is one receipt; no
// empty receipt is ended, no warning comes, and the table bill is booked with its number.
class RetailThenRestaurant : public RestoranProgramTest, public testing::WithParamInterface<bool> {};

TEST_P(RetailThenRestaurant, EachBillIsOneReceiptAndNothingIsLeftOpenBetweenTheScreens)
{
    SimOptions options;
    options.receiptOnFirstLine = !GetParam();
    writeSettings(settingsFor(4));
    start(4, options);
    activate();
    ASSERT_TRUE(kasaEnabled());
    const quint32 before = device->state().lastReceiptNumber;

    service.expect(QStringLiteral("TForm3"), [this](ModalModel&) {
        program->Form3.edtSifra.setText(QStringLiteral("2"));
        program->Form3.BitBtn1.click();
    });
    service.expect(QStringLiteral("TGlavna"), [this](ModalModel& m) {
        program->Glavna.Kasa.click();
        program->Glavna.BtnRestoran.click();
        m.close();
    });
    service.expect(QStringLiteral("TForm2"), [this](ModalModel& m) {
        TForm2& f = program->Form2;
        clock.advance(1500);
        ASSERT_TRUE(f.edtUnos.enabled());
        f.edtUnos.setText(QStringLiteral("1"));
        for (int enter = 0; enter < 2; ++enter) {
            f.keyDown(RetailKey::Enter);
            f.keyUp(RetailKey::Enter);
            clock.advance(2000);
        }
        m.close();
    });
    service.expectMessage();
    service.expect(QStringLiteral("TfrmRestoran"), [this](ModalModel& m) {
        clock.advance(1500);
        TfrmRestoran& f = program->frmRestoran;
        ASSERT_TRUE(f.edtUnosRest.enabled());
        press(f, {}, RestoranKey::Enter);
        clock.advance(3000);
        static_cast<TfrmRestoran&>(m).close();
    });
    service.expectMessage();
    program->frmPocetna.BtnKasomir.click();
    service.verify();

    QStringList sent;
    for (const QByteArray& w : ports->writes())
        sent << device->describe(w);
    EXPECT_EQ(sent.count(QStringLiteral("end of receipt")), 2) << sent.join(", ").toStdString();
    EXPECT_EQ(sent.count(QStringLiteral("void receipt")), 0);
    EXPECT_EQ(device->state().lastReceiptNumber, before + 2);
    EXPECT_EQ(rows(QStringLiteral("SELECT BROJ, STATUS, BRFISIS, BRSTOLA, GOTOVINA FROM RACUNI ORDER BY BROJ")),
              (QStringList{QStringLiteral("1|1|%1|0|50").arg(before + 1), QStringLiteral("2|1|%1|3|400").arg(before + 2)}));
    EXPECT_EQ(rows(QStringLiteral("SELECT BRRAC, SIFRA, PRODATO FROM PRODATO ORDER BY BRRAC, RBR")),
              (QStringList{"1|1|1", "2|1|2", "2|4|2"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM STOST")), QStringList{"0"});
}

INSTANTIATE_TEST_SUITE_P(SignOn, RetailThenRestaurant, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "OpensTheReceipt" : "SignsTheOperatorOnOnly";
                         });

} // namespace
} // namespace kasomir::test
