// The article catalogue on both database kinds: searches, sorting, picking, the price change
// and the take-over of the device's articles.

#include "core/SilentAbort.h"
#include "tests/backoffice/BackofficeFixture.h"

namespace kasomir::test {
namespace {

// Runs the catalogue's model without its window, once for each kind of store. A test starts from
// the catalogue as just shown, sets texts and clicks buttons on the model, and reads the outcome
// from the filtered dataset, from SQL on the store and from the list of dialogs raised. Modal
// windows are scripted: a handler is registered first, runs while the window is open and has to
// bring about its close. The rounding of prices needs none of this and is checked as a plain
// function.
class KatalogTest : public BackofficeTest {
protected:
    void SetUp() override
    {
        BackofficeTest::SetUp();
        katalog.onShow();
    }
    QString current() const { return dm.artikli.field("sifra").asString(); }
    QStringList shown() { return codes(dm.artikli, "sifra"); }
    // Reads the stored price past the dataset. The query asks for hundredths and the division
    // turns them back, so 85.5 travels as 8550.
    double price(const QString& sifra)
    {
        return one(QStringLiteral("SELECT cena*100 AS Rezultat FROM artikli WHERE sifra='%1'").arg(sifra)) / 100.0;
    }
    // Every stored article as one text, for comparisons before and after.
    QString everything()
    {
        // A NULL joined with || makes the whole text NULL, and group_concat skips NULLs, so
        // without ifnull an article with no barcode would drop out. The inner ORDER BY keeps two
        // snapshots comparable.
        dm.Upit.setSql("SELECT group_concat(sifra||'|'||ifnull(barkod,'')||'|'||naziv||'|'||cena||'|'||stopa||'|'||lager, ';') "
                       "AS Rezultat FROM (SELECT * FROM artikli ORDER BY sifra)");
        dm.Upit.open();
        const QString all = dm.Upit.field("Rezultat").asString();
        dm.Upit.close();
        return all;
    }
};

TEST_P(KatalogTest, SearchBoxesFilterTogetherAndLocateOnTheChangedBox)
{
    struct Case {
        QString naziv, sifra, barkod;
        QStringList rows;  // in name order
        QString current;
    };
    const Case cases[] = {
        {"", "", "", {"1", "3", "4", "10", "2", "7", "6", "8", "5", "9"}, "1"},
        {"le", "", "", {"1", "2"}, "1"},  // contains; no name begins with it, the position is left
        {"ml", "", "", {"2"}, "2"},
        {"le", "1", "", {"1"}, "1"},                       // code begins with 1: HLEB, not MLEKO (2)
        {"", "1", "", {"1", "10"}, "1"},
        {"", "", "860", {"2"}, "2"},
        {"a'b", "", "", {}, ""},                           // a quote is an ordinary character
        {"%", "", "", {}, ""},                             // and so are the wildcards
        {"_", "1", "", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.naziv.toStdString() + "/" + c.sifra.toStdString() + "/" + c.barkod.toStdString());
        // The conditions of the three boxes add up: "le" leaves 1 and 2, and the code "1" then
        // keeps 1 alone.
        katalog.EditTrazi.setText(c.naziv);
        katalog.edtTraziSifra.setText(c.sifra);
        katalog.edtTraziBarkod.setText(c.barkod);
        EXPECT_EQ(shown(), c.rows);
        // With no row left there is no current article to ask for, so its code counts as empty.
        EXPECT_EQ(c.rows.isEmpty() ? QString() : current(), c.current);
        // Showing the catalogue again drops the filter, so one case does not narrow the next.
        katalog.onShow();
        EXPECT_FALSE(dm.artikli.filtered());
    }

    // The name box locates on the name, the code box on the code.
    katalog.EditTrazi.setText("s");
    EXPECT_EQ(shown(), (QStringList{"4", "10", "7", "6", "8", "5", "9"}));
    // The position goes to 8, the first name that begins with s, although 4, 10, 7 and 6 stand
    // before it because they contain one.
    EXPECT_EQ(current(), "8");
    katalog.edtTraziSifra.setText("1");
    // The name condition still holds: of 1 and 10, the codes that begin with 1, only 10 has an s
    // in its name.
    EXPECT_EQ(shown(), (QStringList{"10"}));
    katalog.traziKeyDown(false);
    EXPECT_EQ(current(), "10");
    EXPECT_TRUE(newlyShown().isEmpty());
}

TEST_P(KatalogTest, TitleClicksAlternateAndPickerEnterReturnsTheCurrentCode)
{
    const int cena = katalog.DBGrid1.columnOf("cena");
    QStringList sorts;
    for (int i = 0; i < 3; ++i) {
        katalog.DBGrid1TitleClick(cena);
        sorts << dm.artikli.sort();
    }
    // The first click on a column sorts it upwards, and a further click on the same column turns
    // the order round.
    EXPECT_EQ(sorts, (QStringList{"cena ASC", "cena DESC", "cena ASC"}));
    EXPECT_EQ(shown().first(), "10");

    // Edit mode: Enter picks nothing, every button shows.
    katalog.EditTrazi.setText("jog");
    katalog.izaberi();
    EXPECT_TRUE(katalog.IzabranaSifra.isEmpty());
    EXPECT_TRUE(katalog.BtnPrenesi.visible());
    EXPECT_TRUE(katalog.DBNavigator1.editButtons());

    // Picker mode, closed without a choice, then Enter in a search box.
    katalog.DBGrid1.setReadOnly(true);
    // The handler closes the window without picking, so the caller must get an empty code.
    service.expect("TfrmArtMain", [this](ModalModel&) { katalog.zatvori(); });
    EXPECT_TRUE(katalog.IzaberiSifru().isEmpty());
    service.expect("TfrmArtMain", [this](ModalModel&) {
        for (Button* b : {&katalog.btnAFLoad, &katalog.btnAFSave, &katalog.BtnPrometSave, &katalog.BtnSastavnica,
                          &katalog.BtnPrenesi, &katalog.BtnPromenaCena, &katalog.BitBtn1})
            EXPECT_FALSE(b->visible()) << b->caption().toStdString();
        EXPECT_FALSE(katalog.DBNavigator1.editButtons());
        katalog.EditTrazi.setText("jog");
        // No zatvori() follows, because a pick closes the window itself.
        katalog.izaberi();
    });
    EXPECT_EQ(katalog.IzaberiSifru(), "3");
    // The choice is handed over as the return value and then cleared, so it cannot turn up as the
    // answer of a later call.
    EXPECT_TRUE(katalog.IzabranaSifra.isEmpty());
}

TEST_P(KatalogTest, ButtonsOpenTheirWindowsAndTheCsvExchange)
{
    // The button opens the bill of materials of the current article, hence the locate.
    ASSERT_TRUE(dm.artikli.locate("sifra", "7"));
    service.expect("TfrmSastavnica", [this](ModalModel&) {
        EXPECT_EQ(sastavnica.LblNazivArt.caption(), "7 - PICA CAPRICIOSA");
        EXPECT_EQ(codes(dm.sastavnica, "SIFSAS"), (QStringList{"8", "9"}));
        dm.sastavnica.insert();
        dm.sastavnica.field("SIFSAS").setValue("1");
        sastavnica.BtnUvoz.click();
        // Closing tries to store the new line, which has no quantity. It is refused with a dialog
        // and the line stays in Insert.
        expectDialogMain();
        sastavnica.zatvori();
        EXPECT_EQ(dm.sastavnica.state(), DataSetState::Insert);
        // Dropping the unfinished line is what lets the second close go through.
        dm.sastavnica.cancel();
        sastavnica.zatvori();
    });
    katalog.BtnSastavnica.click();
    EXPECT_EQ(one("SELECT count(*) AS Rezultat FROM SASTAV WHERE SIFRA='7' AND SIFSAS='1'"), 0)
        << "a line without its quantity is refused and the window stays open";

    for (Button* b : {&katalog.btnAFSave, &katalog.btnAFLoad, &katalog.BitBtn1})
        b->click();
    // The first call comes from inside the bill of materials, the others in the order of the
    // clicks.
    EXPECT_EQ(csv.calls, (QStringList{"uvozSastavnice", "izvozArtikala", "uvozArtikala", "prijemRobe"}));
}

TEST(TFrmCeneRounding, DecreaseIncreaseAndWholeNumbers)
{
    struct Case {
        double cena, procenat;
        bool povecanje, ceoBroj;
        double nova;
    };
    // A half is rounded in two ways. For whole numbers it goes to the even neighbour, 12.50 to 12
    // and 13.50 to 14; with two decimals, 0.05 less 50 % is 0.025 and becomes 0.03. A negative
    // percentage turns the direction, so 10 lowered by -10 % is 11.
    const Case cases[] = {
        {99.99, 10, false, false, 89.99}, {12.50, 0, false, true, 12}, {13.50, 0, false, true, 14},
        {99.99, 10, true, true, 110},     {10, -10, false, false, 11}, {100, 2.5, true, false, 102.5},
        {0.05, 50, false, false, 0.03},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(TFrmCene::novaCena(c.cena, c.procenat, c.povecanje, c.ceoBroj), c.nova) << c.cena << " " << c.procenat;
}

TEST_P(KatalogTest, PriceChangeWorksOnTheViewAndReportsBadInput)
{
    service.expect("TFrmCene", [this](ModalModel&) {
        for (const QString& bad : {QStringLiteral("  "), QStringLiteral("abc")}) {
            cene.edtProc.setText(bad);
            expectDialogMain();
            cene.BitBtn1.click();
        }
        cene.edtProc.setText("10");
        // The question is answered with no, so article 1 must still cost 50 afterwards.
        answerDialogMain(false);
        cene.BitBtn1.click();
        cene.close();
    });
    katalog.BtnPromenaCena.click();
    EXPECT_EQ(newlyShown(), (QStringList{"TFrmCene |", "TDialogMain GRESKA|Morate uneti iznos procenta!",
                                         "TDialogMain GRESKA|Los iznos procenta!",
                                         "TDialogMain UPOZORENJE|Svim artiklima u sifarniku bice promenjene cene prema "
                                         "zadatom kriterijumu! Da li zelite da nastavite?"}));
    EXPECT_DOUBLE_EQ(price("1"), 50);

    // The view of the name search only: HLEB and MLEKO up by 10 %.
    katalog.EditTrazi.setText("le");
    service.expect("TFrmCene", [this](ModalModel&) {
        // The 10 typed the time before is gone and the choice stands on decrease: the window opens
        // afresh.
        EXPECT_TRUE(cene.rgSnizenje.checked());
        EXPECT_TRUE(cene.edtProc.text().isEmpty());
        cene.rgPovecanje.click();
        cene.edtProc.setText(" 10 ");
        // One click raises two dialogs: the question, answered with yes, and the notice of
        // success.
        answerDialogMain(true);
        expectDialogMain();
        cene.BitBtn1.click();
        EXPECT_EQ(cene.edtProc.text(), "10");
        EXPECT_EQ(cene.progressBar.position(), 0);
        EXPECT_TRUE(cene.edtStatus.text().isEmpty());
        cene.close();
    });
    katalog.BtnPromenaCena.click();
    EXPECT_EQ(newlyShown().last(), "TDialogMain OBAVESTENJE|Promena cena uspesno izvrsena. Promenjena cena za 2 artikala!");
    // 50 and 120 go up by a tenth to 55 and 132. Article 3 is outside the filter and keeps its
    // 85.5.
    EXPECT_DOUBLE_EQ(price("1"), 55);
    EXPECT_DOUBLE_EQ(price("2"), 132);
    EXPECT_DOUBLE_EQ(price("3"), 85.5);

    // A decrease of 100 % makes the first price 0: the price check refuses it and the run stops.
    service.expect("TFrmCene", [this](ModalModel&) {
        cene.edtProc.setText("100");
        answerDialogMain(true);
        // Two dialogs follow the question: one from the price check and one from the run that it
        // broke off.
        expectDialogMain();
        expectDialogMain();
        cene.BitBtn1.click();
        cene.close();
    });
    katalog.BtnPromenaCena.click();
    const QStringList shown = newlyShown();
    // mid(2) passes over the entries of the window itself and of the question.
    EXPECT_EQ(shown.mid(2), (QStringList{"TDialogMain UPOZORENJE|Cena ne sme da bude 0!",
                                         "TDialogMain GRESKA|Doslo je do problema prilikom promene cena!"}));
    EXPECT_DOUBLE_EQ(price("1"), 55);
    // The refused price must not leave the row in edit.
    EXPECT_EQ(dm.artikli.state(), DataSetState::Browse);
}

TEST_P(KatalogTest, TakeOverReplacesTheViewByTheMirrorOrLeavesTheCatalogueAsItWas)
{
    mirror.replaceAll({{"", 5, " 8600000000001 ", " KIFLA ", 30.0, 0}, {"", 6, "", "PERECA", 40.5, 1}});
    katalog.EditTrazi.setText("s");  // seven articles, HLEB, JOGURT and MLEKO left out
    answerDialogMain(false);
    katalog.BtnPrenesi.click();
    // The state that a failed take-over must bring back, taken after the question was answered
    // with no.
    const QString before = everything();

    // A mirror row whose code exists outside the view: refused, and everything goes back.
    mirror.replaceAll({{"", 11, "", "KIFLA", 30.0, 0}, {"", 1, "", "PERECA", 40.5, 1}});
    // Code 1 belongs to HLEB, which the filter hides, so removing the articles in view does not
    // free it. The clash is in the second mirror row, so the first one must not stay behind
    // either.
    answerDialogMain(true);
    expectWarning();
    katalog.BtnPrenesi.click();
    EXPECT_EQ(newlyShown().last(), "message |Artikal sa tom sifrom vec postoji!");
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(shown(), (QStringList{"4", "10", "7", "6", "8", "5", "9"}));

    mirror.replaceAll({{"", 11, "8600000000001", " KIFLA ", 30.0, 0}, {"", 12, "", "PERECA", 40.5, 1}});
    answerDialogMain(true);
    katalog.BtnPrenesi.click();
    EXPECT_EQ(newlyShown().size(), 1) << "only the question";

    // Ten articles less the seven in view plus the two from the mirror make 5.
    EXPECT_EQ(one("SELECT count(*) AS Rezultat FROM artikli"), 5);
    EXPECT_EQ(one("SELECT count(*) AS Rezultat FROM artikli WHERE sifra IN ('4','5','6','7','8','9','10')"), 0);
    EXPECT_EQ(one("SELECT count(*) AS Rezultat FROM artikli WHERE sifra='11' AND barkod='8600000000001' "
                  "AND naziv='KIFLA' AND cena=30 AND stopa=0 AND lager=0"),
              1);
    // An empty barcode in the mirror is stored as NULL, not as an empty text.
    EXPECT_EQ(one("SELECT count(*) AS Rezultat FROM artikli WHERE sifra='12' AND barkod IS NULL AND stopa=1"), 1);
}

// Each TEST_P above runs once per kind of store, and kindName supplies the suffix of its name. The
// plain TEST is not repeated.
INSTANTIATE_TEST_SUITE_P(Kinds, KatalogTest, testing::ValuesIn(storeKinds()), kindName);

} // namespace
} // namespace kasomir::test
