/*
 * Drives the data module's tables through inserts, edits, posts and deletes, and checks the
 * messages shown, the state left behind and the values stored. A step that should be refused is
 * announced first with expectWarning() or expectDialogMain(), and the messages are then compared
 * through newlyShown(). Refused posts and deletes throw SilentAbort, while a refused field value
 * shows its message and leaves the old value, which trySet() returns. The rows relied on, such as
 * article 1 or table 2, come from the demo data, so changing that data affects these tests.
 */
#include "core/SilentAbort.h"
#include "data/ValidacijaPIB.h"
#include "tests/data/ArtMainFixture.h"

#include <QDate>

namespace kasomir::test {

class TableRulesTest : public ArtMainTest {
protected:
    // Sets the field in an edit of the current row; returns the field's value afterwards.
    QVariant trySet(DataSet& ds, const char* name, const QVariant& v)
    {
        // The set may already be in Insert, as with sastavnica below, and is expected to stay so.
        ds.edit();
        runEvent([&] { ds.field(name).setValue(v); });
        return ds.field(name).value();
    }
};

TEST_P(TableRulesTest, ArticleDuplicateIsRefusedOnInsertOnlyAndDefaultsAreFilled)
{
    dm.artikli.insert();
    dm.artikli.field("sifra").setValue("1");
    dm.artikli.field("naziv").setValue("DRUGI HLEB");
    dm.artikli.field("cena").setValue(10);
    dm.artikli.field("stopa").setValue(0);
    dm.artikli.field("lager").setValue(0);
    expectWarning();
    EXPECT_THROW(dm.artikli.post(), SilentAbort);
    EXPECT_EQ(newlyShown(), QStringList{"message |Artikal sa tom sifrom vec postoji!"});
    // The refused row stays open with its values, so the test corrects the code alone and posts
    // again.
    EXPECT_EQ(dm.artikli.state(), DataSetState::Insert);
    EXPECT_EQ(one("SELECT count(*) AS Rezultat FROM artikli WHERE sifra='1'"), 1);

    dm.artikli.field("sifra").setValue("77");
    dm.artikli.field("barkod").setValue("");
    dm.artikli.field("JM").setValue("");
    dm.artikli.post();
    // Empty strings in these two fields are stored as null.
    EXPECT_TRUE(dm.artikli.field("barkod").isNull());
    EXPECT_TRUE(dm.artikli.field("JM").isNull());
    // MINLAG was never entered, so post has to supply it, as a real 0 and not as null.
    EXPECT_DOUBLE_EQ(dm.artikli.field("MINLAG").asFloat(), 0);
    EXPECT_FALSE(dm.artikli.field("MINLAG").isNull());

    // The row keeps its own code 77 here; the duplicate check must not take the row for its own
    // duplicate.
    dm.artikli.edit();
    dm.artikli.field("naziv").setValue("DRUGI HLEB 2");
    dm.artikli.post();
    EXPECT_TRUE(newlyShown().isEmpty());
}

TEST_P(TableRulesTest, DatabaseRefusalsShowTheTablesTextOrDuplaSifra)
{
    // A duplicate code in an edit gives the general DUPLA SIFRA dialog, not the warning that an
    // insert gives.
    ASSERT_TRUE(dm.artikli.locate("sifra", "2"));
    dm.artikli.edit();
    dm.artikli.field("sifra").setValue("1");
    expectDialogMain();
    EXPECT_THROW(dm.artikli.post(), SilentAbort);
    EXPECT_EQ(newlyShown(), QStringList{"TDialogMain Greska|DUPLA SIFRA!"});
    EXPECT_EQ(dm.artikli.state(), DataSetState::Edit);
    dm.artikli.cancel();

    // PTT is missing, which brings up the text belonging to this table. Filling it in lets the
    // same row through.
    dm.mesto.insert();
    dm.mesto.field("SIFMESTO").setValue("34000");
    dm.mesto.field("NAZIV").setValue("Kragujevac");
    expectDialogMain();
    EXPECT_THROW(dm.mesto.post(), SilentAbort);
    EXPECT_EQ(newlyShown(), QStringList{"TDialogMain Greska|OBAVEZAN UNOS U POLJA SIFRA,NAZIV I PTT"});
    dm.mesto.field("PTT").setValue("34000");
    dm.mesto.post();
    EXPECT_EQ(one("SELECT count(*) AS Rezultat FROM MESTO WHERE SIFMESTO='34000'"), 1);
}

TEST_P(TableRulesTest, ArticleFieldChecks)
{
    ASSERT_TRUE(dm.artikli.locate("sifra", "1"));
    const QString range = "TDialogMain |Losa vrednost! Cena je u opsegu 0.00 - 9999999.99!";
    // The price limit is also about decimals: 1.005 has a third one and is refused, but 0.1 + 0.2,
    // which is 0.30000000000000004 as a double, must pass as 0.30. The upper bound 9999999.99
    // itself is accepted.
    const struct {
        const char* field;
        QVariant value;
        QString message; // empty: accepted
    } cases[] = {
        {"cena", 0.0, "TDialogMain |Cena ne sme da bude 0!"},
        {"cena", 1.005, range},
        {"cena", 12345678.0, range},
        {"cena", 9999999.99, ""},
        {"cena", 0.1 + 0.2, ""},
        {"cena", 1.1, ""},
        {"stopa", 9, "TDialogMain |Losa vrednost! Koristite brojeve 0-8!"},
        {"stopa", 8, ""},
        {"lager", 1.2345, "TDialogMain |Losa vrednost! Iznos za lager moze da ima najvise 3 decimale!"},
        {"lager", -1.234, ""},
        {"VRSTA", "j", "TDialogMain |Losa vrednost! Koristite slova 'J' i 'P'!"},
        {"VRSTA", "P", ""},
        {"VRSTA", "", ""},
        {"MINLAG", 0.0001, "TDialogMain |Losa vrednost! Iznos za minimalni lager moze da ima najvise 3 decimale!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value.toString().toStdString());
        dm.artikli.edit();
        const QVariant before = dm.artikli.field(c.field).value();
        if (!c.message.isEmpty())
            expectDialogMain();
        const QVariant after = trySet(dm.artikli, c.field, c.value);
        const QStringList shown = newlyShown();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(shown.isEmpty());
            // The field may hold the value in another form than it was given, so the expected
            // value takes the same convert and normalize steps.
            EXPECT_EQ(after, dm.artikli.field(c.field).normalize(dm.artikli.field(c.field).convert(c.value)));
        } else {
            EXPECT_EQ(shown, QStringList{c.message});
            EXPECT_EQ(after, before);
        }
        // Cancelling makes the next case start from the stored row again.
        dm.artikli.cancel();
    }
}

TEST_P(TableRulesTest, ArticleTaxGroupAndNameSpreadToOrdersAndComponents)
{
    // The order line goes to the current table, so the table is chosen first.
    dm.stolovi.locate("BRSTOLA", 1);
    dm.stost.insert();
    dm.stost.field("SIFRA").setValue("8");
    dm.stost.field("STOPA").setValue(1);
    dm.stost.post();
    ASSERT_TRUE(dm.artikli.locate("sifra", "8"));
    dm.artikli.edit();
    dm.artikli.field("stopa").setValue(2);
    dm.artikli.field("naziv").setValue("SIR GAUDA");
    dm.artikli.post();
    // The line was stored with tax group 1; posting the article must have changed it to 2.
    EXPECT_EQ(one("SELECT STOPA AS Rezultat FROM STOST WHERE SIFRA='8'"), 2);
    // SASTAV keeps its own copy of the name, which has to follow the article. The first matching
    // row is the one read.
    dm.UpitNaziv.setSql("SELECT NAZIV AS Rezultat FROM SASTAV WHERE SIFSAS='8'");
    dm.UpitNaziv.open();
    EXPECT_EQ(dm.UpitNaziv.field("Rezultat").asString(), "SIR GAUDA");
}

TEST_P(TableRulesTest, OperatorCodeIsUniqueOnInsertAndEdit)
{
    ASSERT_TRUE(dm.konobari.locate("SIFKONOB", "2"));
    dm.konobari.edit();
    dm.konobari.field("SIFKONOB").setValue("1");
    // Unlike articles, operators get the duplicate warning in an edit too.
    expectWarning();
    EXPECT_THROW(dm.konobari.post(), SilentAbort);
    EXPECT_EQ(newlyShown(), QStringList{"message |Konobar/Operater sa tom sifrom vec postoji!"});
    // Putting back the row's own code clears the duplicate, and the same edit can be posted.
    dm.konobari.field("SIFKONOB").setValue("2");
    dm.konobari.field("NAZIV").setValue("");
    dm.konobari.post();
    EXPECT_TRUE(dm.konobari.field("NAZIV").isNull());

    dm.konobari.insert();
    dm.konobari.field("RBR").setValue(3);
    dm.konobari.field("SIFKONOB").setValue("3");
    dm.konobari.post();
    // ADMIN was not entered; post must store false, not leave null.
    EXPECT_FALSE(dm.konobari.field("ADMIN").isNull());
    EXPECT_FALSE(dm.konobari.field("ADMIN").asBoolean());
}

TEST_P(TableRulesTest, OperatorNumberRangeFollowsTheDeviceModel)
{
    // The cases sit at the edges of the ranges: model 4 starts at 1 and so refuses 0, while model
    // 1 accepts 0 but refuses 25. A null message means the number is accepted.
    const struct {
        int model;
        int rbr;
        const char* message;
    } cases[] = {
        {4, 0, "TDialogMain |Losa vrednost! Koristite brojeve 1-64!"}, {4, 64, nullptr}, {1, 0, nullptr},
        {1, 25, "TDialogMain |Losa vrednost! Koristite brojeve 0-24!"}, {5, 24, nullptr},
        {2, 16, "TDialogMain |Losa vrednost! Koristite brojeve 0-15!"}, {3, 15, nullptr},
    };
    dm.konobari.first();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.model) + "/" + std::to_string(c.rbr));
        // The allowed range depends on the model, so it is set before the field is changed.
        modelKase = c.model;
        if (c.message)
            expectDialogMain();
        const QVariant after = trySet(dm.konobari, "RBR", c.rbr);
        const QStringList shown = newlyShown();
        if (c.message) {
            EXPECT_EQ(shown, QStringList{c.message});
            EXPECT_NE(after.toInt(), c.rbr);
        } else {
            EXPECT_TRUE(shown.isEmpty());
            EXPECT_EQ(after.toInt(), c.rbr);
        }
        dm.konobari.cancel();
    }
}

TEST(ValidacijaPIB, NineDigitsWithMod11CheckDigit)
{
    // These digits agree with ISO 7064 MOD 11,10. Start with 10; for each digit add it, take the
    // remainder by 10 with 0 counted as 10, double it and take the remainder by 11. For 12345678
    // this gives 2, 8, 2, 1, 1, 3, 9, 3, and 11 - 3 = 8 is the check digit.
    EXPECT_EQ(ValidacijaPIB("123456788"), 0);
    EXPECT_EQ(ValidacijaPIB("101234569"), 0);
    // 8 is the right digit for this number, so the other nine must fail.
    for (int d = 0; d <= 9; ++d)
        if (d != 8) {
            EXPECT_EQ(ValidacijaPIB("12345678" + QString::number(d)), -1) << d;
        }
    // Too short, too long, a letter, empty, and a space that still makes nine characters.
    for (const char* bad : {"12345678", "1234567888", "12345678A", "", " 23456788"})
        EXPECT_EQ(ValidacijaPIB(bad), -1) << bad;
}

TEST_P(TableRulesTest, PartnerChecksTaxNumberAndPlace)
{
    ASSERT_TRUE(dm.partner.locate("SIFPARTNER", "2"));
    expectDialogMain();
    EXPECT_EQ(trySet(dm.partner, "PIB", "123456787").toString(), "206543217");
    EXPECT_EQ(newlyShown(), QStringList{"TDialogMain |Losa vrednost za PIB!"});
    // The refusal left the edit open, so the next values go into the same row and are posted
    // together.
    EXPECT_EQ(trySet(dm.partner, "PIB", "123456788").toString(), "123456788");
    expectDialogMain();
    EXPECT_EQ(trySet(dm.partner, "SIFMESTO", "99999").toString(), "21000");
    EXPECT_EQ(newlyShown(), (QStringList{"beep", "TDialogMain GRESKA|Ne postoji mesto sa tom sifrom"}));
    // Moves mesto to its first row; accepting 18000 must then leave it on the row of that place.
    dm.mesto.first();
    EXPECT_EQ(trySet(dm.partner, "SIFMESTO", "18000").toString(), "18000");
    EXPECT_EQ(dm.mesto.field("NAZIV").asString(), "Nis");
    dm.partner.field("ZIRO").setValue("");
    dm.partner.post();
    EXPECT_TRUE(newlyShown().isEmpty());
    EXPECT_TRUE(dm.partner.field("ZIRO").isNull());
}

TEST_P(TableRulesTest, BillHeaderDefaultsAndEntries)
{
    restaurant = true;
    dm.racuni.insert();
    dm.racuni.field("BROJ").setValue(17);
    dm.racuni.field("GOTOVINA").setValue(10.005);
    // A document number of blanks counts as empty, and post fills it from BROJ, here 17.
    dm.racuni.field("BROJ_DOK").setValue("  ");
    dm.racuni.field("SIFPARTNER").setValue("1");
    // The buyer's name is filled in as soon as the partner is set, before any post.
    EXPECT_EQ(dm.racuni.field("NAZIVKUPCA").asString(), "Prodavnica Jug doo");
    expectDialogMain();
    EXPECT_EQ(trySet(dm.racuni, "SIFPARTNER", "77").toString(), "1");
    EXPECT_EQ(newlyShown(), (QStringList{"beep", "TDialogMain GRESKA|Ne postoji partner sa tom sifrom"}));
    dm.racuni.post();
    EXPECT_EQ(dm.racuni.field("BROJ_DOK").asString(), "17");
    EXPECT_EQ(dm.racuni.field("REZIM").asInteger(), 1);
    EXPECT_EQ(dm.racuni.field("OSLPROM").asString(), "NE");
    // 10.005 was entered and is kept rounded to two decimals.
    EXPECT_DOUBLE_EQ(dm.racuni.field("GOTOVINA").asFloat(), 10.01);
    for (const char* f : {"STATUS", "BRSTOLA", "BRFISIS", "GODINA", "ROK", "CEK", "KARTICA"}) {
        EXPECT_FALSE(dm.racuni.field(f).isNull()) << f;
        EXPECT_EQ(dm.racuni.field(f).asInteger(), 0) << f;
    }
    // CLAN gets no default, unlike the fields above.
    EXPECT_TRUE(dm.racuni.field("CLAN").isNull());

    dm.racuni.edit();
    dm.racuni.field("OSLPROM").setText("da");
    EXPECT_EQ(dm.racuni.field("OSLPROM").asString(), "DA");
    // Unknown typed text is dropped silently: the check below finds the one dialog caused by the
    // empty value.
    dm.racuni.field("OSLPROM").setText("x");
    EXPECT_EQ(dm.racuni.field("OSLPROM").asString(), "DA");
    expectDialogMain();
    EXPECT_EQ(trySet(dm.racuni, "OSLPROM", "").toString(), "DA");
    EXPECT_EQ(newlyShown(), QStringList{"TDialogMain GRESKA|Losa vrednost! Izberite neku od vrednosti: DA ili NE!"});
    // REZIM follows the restaurant setting at each post, so this edit turns it from 1 to 0.
    restaurant = false;
    dm.racuni.post();
    EXPECT_EQ(dm.racuni.field("REZIM").asInteger(), 0);
}

TEST_P(TableRulesTest, TablesNeedAPositiveNumberAndCannotBeDeletedWhileOccupied)
{
    ASSERT_TRUE(dm.stolovi.locate("BRSTOLA", 2));
    expectDialogMain();
    EXPECT_EQ(trySet(dm.stolovi, "BRSTOLA", 0).toInt(), 2);
    EXPECT_EQ(newlyShown(), QStringList{"TDialogMain |Losa vrednost! Koristite brojeve vece od 0!"});
    dm.stolovi.cancel();
    // Gives table 2 an order line, which is what blocks its deletion; table 3 has none and can be
    // removed.
    dm.stost.insert();
    dm.stost.field("SIFRA").setValue("1");
    dm.stost.post();
    expectWarning();
    EXPECT_THROW(dm.stolovi.remove(), SilentAbort);
    EXPECT_EQ(newlyShown(), QStringList{"message |Sto nije prazan.Nemoguce brisanje stola!"});
    EXPECT_EQ(one("SELECT count(*) AS Rezultat FROM STOLOVI WHERE BRSTOLA=2"), 1);
    ASSERT_TRUE(dm.stolovi.locate("BRSTOLA", 3));
    dm.stolovi.remove();
    EXPECT_EQ(one("SELECT count(*) AS Rezultat FROM STOLOVI WHERE BRSTOLA=3"), 0);

    dm.stolovi.insert();
    dm.stolovi.field("BRSTOLA").setValue(1);
    dm.stolovi.field("NAZIV").setValue("DUPLI");
    expectWarning();
    EXPECT_THROW(dm.stolovi.post(), SilentAbort);
    EXPECT_EQ(newlyShown(), QStringList{"message |Sto sa tom sifrom vec postoji!"});
    // The demo tables end at 10, so 11 is free.
    dm.stolovi.field("BRSTOLA").setValue(11);
    dm.stolovi.post();
    EXPECT_EQ(dm.stolovi.field("SIFKONOB").asInteger(), -1);
}

TEST_P(TableRulesTest, ComponentMustBeAnExistingArticleAndTakesItsName)
{
    ASSERT_TRUE(dm.artikli.locate("sifra", "6"));
    dm.sastavnica.insert();
    expectDialogMain();
    // The row is new, so a refused code leaves the field null.
    EXPECT_TRUE(trySet(dm.sastavnica, "SIFSAS", "404").isNull());
    EXPECT_EQ(newlyShown(), QStringList{"TDialogMain Greska|NE POSTOJI ARTIKAL SA TOM SIFROM!"});
    EXPECT_TRUE(dm.sastavnica.field("NAZIV").isNull());
    EXPECT_EQ(dm.sastavnica.state(), DataSetState::Insert);
    // The look-up ignores the spaces around the code and finds article 9, but the field keeps the
    // text as entered.
    EXPECT_EQ(trySet(dm.sastavnica, "SIFSAS", " 9 ").toString(), " 9 ");
    EXPECT_EQ(dm.sastavnica.field("NAZIV").asString(), "SUNKA");
    expectDialogMain();
    // The quantity is still missing, so the post is refused.
    EXPECT_THROW(dm.sastavnica.post(), SilentAbort);
    EXPECT_EQ(newlyShown(), QStringList{"TDialogMain Greska|OBAVEZAN UNOS U POLJA SIFRA I KOLICINA"});
}

TEST_P(TableRulesTest, PaymentNumberIsUniquePerBillAndTheInstalmentsWindowDropsARefusedRow)
{
    dm.racuni.insert();
    dm.racuni.field("BROJ").setValue(5);
    dm.racuni.field("GODINA").setValue(2024);
    dm.racuni.post();
    // Opens a payment and fills it in but leaves the post to the caller. BROJ is not set here: it
    // has to come from the current bill.
    auto pay = [&](int rbr) {
        dm.rate.insert();
        dm.rate.field("RBR").setValue(rbr);
        dm.rate.field("IZNOS").setValue(100);
        dm.rate.field("DATUM").setValue(QDateTime(QDate(2024, 3, 1), QTime(10, 0)));
        dm.rate.field("NACIN").setValue(0);
        dm.rate.field("BROJKART").setValue("");
    };
    pay(1);
    dm.rate.post();
    EXPECT_TRUE(dm.rate.field("BROJKART").isNull());
    EXPECT_EQ(dm.rate.field("BROJ").asInteger(), 5);
    pay(1);
    expectWarning();
    EXPECT_THROW(dm.rate.post(), SilentAbort);
    EXPECT_EQ(newlyShown(), QStringList{"message |Redni broj vec postoji!"});
    // The number is now unique but the amount is missing, so the refusal has a different cause.
    dm.rate.field("IZNOS").clear();
    dm.rate.field("RBR").setValue(2);
    // With this flag set, a refused post drops the new row: the set returns to Browse with just
    // the first payment, where other tables keep the row open.
    rateWindow = true;
    expectDialogMain();
    EXPECT_THROW(dm.rate.post(), SilentAbort);
    EXPECT_EQ(newlyShown(),
              QStringList{"TDialogMain Greska|OBAVEZAN UNOS U POLJE RBR,IZNOS,DATUM,NACIN ILI DUPLA SIFRA"});
    EXPECT_EQ(dm.rate.state(), DataSetState::Browse);
    EXPECT_EQ(dm.rate.recordCount(), 1);
}

TEST_P(TableRulesTest, GroupsAndEmptyNames)
{
    dm.grupa.insert();
    dm.grupa.field("SIFGRUPA").setValue("1");
    expectWarning();
    EXPECT_THROW(dm.grupa.post(), SilentAbort);
    EXPECT_EQ(newlyShown(), QStringList{"message |Grupa sa tom sifrom vec postoji!"});
    // A free code lets the same row be posted, and its empty name becomes null.
    dm.grupa.field("SIFGRUPA").setValue("9");
    dm.grupa.field("NAZIV").setValue("");
    dm.grupa.post();
    EXPECT_TRUE(dm.grupa.field("NAZIV").isNull());
}

INSTANTIATE_TEST_SUITE_P(Kinds, TableRulesTest, testing::ValuesIn(storeKinds()), kindName);

} // namespace kasomir::test
