#include "backoffice/IzborPartnera.h"
#include "backoffice/racuni/TfrmRacuni.h"
#include "backoffice/racuni/TfrmRate.h"
#include "tests/backoffice/racuni/BillFixture.h"
#include "tests/support/StoredRows.h"

namespace kasomir::test {

namespace {

// The code lists as a picker: hands back the code the test chose and notes what the partner
// table showed meanwhile.
class PickerStub : public IzborPartnera {
public:
    explicit PickerStub(TfrmArtMain& dm) : dm_(dm) {}
    QString izaberiPartnera() override
    {
        ++calls;
        filteredWhenShown = dm_.partner.filtered();
        return std::exchange(code, {});
    }
    QString code;
    int calls = 0;
    bool filteredWhenShown = false;

private:
    TfrmArtMain& dm_;
};

} // namespace

class RacuniTest : public BillTest {
protected:
    void SetUp() override
    {
        BillTest::SetUp();
        frm.prikaziFakturu = [this] {
            printed << QStringLiteral("%1/%2").arg(dm.QRacStampa.field("broj").asInteger()).arg(godina());
        };
    }
    int godina() { return dm.racuni.field("GODINA").asInteger(); }
    QStringList storedBill(qint32 broj)
    {
        return stored::rows(tipBaze(), folder(),
                            QStringLiteral("SELECT TRIM(BROJ_DOK), TRIM(SIFPARTNER), TRIM(NAZIVKUPCA) FROM RACUNI "
                                           "WHERE BROJ=%1").arg(broj));
    }

    PickerStub picker{dm};
    TfrmRate rate{dm};
    TfrmRacuni frm{dm, dialogs, picker, rate};
    QStringList printed;
};

TEST_P(RacuniTest, ShowsTheBillsNewestFirstWithTheCurrentBillsLines)
{
    store({.broj = 1, .lines = {{"1", 0, 50, 1}}});
    store({.broj = 2, .brojDok = QStringLiteral("F-2"), .lines = {{"2", 0, 120, 2}, {"8", 1, 900, 0.5}}});
    openBills();
    frm.onShow();
    EXPECT_EQ(frm.DBGrid2.dataSet().field("BROJ_DOK").asString().trimmed(), "F-2");
    EXPECT_EQ(dm.prodato.recordCount(), 2);
    dm.racuni.next();
    EXPECT_EQ(dm.racuni.field("BROJ").asInteger(), 1);
    EXPECT_EQ(dm.prodato.recordCount(), 1);
}

// The two refusals beep and show their message; the invoice is not shown.
TEST_P(RacuniTest, PrintIsRefusedWithoutABillOrADocumentNumber)
{
    openBills();
    expectDialogMain();
    frm.BitBtn1.click();
    EXPECT_EQ(newlyShown(), (QStringList{"beep", "TDialogMain GRESKA|Ne postoji nijedan racun za stampu!"}));

    for (const QVariant& blank : {QVariant(), QVariant(QStringLiteral("   "))}) {
        dm.kasadb.execute(QStringLiteral("DELETE FROM RACUNI"));
        store({.broj = 7, .brojDok = blank});
        openBills();
        expectDialogMain();
        frm.BitBtn1.click();
        EXPECT_EQ(newlyShown(), (QStringList{"beep", "TDialogMain GRESKA|Nemoguca stampa! Nije unet broj dokumenta!"}));
    }
    EXPECT_TRUE(printed.isEmpty());
}

// A document number emptied in the grid is posted as the bill number, so the bill prints; the
// invoice queries are open on that bill.
TEST_P(RacuniTest, PrintPostsThePendingEditAndOpensTheInvoiceQueriesOnTheBill)
{
    store({.broj = 3, .godina = 2025, .lines = {{"1", 0, 50, 2}}, .payments = {{0, 100}}});
    openBills();
    dm.racuni.edit();
    dm.racuni.field("BROJ_DOK").setText(QStringLiteral("  "));
    frm.BitBtn1.click();
    EXPECT_EQ(printed, QStringList{"3/2025"});
    EXPECT_EQ(storedBill(3), QStringList{"3||"});
    EXPECT_EQ(dm.QRacStampa.field("broj").asInteger(), 3);
    EXPECT_EQ(dm.QRacStStampa.recordCount(), 1);
    EXPECT_EQ(dm.QRate.recordCount(), 1);
    EXPECT_EQ(dm.QPDV.recordCount(), 1);
}

TEST_P(RacuniTest, PickedPartnerBecomesTheBuyerOfTheCurrentBill)
{
    store({.broj = 1});
    store({.broj = 2, .brojDok = QStringLiteral("2")});
    openBills();
    dm.partner.setFilter({{QStringLiteral("NAZIV"), QStringLiteral("%Sever%"), FilterTerm::Match::Like}});

    // F5 in the grid keeps the partner search as it is; the button switches it off first.
    picker.code = QStringLiteral("2");
    frm.DBGrid2KeyDown(Qt::Key_F5);
    EXPECT_TRUE(picker.filteredWhenShown);
    EXPECT_EQ(dm.racuni.field("NAZIVKUPCA").asString(), "Ugostitelj Sever");
    picker.code = QStringLiteral("1");
    frm.btnSifPartner.click();
    EXPECT_FALSE(picker.filteredWhenShown);
    frm.FormClose();
    EXPECT_EQ(storedBill(2), QStringList{"2|1|Prodavnica Jug doo"});

    // No choice changes nothing; an unknown code is refused by the bill's rule.
    frm.btnSifPartner.click();
    picker.code = QStringLiteral("99");
    expectDialogMain();
    frm.btnSifPartner.click();
    EXPECT_EQ(newlyShown(), (QStringList{"beep", "TDialogMain GRESKA|Ne postoji partner sa tom sifrom"}));
    frm.FormClose();
    EXPECT_EQ(storedBill(2), QStringList{"2|1|Prodavnica Jug doo"});
    EXPECT_EQ(storedBill(1), QStringList{"1||"});
}

TEST_P(RacuniTest, PartnerPickedWithoutAnyBillStartsNone)
{
    openBills();
    picker.code = QStringLiteral("1");
    frm.btnSifPartner.click();
    EXPECT_EQ(picker.calls, 1);
    frm.FormClose();
    EXPECT_EQ(one("SELECT COUNT(*) AS Rezultat FROM RACUNI"), 0);
}

// F8 opens the instalments of the current bill; a new instalment is checked by the RATE
// rules when the window closes, and a refused one keeps the window open.
TEST_P(RacuniTest, InstalmentsOfTheCurrentBill)
{
    store({.broj = 1, .payments = {{0, 10}}});
    store({.broj = 2, .payments = {{1, 30}, {2, 70}}});
    openBills();
    rateWindow = true;
    service.expect(QStringLiteral("TfrmRate"), [this](ModalModel&) {
        EXPECT_EQ(dm.rate.recordCount(), 2);
        dm.rate.insert();
        dm.rate.field("RBR").setValue(2);
        dm.rate.field("IZNOS").setValue(15.5);
        dm.rate.field("DATUM").setValue(QDateTime(QDate(2026, 12, 31), QTime(0, 0)));
        dm.rate.field("NACIN").setValue(1);
        expectWarning();
        EXPECT_FALSE(rate.FormClose());
        EXPECT_EQ(newlyShown(), (QStringList{"TfrmRate |", "message |Redni broj vec postoji!"}));
        dm.rate.field("RBR").setValue(3);
        ASSERT_TRUE(rate.FormClose());
        rate.close();
    });
    frm.DBGrid2KeyDown(Qt::Key_F8);
    EXPECT_EQ(stored::rows(tipBaze(), folder(), QStringLiteral("SELECT BROJ, GODINA, RBR, NACIN FROM RATE WHERE IZNOS=15.5")),
              QStringList{"2|2026|3|1"});
}

INSTANTIATE_TEST_SUITE_P(Kinds, RacuniTest, testing::ValuesIn(storeKinds()), kindName);

} // namespace kasomir::test
