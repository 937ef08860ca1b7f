/*
 * Runs the two code dialogs against a real database of each kind, with the main menu and the
 * restaurant screen replaced by recorders. form3 logs an operator in and writes the result to the
 * menu, the front-office state and the current bill. form4 either switches the waiter and shows
 * his table or, while the code lists are showing, edits the code of the current operator record.
 * Both work on the same data and front objects, so a log-in through form3 sets the state that a
 * later step in form4 must keep.
 */
#include "data/TfrmArtMain.h"
#include "dialogs/Dialogs.h"
#include "frontoffice/TForm3.h"
#include "frontoffice/TForm4.h"
#include "tests/support/ScriptedDialogService.h"
#include "tools/InitDb.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kasomir::test {
namespace {

// The rights start at -1, so "not administrator" (0) differs from never having been set.
struct FakeMenu : GlavniMeni {
    int shown = 0;
    int prava = -1;
    void dodeliPrava(bool administrator) override { prava = administrator ? 1 : 0; }
    void prikazi() override { ++shown; }
};

// Table and total start at -1 because 0 is a real result, the one for a waiter with no table.
// close() only counts and leaves showing as the test set it.
struct FakeRestaurant : RestoranEkran {
    bool showing = false;
    int closes = 0;
    qint32 brojStola = -1;
    double ukupno = -1;
    bool isShowing() const override { return showing; }
    void close() override { ++closes; }
    void prikaziSto(qint32 broj, double iznos) override
    {
        brojStola = broj;
        ukupno = iznos;
    }
};

// The log-in dialogs on the demo database of either kind: operators 1 "Administrator"
// (code "1", administrator) and 2 "Konobar" (code "2"), plus 7 "Mala" with code "Ab3".
class LoginTest : public ::testing::TestWithParam<DatabaseKind> {
protected:
    // The database has to exist in the folder before it is opened. The added code mixes upper and
    // lower case for the case-sensitivity checks, and first() moves the cursor off the new record.
    LoginTest()
    {
        createDatabase(GetParam(), dir.path(), true);
        data.OtvoriBazu(int(GetParam()), dir.path());
        data.konobari.insert();
        data.konobari.field(QStringLiteral("RBR")).setValue(7);
        data.konobari.field(QStringLiteral("SIFKONOB")).setValue(QStringLiteral("Ab3"));
        data.konobari.field(QStringLiteral("NAZIV")).setValue(QStringLiteral("Mala"));
        data.konobari.field(QStringLiteral("ADMIN")).setValue(false);
        data.konobari.post();
        data.konobari.first();
    }

    // Replaces whatever SQL data.Query held. The change goes past the open tables, so a test that
    // needs konobari to see it must requery.
    void exec(const QString& sql)
    {
        data.Query.setSql(sql);
        data.Query.execSql();
    }

    // Types the code and presses OK.
    void login(const QString& sifra)
    {
        // Run before each attempt, as showing the dialog would do; the code is typed after it.
        form3.onShow();
        form3.edtSifra.setText(sifra);
        form3.BitBtn1.click();
    }

    // The order of the members matters: each is built from those above it, and destruction runs
    // backwards, so the forms and data are gone before the folder is removed.
    QTemporaryDir dir;
    ScriptedDialogService service;
    Dialogs dialogs{service, [] { return 1; }};
    TfrmArtMain data{dialogs};
    SetKonfiguracija settings;
    StartWindowState start;
    FrontofficeState front;
    racun tekuca;
    FakeMenu menu;
    FakeRestaurant restaurant;
    bool codeListsShowing = false;
    TForm3 form3{data, dialogs, settings, start, front, tekuca, menu};
    // The lambda reads the flag at the time of the call, so a test can change it after form4 is
    // built.
    TForm4 form4{data, dialogs, front, restaurant, [this] { return codeListsShowing; }};
};

TEST_P(LoginTest, KnownCodesSetTheOperatorAndTheRights)
{
    const struct {
        const char* sifra;
        int prava;
        qint32 rbr;
    } cases[] = {{"1", 1, 1}, {"2", 0, 2}, {"Ab3", 0, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sifra);
        login(QString::fromLatin1(c.sifra));
        EXPECT_EQ(menu.prava, c.prava);
        EXPECT_EQ(front.sales.BrojOperatera, c.rbr);
        EXPECT_EQ(front.TekuciKonobar.RBR, c.rbr);
        EXPECT_EQ(tekuca.operater, c.rbr);
    }
    // The menu is shown once for each accepted code.
    EXPECT_EQ(menu.shown, 3);
}

TEST_P(LoginTest, EmptyWrongAndWrongCaseCodesAreRefusedAndChangeNothing)
{
    // A valid log-in first gives the refusals a state to leave alone: operator 2 and one showing
    // of the menu.
    login(QStringLiteral("2"));
    const struct {
        const char* sifra;
        const char* tekst;
    } cases[] = {{"", "Morate uneti sifru!"}, {"9", "Uneli ste pogresnu sifru!"}, {"ab3", "Uneli ste pogresnu sifru!"},
                 {"1 ", "Uneli ste pogresnu sifru!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sifra);
        // Queued before the log-in, because the box is raised and answered inside the click on OK.
        service.expect(QStringLiteral("TDialogMain"), ScriptedDialogService::press(&TDialogMain::Button1));
        login(QString::fromLatin1(c.sifra));
        EXPECT_EQ(service.last().title, QStringLiteral("Greska"));
        EXPECT_EQ(service.last().text, QString::fromLatin1(c.tekst));
        // The refused code stays in the field.
        EXPECT_EQ(form3.edtSifra.text(), QString::fromLatin1(c.sifra));
    }
    EXPECT_EQ(menu.shown, 1);
    EXPECT_EQ(front.sales.BrojOperatera, 2);
}

TEST_P(LoginTest, MasterCodeGrantsEverythingAlsoWithoutOperators)
{
    settings.ServisnaSifra = QStringLiteral("S3rv1s!");
    exec(QStringLiteral("delete from KONOBARI"));
    // The rows were deleted by a separate query; without this the open table could still offer the
    // old operators.
    data.konobari.requery();
    // Any number but 0, so that the 0 expected below shows the log-in wrote it.
    tekuca.operater = 9;

    login(QStringLiteral("S3rv1s!"));

    EXPECT_EQ(menu.prava, 1);
    EXPECT_EQ(menu.shown, 1);
    // The master code belongs to no operator record, so the operator number is 0.
    EXPECT_EQ(front.sales.BrojOperatera, 0);
    EXPECT_EQ(tekuca.operater, 0);
}

TEST_P(LoginTest, CaptionFollowsTheSalesModeAndOtkazLeavesTheRestaurantMode)
{
    start.RezimRestoran = 1;
    form3.onShow();
    EXPECT_EQ(form3.Caption.caption(), QStringLiteral("Konobari"));
    EXPECT_EQ(form3.Label1.caption(), QStringLiteral("Unesite lozinku konobara"));

    form3.BitBtn2.click();
    EXPECT_EQ(start.RezimRestoran, 0);
    // The captions are set when the dialog is shown, so the changed mode appears only after
    // another onShow().
    form3.onShow();
    EXPECT_EQ(form3.Caption.caption(), QStringLiteral("Operateri"));
    EXPECT_EQ(form3.Label1.caption(), QStringLiteral("Unesite lozinku operatera"));
    EXPECT_EQ(menu.shown, 0);
}

TEST_P(LoginTest, WaiterSwitchShowsTheWaitersFirstTableAndKeepsTheOperator)
{
    // Operator 1 logs in first: the switch must change the current waiter to 2 but leave the
    // operator of the sales and of the bill at 1.
    login(QStringLiteral("1"));
    // Two tables for waiter 2, of which the first, 4, must be shown.
    exec(QStringLiteral("update STOLOVI set SIFKONOB = 2 where BRSTOLA in (4, 6)"));
    exec(QStringLiteral("insert into STOST (RBR, BRSTOLA, SIFRA, NAZIV, IZNOS) "
                                          "values (1, 4, '1', 'A', 10.005), (2, 4, '1', 'A', 2.5)"));

    form4.onShow();
    EXPECT_EQ(form4.Caption.caption(), QStringLiteral("Konobari"));
    form4.edtSifra.setText(QStringLiteral("2"));
    form4.BitBtn1.click();

    EXPECT_EQ(front.TekuciKonobar.RBR, 2);
    EXPECT_EQ(front.sales.BrojOperatera, 1);
    EXPECT_EQ(tekuca.operater, 1);
    EXPECT_EQ(data.stolovi.recordCount(), 2);
    EXPECT_EQ(restaurant.brojStola, 4);
    // 10.005 + 2.5 is 12.505, handed over as 12.51 with two decimals.
    EXPECT_DOUBLE_EQ(restaurant.ukupno, 12.51);

    // A waiter with no table: table 0 and total 0.
    form4.edtSifra.setText(QStringLiteral("Ab3"));
    form4.BitBtn1.click();
    EXPECT_EQ(restaurant.brojStola, 0);
    EXPECT_DOUBLE_EQ(restaurant.ukupno, 0);
}

TEST_P(LoginTest, WaiterSwitchRefusalsAndOtkaz)
{
    // The master code, which form3 accepts, is refused here just like an unknown one.
    for (const char* sifra : {"", "S3rv1s!"}) {
        settings.ServisnaSifra = QStringLiteral("S3rv1s!");
        service.expect(QStringLiteral("TDialogMain"), ScriptedDialogService::press(&TDialogMain::Button1));
        form4.edtSifra.setText(QString::fromLatin1(sifra));
        form4.BitBtn1.click();
    }
    EXPECT_EQ(service.shown().at(0).text, QStringLiteral("Morate uneti sifru konobara!"));
    EXPECT_EQ(service.shown().at(1).text, QStringLiteral("Uneli ste pogresnu sifru!"));
    // Still the starting value: no table was shown after a refusal.
    EXPECT_EQ(restaurant.brojStola, -1);

    // Otkaz closes the restaurant screen only if it is showing, so the first click counts nothing.
    form4.BitBtn2.click();
    EXPECT_EQ(restaurant.closes, 0);
    restaurant.showing = true;
    form4.BitBtn2.click();
    EXPECT_EQ(restaurant.closes, 1);
}

TEST_P(LoginTest, SettingACodeFromTheCodeListsAllowsSevenCharacters)
{
    codeListsShowing = true;
    // The dialog works on the record under the cursor, so operator 2 is made current first and his
    // code "2" appears in the field.
    ASSERT_TRUE(data.konobari.locate(QStringLiteral("RBR"), 2));
    form4.onShow();
    EXPECT_EQ(form4.Caption.caption(), QStringLiteral("Operateri"));
    EXPECT_EQ(form4.Label1.caption(), QStringLiteral("Unesite lozinku"));
    EXPECT_EQ(form4.edtSifra.text(), QStringLiteral("2"));

    service.expect(QStringLiteral("TDialogMain"), ScriptedDialogService::press(&TDialogMain::Button1));
    // Blanks around the code are cut before the length is checked: this leaves 8 characters, one
    // too many, while the 7 further down pass.
    form4.edtSifra.setText(QStringLiteral(" 12345678 "));
    form4.BitBtn1.click();
    EXPECT_EQ(service.last().text, QStringLiteral("Maksimalna dozvoljena duzina je 7 karaktera!"));
    // A refused code must not put the record into edit mode.
    EXPECT_FALSE(data.konobari.editing());

    form4.edtSifra.setText(QStringLiteral(" 1234567 "));
    form4.BitBtn1.click();
    // OK sets the field but does not post, so the record is still being edited when the dialog is
    // done.
    ASSERT_TRUE(data.konobari.editing());
    EXPECT_EQ(data.konobari.field(QStringLiteral("SIFKONOB")).asString(), QStringLiteral("1234567"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, LoginTest, ::testing::Values(DatabaseKind::Mdb, DatabaseKind::Dbf),
                         [](const auto& info) { return info.param == DatabaseKind::Mdb ? "Mdb" : "Dbf"; });

} // namespace
} // namespace kasomir::test
