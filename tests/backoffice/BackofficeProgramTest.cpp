// The back office through the program: the main menu's "&ARTIKLI" and "&SIFRARNICI" with
// their rights, the catalogue as the retail screen's F5 picker, and the code lists' device
// reads against the simulators, complete or given up half-way.

#include "tests/app/ProgramFixture.h"
#include "tests/support/StoredRows.h"

namespace kasomir::test {
namespace {

class BackofficeProgramTest : public ProgramTest {
protected:
    // Model 4 runs over TCP and the other models over the serial port; the settings and start()
    // get the same choice.
    void startModel(int model)
    {
        writeSettings(settingsFor(model, model == 4));
        start(model, {}, model == 4);
        activate();
        // A failed ASSERT leaves this helper only, and the calling test carries on after it.
        ASSERT_TRUE(kasaEnabled());
    }
    // "&KASA", the log-in with the code, then the main menu, where the test acts.
    void inMenu(const QString& code, std::function<void(TGlavna&)> act)
    {
        // Both handlers are queued before the click, because the click runs the log-in and the
        // menu nested inside it and returns once the menu has closed. The code is captured by
        // value, so the handler holds its own copy.
        service.expect(QStringLiteral("TForm3"), [this, code](ModalModel&) {
            program->Form3.edtSifra.setText(code);
            program->Form3.BitBtn1.click();
        });
        service.expect(QStringLiteral("TGlavna"), [act](ModalModel& m) {
            act(static_cast<TGlavna&>(m));
            m.close();
        });
        program->frmPocetna.BtnKasomir.click();
    }
    // Reads the stored tables with SQL and not through the program's data sets, which shows what
    // was really written. The columns of a row are joined with "|", as in "0|1234|ANA|1".
    QStringList rows(const QString& sql) const { return stored::rows(int(DatabaseKind::Mdb), dir.path(), sql); }
    QStringList operators() const
    {
        return rows(QStringLiteral("SELECT RBR, TRIM(SIFKONOB), NAZIV, ADMIN FROM KONOBARI ORDER BY RBR"));
    }
    QStringList rates() const { return rows(QStringLiteral("SELECT STOPA, IZNOS FROM PORSTOPE ORDER BY STOPA")); }
};

TEST_F(BackofficeProgramTest, MainMenuOpensTheCatalogueAndTheCodeListsForTheAdministratorAndF5Picks)
{
    startModel(1);
    // Operator 2 comes first and must find both back office buttons disabled; the administrator
    // then logs in with code "1" in the same program run.
    inMenu(QStringLiteral("2"), [](TGlavna& menu) {
        EXPECT_FALSE(menu.Artikli.enabled());
        EXPECT_FALSE(menu.BtnSifarnik.enabled());
    });

    KatalogArtikala& katalog = program->backoffice.frmArtMain;
    TfrmSifarnici& sifarnici = program->backoffice.frmSifarnici;
    inMenu(QStringLiteral("1"), [&](TGlavna& menu) {
        service.expect(QStringLiteral("TfrmArtMain"), [&](ModalModel&) {
            EXPECT_FALSE(katalog.DBGrid1.readOnly());
            EXPECT_TRUE(katalog.BtnPromenaCena.visible());
            EXPECT_EQ(program->data.artikli.sort(), QStringLiteral("NAZIV ASC"));
            // This text is left in the search box on purpose: the picker opened later with F5 must
            // start with the box empty.
            katalog.EditTrazi.setText(QStringLiteral("jog"));
            katalog.zatvori();
        });
        menu.Artikli.click();
        service.expect(QStringLiteral("TfrmSifarnici"), [&](ModalModel&) {
            EXPECT_FALSE(sifarnici.DBGridKonobari.readOnly());
            EXPECT_TRUE(sifarnici.BtnOperaterRead.visible());
            // Queued from inside the code lists' handler, because this window opens on top of that
            // one. The new code 77 is checked in the database at the end.
            service.expect(QStringLiteral("TForm4"), [this](ModalModel&) {
                EXPECT_EQ(program->Form4.Caption.caption(), QStringLiteral("Operateri"));
                program->Form4.edtSifra.setText(QStringLiteral("77"));
                program->Form4.BitBtn1.click();
            });
            sifarnici.BtnSetPass.click();
            sifarnici.zatvori();
        });
        menu.BtnSifarnik.click();

        // The retail screen: F5 opens the catalogue as a picker, Enter in a search box picks.
        service.expect(QStringLiteral("TForm2"), [&](ModalModel& m) {
            TForm2& f = program->Form2;
            clock.advance(500);
            service.expect(QStringLiteral("TfrmArtMain"), [&](ModalModel&) {
                // The same catalogue object serves both uses, so the picker has to switch the grid
                // to read-only and hide the price button that the administrator saw a moment ago.
                EXPECT_TRUE(katalog.DBGrid1.readOnly());
                EXPECT_FALSE(katalog.BtnPromenaCena.visible());
                EXPECT_TRUE(katalog.EditTrazi.text().isEmpty());
                katalog.EditTrazi.setText(QStringLiteral("jog"));
                katalog.izaberi();
            });
            f.keyDown(RetailKey::F5);
            f.keyUp(RetailKey::F5);
            // Key handling on the retail screen needs virtual time to pass; the picked article is
            // in the first row of the grid after it.
            clock.advance(500);
            EXPECT_EQ(f.sgArtikli.cell(TForm2::Artikal, 1), QStringLiteral("JOGURT"));
            service.expectMessage();
            f.keyDown(RetailKey::Enter);
            f.keyUp(RetailKey::Enter);
            clock.advance(500);
            m.close();
        });
        menu.Kasa.click();
    });

    // One sale of the picked article leaves a single row: code 3, quantity 1.
    EXPECT_EQ(rows(QStringLiteral("SELECT TRIM(sifra), prodato FROM prodato")), QStringList{"3|1"});
    EXPECT_EQ(rows(QStringLiteral("SELECT TRIM(SIFKONOB) FROM KONOBARI WHERE RBR=1")), QStringList{"77"});
}

TEST_F(BackofficeProgramTest, ScannedCodeGoesToTheBarcodeSearchBoxOrTheCurrentArticle)
{
    SetKonfiguracija s = settingsFor(1);
    s.BarKodPort = 3;
    writeSettings(s);
    start(1);
    activate();
    KatalogArtikala& katalog = program->backoffice.frmArtMain;
    inMenu(QStringLiteral("1"), [&](TGlavna& menu) {
        service.expect(QStringLiteral("TfrmArtMain"), [&](ModalModel&) {
            // The focus decides where a scan goes. With the search box focused the code lands
            // there and finds the article.
            katalog.setEdtTraziBarkodFocused(true);
            ports->barcodeScanner.scan("8601234567899", "\r");
            clock.advance(100);
            EXPECT_EQ(katalog.edtTraziBarkod.text(), QStringLiteral("8601234567899"));
            EXPECT_EQ(program->data.artikli.field("naziv").asString(), QStringLiteral("MLEKO 1L"));
            // Without the focus the same kind of scan fills in the barcode of the current article,
            // so the box is emptied and article 3 made current first.
            katalog.setEdtTraziBarkodFocused(false);
            katalog.edtTraziBarkod.clear();
            ASSERT_TRUE(program->data.artikli.locate(QStringLiteral("sifra"), QStringLiteral("3")));
            ports->barcodeScanner.scan("8600000000003", "\r");
            clock.advance(100);
            katalog.zatvori();
        });
        menu.Artikli.click();
    });
    EXPECT_EQ(rows(QStringLiteral("SELECT TRIM(barkod) FROM artikli WHERE sifra='3'")), QStringList{"8600000000003"})
        << "the article being edited is posted when the catalogue closes";
}

struct ReadCase {
    int model;
    QStringList operators;  // RBR|SIFKONOB|NAZIV|ADMIN as the read stores them
};

class DeviceReadTest : public BackofficeProgramTest, public testing::WithParamInterface<ReadCase> {};

TEST_P(DeviceReadTest, OperatorsAndRatesOfTheDeviceReplaceTheTablesAndAGivenUpReadChangesNothing)
{
    const ReadCase& c = GetParam();
    startModel(c.model);
    DeviceState& state = device->state();
    state.operators.clear();
    // Model 4 counts its operators from 1 and the others from 0, so the second operator, four
    // places further on, is number 5 or 4.
    const int first = c.model == 4 ? 1 : 0;
    state.operators[first] = {QByteArray("ANA"), 1234};
    state.operators[first + 4] = {QByteArray("PERA"), 77};
    state.taxRates = {2000, 1000, 800, 0, 0, 0, 0, 0, 0};
    TfrmSifarnici& sifarnici = program->backoffice.frmSifarnici;

    sifarnici.BtnOperaterRead.click();
    // 6500 virtual milliseconds for the whole operator list; the button being enabled again shows
    // that the read has ended.
    clock.advance(65 * 100);
    EXPECT_TRUE(sifarnici.BtnOperaterRead.enabled());
    EXPECT_EQ(operators(), c.operators);
    sifarnici.BtnPorezRead.click();
    clock.advance(10 * 100);
    EXPECT_TRUE(sifarnici.BtnPorezRead.enabled());
    // The device holds rates in hundredths, so 2000 is stored as 20 and 800 as 8. The zero rates
    // are stored as well, which gives nine rows.
    const QStringList ratesRead{"0|20", "1|10", "2|8", "3|0", "4|0", "5|0", "6|0", "7|0", "8|0"};
    EXPECT_EQ(rates(), ratesRead);

    // Given up half-way: the device falls silent after a few answers. The link gives up with its
    // message, except the printer's after an answer (it counts any byte as one): there the window
    // ends the read.
    state.operators[first + 1] = {QByteArray("MIKA"), 5};
    // Both changes are bait: a broken-off read that stored what it had would show MIKA among the
    // operators or 18 in place of 20.
    state.taxRates[0] = 1800;
    for (Button* button : {&sifarnici.BtnOperaterRead, &sifarnici.BtnPorezRead}) {
        SCOPED_TRACE(button == &sifarnici.BtnPorezRead ? "rates" : "operators");
        button->click();
        EXPECT_FALSE(button->enabled());
        // Lets a few answers through first, so that the silence falls in the middle of the read
        // and not at its start.
        clock.advance(70);
        device->faults().silentRequests = 4;
        // No dialog is queued for the operator read of model 4; its rate read gets one like the
        // other models.
        if (c.model != 4 || button == &sifarnici.BtnPorezRead)
            service.expect(QStringLiteral("TDialog"), ScriptedDialogService::press(&TDialog::Button1));
        // Covers the four silent requests at one reply timeout each, with 1100 ms to spare for the
        // read to be wound up.
        clock.advance(4 * TForm1::ReplyTimeoutMs + 1100);
        EXPECT_TRUE(button->enabled());
        EXPECT_EQ(operators(), c.operators);
        EXPECT_EQ(rates(), ratesRead);
    }
}

// Model 4 stores the operator's number as the code, giving "1|1" and "5|5", while the other two
// store the device's codes 1234 and 77. ADMIN is 1 for the first operator and 0 for the second.
INSTANTIATE_TEST_SUITE_P(Models, DeviceReadTest,
                         testing::Values(ReadCase{1, {"0|1234|ANA|1", "4|77|PERA|0"}},
                                         ReadCase{4, {"1|1|ANA|1", "5|5|PERA|0"}},
                                         ReadCase{5, {"0|1234|ANA|1", "4|77|PERA|0"}}),
                         [](const testing::TestParamInfo<ReadCase>& info) {
                             // Gives Model1, Model4 and Model5; a second row for the same model
                             // would produce a duplicate test name.
                             return "Model" + std::to_string(info.param.model);
                         });

} // namespace
} // namespace kasomir::test
