#include "tests/frontoffice/narudzbina/NarudzbinaFixture.h"

#include "frontoffice/retail/RetailWindows.h"

namespace kasomir::test {
namespace {

TEST_P(NarudzbinaKindTest, OrdersInRoundsAndCancelsByPositionWithCancellingRows)
{
    // Round 1: two beers; round 2: one.
    novaTura(3, [&] { order("2", "30"); });
    novaTura(3, [&] {
        EXPECT_EQ(form.ListTure.items(), (QStringList{"1", "2"}));
        EXPECT_EQ(form.ListTure.itemIndex(), 1);
        enter("30");
        // The beer of round 2 is cancelled by its position in the round shown.
        cancel(1);
        EXPECT_EQ(form.edtStatusRest.text(), "");
        EXPECT_EQ(form.DBGridTure.dataSet().recordCount(), 2);
    });
    EXPECT_EQ(rows(3), (QStringList{"1|30|2|1.5|0|1", "2|30|1|0.75|0|2", "3|30|-1|-0.75|1|2"}));
    EXPECT_EQ(restoran.totals.last(), 1.5);

    novaTura(3, [&] {
        // An older round picked in the list: cancellations and orders go to it.
        form.ListTure.pick(0);
        EXPECT_EQ(form.DBGridTure.dataSet().recordCount(), 1);
        cancel(1);
        EXPECT_EQ(form.edtKol.text(), "1,000");
        // The table holds one beer now, the position two: refused.
        cancel(1);
        EXPECT_EQ(form.edtStatusRest.text(), "NEMOGUCA ISPRAVKA");
        EXPECT_EQ(form.edtKol.text(), "1,000");
        EXPECT_EQ(form.RezimNarudzbine, "NORMAL");
        EXPECT_FALSE(form.lblPonistavanje.visible());
        // A cancelling row cannot be cancelled.
        order("1", "6");
        cancel(2);
        EXPECT_EQ(form.edtStatusRest.text(), "NEMOGUCA ISPRAVKA");
        // A position outside the round: nothing added, nothing shown.
        cancel(9);
        EXPECT_EQ(form.edtStatusRest.text(), "");
        EXPECT_EQ(form.edtUnosRest.text(), "");
    });
    EXPECT_EQ(rows(3), (QStringList{"1|30|2|1.5|0|1", "2|30|1|0.75|0|2", "3|30|-1|-0.75|1|2", "4|30|-2|-1.5|1|1",
                                    "5|6|1|450|0|1"}));
    EXPECT_EQ(restoran.totals.last(), 450);
    // Another table numbers its rows from 1.
    novaTura(4, [&] { enter("4"); });
    EXPECT_EQ(rows(4), (QStringList{"1|4|1|150|0|1"}));
}

TEST_P(NarudzbinaKindTest, CancellingTheWholeOfAnArticleAddedUpOfFractionsIsAllowed)
{
    // 0,7 + 0,1 comes to a little less than 0,8 in binary sums.
    novaTura(5, [&] {
        order("0,7", "30");
        order("0,1", "30");
        order("0,8", "30");
        cancel(3);
        EXPECT_EQ(form.edtStatusRest.text(), "");
    });
    EXPECT_EQ(rows(5).last(), "4|30|-0.8|-0.6|1|1");
}

INSTANTIATE_TEST_SUITE_P(BothKinds, NarudzbinaKindTest, testing::Values(DatabaseKind::Mdb, DatabaseKind::Dbf),
                         [](const auto& info) { return info.param == DatabaseKind::Mdb ? "Mdb" : "Dbf"; });

TEST_F(NarudzbinaTest, EntryLooksTheArticleUpByItsLength)
{
    const struct {
        const char* entry;
        const char* sifra; // the row added; empty: none
    } cases[] = {
        {"654321", "30"},        // six characters: a barcode first
        {"123456", "123456"},    // six characters, no barcode: the code
        {"8601234567899", "2"},  // a barcode
        {"86012345", ""},        // eight or more: a barcode only, no weight barcode here
        {"6", "6"},              // a code
        {"99", ""},              // unknown: nothing, no message
    };
    novaTura(1, [&] {
        for (const auto& c : cases) {
            const int before = form.DBGridTure.dataSet().recordCount();
            enter(QLatin1String(c.entry));
            const int added = form.DBGridTure.dataSet().recordCount() - before;
            EXPECT_EQ(added, *c.sifra ? 1 : 0) << c.entry;
            if (added) {
                DataSet& ture = form.DBGridTure.dataSet();
                ture.last();
                EXPECT_EQ(ture.field("SIFRA").asString(), c.sifra) << c.entry;
            }
            EXPECT_EQ(form.edtStatusRest.text(), "") << c.entry;
            EXPECT_EQ(form.edtUnosRest.text(), "") << c.entry;
        }
    });
    // The barcode is kept on the row; an article without one leaves it null.
    EXPECT_EQ(stored("SELECT BARKOD FROM STOST WHERE RBR=1").toString(), "654321");
    EXPECT_TRUE(stored("SELECT BARKOD FROM STOST WHERE RBR=2").isNull());
}

TEST_F(NarudzbinaTest, WrongEntriesAreRefusedWithTheirMessagesAndChangeNothing)
{
    novaTura(1, [&] {
        enter("2");
        press(NarudzbinaKey::KeypadMultiply);
        EXPECT_EQ(form.edtStatusRest.text(), "Zabranjena operacija!");
        form.edtUnosRest.setText("x");
        form.keyDown(NarudzbinaKey::KeypadMultiply);
        EXPECT_EQ(form.edtStatusRest.text(), "POGRESAN BROJ");
        EXPECT_EQ(form.edtKol.text(), "1,000");
        form.keyUp(NarudzbinaKey::KeypadMultiply);
        EXPECT_EQ(form.edtUnosRest.text(), "");

        // A position that is not a whole number.
        press(NarudzbinaKey::KeypadMinus);
        EXPECT_TRUE(form.lblPonistavanje.visible());
        enter("1,5");
        EXPECT_EQ(form.edtStatusRest.text(), "POGRESAN BROJ");
        EXPECT_EQ(form.RezimNarudzbine, "NORMAL");
        // A barcode names no position: the cancellation is refused.
        press(NarudzbinaKey::KeypadMinus);
        enter("8601234567899");
        EXPECT_EQ(form.edtStatusRest.text(), "NEMOGUCA ISPRAVKA");
        press(NarudzbinaKey::KeypadMinus);
        enter("654321");
        EXPECT_EQ(form.edtStatusRest.text(), "NEMOGUCA ISPRAVKA");
        // An empty entry ends a pending cancellation and only keeps the focus.
        press(NarudzbinaKey::KeypadMinus);
        enter("");
        EXPECT_EQ(form.RezimNarudzbine, "NORMAL");
    });
    EXPECT_EQ(rows(1), QStringList{"1|2|1|120|0|1"});
}

TEST_F(NarudzbinaTest, RowThatCannotBeWrittenLeavesNoRowAndNoCancellingQuantityBehind)
{
    novaTura(1, [&] {
        order("2", "6");
        execute(QStringLiteral("CREATE TRIGGER odbij BEFORE INSERT ON STOST BEGIN SELECT RAISE(ABORT, 'odbijeno'); END"));
        cancel(1);
        EXPECT_EQ(form.edtStatusRest.text(), "POGRESAN BROJ");
        EXPECT_EQ(form.edtKol.text(), "1,000");
        EXPECT_EQ(form.DBGridTure.dataSet().recordCount(), 1);
        execute(QStringLiteral("DROP TRIGGER odbij"));
        enter("6");
    });
    EXPECT_EQ(rows(1), (QStringList{"1|6|2|900|0|1", "2|6|1|450|0|1"}));
}

TEST_F(NarudzbinaTest, ModelOneWithoutRoundingTruncatesTheAmountsAlsoForBarcodes)
{
    const struct {
        int model;
        int zaokruzi;
        const char* entry;
        double iznos;
    } cases[] = {
        {1, 0, "30", 0.65}, {1, 0, "654321", 0.65}, {1, 1, "30", 0.66}, {4, 0, "654321", 0.66}, {5, 0, "30", 0.66},
    };
    int sto = 0;
    for (const auto& c : cases) {
        ++sto;
        link.ModelKase = c.model;
        settings.Zaokruzi = c.zaokruzi;
        novaTura(sto, [&] { order("0,875", QLatin1String(c.entry)); });
        EXPECT_DOUBLE_EQ(stored("SELECT IZNOS FROM STOST WHERE BRSTOLA=:b", {{"b", sto}}).toDouble(), c.iznos)
            << c.model << " " << c.zaokruzi << " " << c.entry;
    }
}

TEST_F(NarudzbinaTest, OpensForTheRestaurantScreenAndGivesItTheNewTotal)
{
    novaTura(2, [&] {
        EXPECT_EQ(form.LblNar.caption(), "NARUDZBINE NA STOLU BROJ 2");
        EXPECT_EQ(form.ListTure.items(), QStringList{"1"});
        EXPECT_EQ(form.edtKol.text(), "1,000");
        EXPECT_TRUE(form.cbKuhinja.checked() && form.cbBar.checked() && form.cbGost.checked());
        form.cbBar.setChecked(false);
    });
    EXPECT_EQ(restoran.totals, QList<double>{0});
    novaTura(2, [&] {
        EXPECT_TRUE(form.cbBar.checked());
        order("2", "4");
    });
    EXPECT_EQ(restoran.totals, (QList<double>{0, 300}));
    EXPECT_EQ(restoran.status, QStringList{});

    // The table's rows cannot be read: the window is not shown.
    execute(QStringLiteral("DROP TABLE STOST"));
    form.narudzbina(2, 1);
    EXPECT_EQ(restoran.status, QStringList{"PROBLEM U TOKU OTVARANJA NARUDZBINA"});
}

TEST_F(NarudzbinaTest, ScannedCodesAndCataloguePicksAreOrdered)
{
    struct Picker : ArticlePicker {
        QStringList picks;
        QString IzaberiSifru() override { return picks.takeFirst(); }
    } picker;
    picker.picks = {"7", ""};
    form.artikli = &picker;
    scanner.BCComPortRxChar("8601234567899\r");
    novaTura(6, [&] {
        scanner.BCComPortRxChar("8601234567899\r");
        press(NarudzbinaKey::F5);
        press(NarudzbinaKey::F5);
    });
    EXPECT_EQ(rows(6), (QStringList{"1|2|1|120|0|1", "2|7|1|800|0|1"}));
}

} // namespace
} // namespace kasomir::test
