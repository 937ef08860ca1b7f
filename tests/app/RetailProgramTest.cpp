// The retail bill through the program as the user reaches it: the log-in, the main menu's
// "&KASOMIR", the retail screen on the simulator, and what the database holds afterwards.

#include "tests/support/StoredRows.h"
#include "app/CustomerDisplay.h"
#include "data/Database.h"
#include "data/Statement.h"
#include "tests/app/ProgramFixture.h"

namespace kasomir::test {
namespace {

class RetailProgramTest : public ProgramTest {
protected:
    void startModel(int model, bool tcp = false)
    {
        writeSettings(settingsFor(model, tcp));
        start(model, {}, tcp);
        activate();
        ASSERT_TRUE(kasaEnabled());
    }

    // The log-in with the code and "&KASOMIR" in the main menu, after "&KASA".
    void expectLogIn(const QString& code)
    {
        service.expect(QStringLiteral("TForm3"), [this, code](ModalModel&) {
            program->Form3.edtSifra.setText(code);
            program->Form3.BitBtn1.click();
        });
        service.expect(QStringLiteral("TGlavna"), [this](ModalModel& m) {
            program->Glavna.Kasa.click();
            m.close();
        });
    }

    void press(RetailKey key)
    {
        program->Form2.keyDown(key);
        program->Form2.keyUp(key);
        clock.advance(500);
    }

    // The log-in, "&KASOMIR", one line of HLEB paid in cash on the fiscal printer; the frames
    // written meanwhile.
    QList<QByteArray> sellBreadOnThePrinter()
    {
        const auto sentBefore = ports->writes().size();
        expectLogIn(QStringLiteral("2"));
        service.expect(QStringLiteral("TForm2"), [this](ModalModel& m) {
            TForm2& f = program->Form2;
            // The status answer finds no open bill, signs the operator on and opens the receipt.
            clock.advance(1500);
            ASSERT_TRUE(f.edtUnos.enabled());
            f.edtUnos.setText(QStringLiteral("1"));
            press(RetailKey::Enter);
            clock.advance(1000);
            EXPECT_EQ(f.sgArtikli.cell(TForm2::Artikal, 1), QStringLiteral("HLEB"));
            ASSERT_TRUE(f.edtUnos.enabled());
            press(RetailKey::Enter);
            clock.advance(2000);
            m.close();
        });
        service.expectMessage();
        program->frmPocetna.BtnKasomir.click();
        return ports->writes().mid(sentBefore);
    }

    static QList<int> commands(const QList<QByteArray>& frames)
    {
        QList<int> out;
        for (const QByteArray& frame : frames)
            out << (frame.size() > 9 ? quint8(frame.at(7)) : -1);
        return out;
    }

    QStringList rows(const QString& sql) const { return stored::rows(int(DatabaseKind::Mdb), dir.path(), sql); }
};

TEST_F(RetailProgramTest, LoggedInOperatorSellsAndPaysABillThatEndsInTheDatabase)
{
    startModel(1);
    device->state().lastReceiptNumber = 299;

    expectLogIn(QStringLiteral("2"));
    bool fiokaVisible = false;
    QString statusAtOpening = QStringLiteral("not shown");
    service.expect(QStringLiteral("TForm2"), [&](ModalModel& m) {
        TForm2& f = program->Form2;
        statusAtOpening = f.edtStatus.text();
        fiokaVisible = f.BtnFioka.visible();
        clock.advance(500); // the opening is acknowledged
        ASSERT_TRUE(f.edtUnos.enabled());
        // HLEB is not in the mirror yet: it is written to the device, then sold.
        f.edtUnos.setText(QStringLiteral("1"));
        press(RetailKey::Enter);
        EXPECT_EQ(f.sgArtikli.cell(TForm2::Artikal, 1), QStringLiteral("HLEB"));
        ASSERT_TRUE(f.edtUnos.enabled());
        // Enter on an empty entry pays the rest in cash; the device closes the receipt.
        press(RetailKey::Enter);
        m.close();
    });
    service.expectMessage();
    program->Form2.edtStatus.setText(QStringLiteral("from an earlier bill"));
    program->frmPocetna.BtnKasomir.click();

    EXPECT_EQ(statusAtOpening, QString());
    EXPECT_TRUE(fiokaVisible);
    EXPECT_EQ(service.last().text, QStringLiteral("pritisni ENTER za nastavak"));
    EXPECT_EQ(device->state().lastReceiptNumber, 300u);
    // The operator of the log-in heads the bill.
    EXPECT_EQ(rows(QStringLiteral("SELECT BROJ, STATUS, BRFISIS, SIFOPER, GOTOVINA FROM RACUNI WHERE GODINA=2025")),
              QStringList{"1|1|300|2|50"});
    EXPECT_EQ(rows(QStringLiteral("SELECT TRIM(sifra), prodato, iznos, storno FROM prodato WHERE brrac=1 AND godina=2025")),
              QStringList{"1|1|50|0"});
    EXPECT_EQ(rows(QStringLiteral("SELECT NACIN, IZNOS FROM RATE WHERE BROJ=1 AND GODINA=2025")), QStringList{"0|50"});
    EXPECT_EQ(program->front.sales.BrojRacuna, 2);
    EXPECT_EQ(program->setArtikli.count(), 2);
}

TEST_F(RetailProgramTest, FiscalPrinterOnTcpSignsOnSellsAndClosesTheReceiptWithItsFiscalNumber)
{
    startModel(4, true);
    ASSERT_TRUE(ports->tcpConnected());
    const quint32 before = device->state().lastReceiptNumber;
    const QList<QByteArray> frames = sellBreadOnThePrinter();

    // The status request, the operator's sign-on, the line, the end of the receipt and the
    // sign-on for the next bill.
    ASSERT_EQ(commands(frames), (QList<int>{0x0D, 0x01, 0x03, 0x0B, 0x01}));
    EXPECT_EQ(frames[1].at(9), 2);
    EXPECT_EQ(service.last().text, QStringLiteral("pritisni ENTER za nastavak"));
    ASSERT_EQ(device->state().lastReceiptNumber, before + 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT BROJ, STATUS, BRFISIS, SIFOPER, GOTOVINA FROM RACUNI WHERE GODINA=2025")),
              QStringList{QStringLiteral("1|1|%1|2|50").arg(before + 1)});
    EXPECT_EQ(rows(QStringLiteral("SELECT NACIN, IZNOS FROM RATE WHERE BROJ=1 AND GODINA=2025")), QStringList{"0|50"});
    EXPECT_EQ(program->front.sales.BrojRacuna, 2);
    // The article the printer created for the line joins the local mirror.
    EXPECT_EQ(program->setArtikli.count(), 2);
}

TEST_F(RetailProgramTest, FiscalPrinterShowsTheCustomerDisplayLinesAfterTheBillThenSignsOn)
{
    SetKonfiguracija s = settingsFor(4, true);
    s.PrviRed = 1;
    s.PrviRedTekst = QStringLiteral("HVALA NA POSETI");
    s.DrugiRed = 2;
    writeSettings(s);
    start(4, {}, true);
    activate();
    ASSERT_TRUE(kasaEnabled());
    const QList<QByteArray> frames = sellBreadOnThePrinter();

    ASSERT_EQ(commands(frames), (QList<int>{0x0D, 0x01, 0x03, 0x0B, 0x1D, 0x1D, 0x01}));
    // The date and time first (the display's own content), then the first line's text.
    EXPECT_EQ(frames[4].mid(8, 2), QByteArray::fromHex("0102"));
    EXPECT_EQ(frames[5].mid(8, 22), QByteArray("\x15\x00HVALA NA POSETI\0\0\0\0\0", 22));
    EXPECT_EQ(program->link.displayJob, 0);
    EXPECT_EQ(program->link.auxCommandPending, 0);
    EXPECT_TRUE(program->Form2.edtUnos.enabled());
}

TEST(CustomerDisplayTest, QueueFollowsTheTwoLineChoices)
{
    const struct {
        qint32 prvi;
        qint32 drugi;
        QList<int> rows;
    } cases[] = {
        {0, 0, {}}, {0, 1, {2}}, {0, 2, {3}}, {1, 0, {1}}, {1, 1, {1, 2}}, {1, 2, {3, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.prvi << "/" << c.drugi);
        SetKonfiguracija s;
        s.PrviRed = c.prvi;
        s.DrugiRed = c.drugi;
        s.PrviRedTekst = QStringLiteral("PRVI");
        s.DrugiRedTekst = QStringLiteral("DRUGI");
        QList<int> rows;
        for (const display& d : displayQueue(s)) {
            rows << d.row;
            EXPECT_EQ(d.text, d.row == 1 ? "PRVI" : d.row == 2 ? "DRUGI" : "");
        }
        EXPECT_EQ(rows, c.rows);
    }
}

TEST_F(RetailProgramTest, TablesThatCannotBeOpenedKeepTheRetailScreenShut)
{
    startModel(1);
    {
        Database db;
        db.open(int(DatabaseKind::Mdb), dir.path());
        db.execute(QStringLiteral("DROP TABLE RATE"));
    }
    const auto sent = ports->writes().size();
    const int beeps = service.beeps();

    expectLogIn(QStringLiteral("1"));
    service.expect(QStringLiteral("TDialogMain"), ok());
    program->frmPocetna.BtnKasomir.click();

    EXPECT_EQ(service.last().title, QStringLiteral("GRESKA"));
    EXPECT_EQ(service.last().text, QStringLiteral("Problem u otvaranju baze.Proverite konfiguraciju putanje"));
    EXPECT_EQ(service.beeps(), beeps + 1);
    EXPECT_FALSE(program->Form2.showing());
    EXPECT_EQ(ports->writes().size(), sent);
}

TEST_F(RetailProgramTest, ScreenButtonsFollowTheModelAfterTheDatabaseConnects)
{
    for (const int model : {2, 5}) {
        SCOPED_TRACE(model);
        writeSettings(settingsFor(model));
        start(model);
        activate();
        EXPECT_EQ(program->Form2.BtnFioka.visible(), model == 5);
        EXPECT_FALSE(program->Form2.BtnStornoRacun.visible());
    }
}

} // namespace
} // namespace kasomir::test
