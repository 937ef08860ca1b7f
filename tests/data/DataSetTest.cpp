#include "core/SilentAbort.h"
#include "data/DataError.h"
#include "data/DataSetModel.h"
#include "data/Query.h"
#include "data/Table.h"
#include "tests/data/StoreFixture.h"

namespace kasomir::test {

class DataSetTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        db.open(tipBaze(), folder());
    }
    int count(const QString& sql, const QVariantMap& params = {})
    {
        Query q(db, sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            q.setParam(it.key(), it.value());
        q.open();
        return q.field(0).asInteger();
    }
    void addArticle(Table& t, const QString& sifra, const QString& naziv, double cena)
    {
        t.insert();
        t.field("sifra").setValue(sifra);
        t.field("naziv").setValue(naziv);
        t.field("cena").setValue(cena);
        t.field("stopa").setValue(0);
        t.field("lager").setValue(0);
        t.post();
    }
    Database db;
};

TEST_P(DataSetTest, EditInsertCancelAndPostWriteTheRowAndKeepTypes)
{
    Table artikli(db, "artikli");
    artikli.open();
    ASSERT_TRUE(artikli.locate("sifra", "1"));
    EXPECT_EQ(artikli.fieldByName("NAZIV").asString(), "HLEB");
    EXPECT_DOUBLE_EQ(artikli.field("cena").asFloat(), 50.0);
    EXPECT_TRUE(artikli.field("barkod").isNull());

    artikli.edit();
    EXPECT_EQ(artikli.state(), DataSetState::Edit);
    artikli.field("cena").setValue(55.555);
    EXPECT_DOUBLE_EQ(artikli.field("cena").asFloat(), 55.56);
    artikli.cancel();
    EXPECT_DOUBLE_EQ(artikli.field("cena").asFloat(), 50.0);

    artikli.edit();
    artikli.field("cena").setText("61,5");
    artikli.field("lager").setValue(1.23456);
    artikli.post();
    EXPECT_EQ(artikli.state(), DataSetState::Browse);
    EXPECT_EQ(artikli.field("cena").asString(), "61,5");

    addArticle(artikli, "NOVI  ", "NOVI ARTIKAL", 10);
    EXPECT_EQ(artikli.field("sifra").asString(), "NOVI");

    Table again(db, "artikli");
    again.setFilter({{"sifra", "1"}});
    again.open();
    ASSERT_EQ(again.recordCount(), 1);
    EXPECT_DOUBLE_EQ(again.field("cena").asFloat(), 61.5);
    EXPECT_DOUBLE_EQ(again.field("lager").asFloat(), 1.235);
    EXPECT_EQ(count("select count(*) from artikli where sifra=:s", {{"s", "NOVI"}}), 1);
}

TEST_P(DataSetTest, SettingOutsideEditingOrAWrongTypeIsAnError)
{
    Table artikli(db, "artikli");
    artikli.open();
    EXPECT_THROW(artikli.field("naziv").setValue("X"), DataError);
    artikli.edit();
    EXPECT_THROW(artikli.field("cena").setValue("abc"), DataError);
    EXPECT_THROW(artikli.field("nema"), DataError);
}

TEST_P(DataSetTest, RefusingValidatorKeepsTheOldValueAndChangeFiresOnlyOnNewValues)
{
    Table artikli(db, "artikli");
    artikli.open();
    artikli.locate("sifra", "1");
    int changes = 0;
    artikli.field("stopa").onValidate = [](Field&, const QVariant& v) {
        if (v.toInt() > 8)
            silentAbort();
    };
    artikli.field("stopa").onChange = [&changes](Field&) { ++changes; };
    artikli.edit();
    EXPECT_THROW(artikli.field("stopa").setValue(9), SilentAbort);
    EXPECT_EQ(artikli.field("stopa").asInteger(), 0);
    artikli.field("stopa").setValue(0);
    EXPECT_EQ(changes, 0);
    artikli.field("stopa").setValue(2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(artikli.state(), DataSetState::Edit);
}

TEST_P(DataSetTest, RefusedPostStaysInEditingAndWritesNothing)
{
    Table grupa(db, "GRUPA");
    grupa.open();
    bool refuse = true;
    grupa.beforePost = [&refuse](DataSet&) {
        if (refuse)
            silentAbort();
    };
    grupa.insert();
    grupa.field("SIFGRUPA").setValue("9");
    EXPECT_THROW(grupa.post(), SilentAbort);
    EXPECT_EQ(grupa.state(), DataSetState::Insert);
    EXPECT_EQ(grupa.field("SIFGRUPA").asString(), "9");
    EXPECT_EQ(count("select count(*) from GRUPA where SIFGRUPA='9'"), 0);
    refuse = false;
    grupa.post();
    EXPECT_EQ(count("select count(*) from GRUPA where SIFGRUPA='9'"), 1);
}

TEST_P(DataSetTest, DuplicateKeyReachesThePostErrorRuleAsKeyViolation)
{
    Table konobari(db, "KONOBARI");
    konobari.open();
    QStringList errors;
    konobari.onPostError = [&errors](DataSet&, const QString& e) {
        errors << e;
        silentAbort();
    };
    konobari.insert();
    konobari.field("RBR").setValue(3);
    konobari.field("SIFKONOB").setValue("2");
    EXPECT_THROW(konobari.post(), SilentAbort);
    konobari.field("SIFKONOB").clear();
    EXPECT_THROW(konobari.post(), SilentAbort);
    EXPECT_EQ(konobari.state(), DataSetState::Insert);
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors[0], "Key violation.");
    EXPECT_NE(errors[1], "Key violation.");

    konobari.cancel();
    konobari.locate("SIFKONOB", "1");
    konobari.edit();
    konobari.field("SIFKONOB").setValue("2");
    EXPECT_THROW(konobari.post(), SilentAbort);
    EXPECT_EQ(errors.last(), "Key violation.");
    konobari.field("SIFKONOB").setValue("1");
    konobari.field("NAZIV").setValue("Sef");
    konobari.post();
    EXPECT_EQ(count("select count(*) from KONOBARI where NAZIV='Sef' and SIFKONOB='1'"), 1);

    Table bare(db, "GRUPA");
    bare.open();
    bare.insert();
    bare.field("SIFGRUPA").setValue("1");
    EXPECT_THROW(bare.post(), DataError);
}

TEST_P(DataSetTest, DeleteAsksItsRuleAndMovesToTheNextRow)
{
    Table stolovi(db, "STOLOVI");
    stolovi.setSort("BRSTOLA ASC");
    stolovi.open();
    stolovi.beforeDelete = [](DataSet& ds) {
        if (ds.field("BRSTOLA").asInteger() == 1)
            silentAbort();
    };
    EXPECT_THROW(stolovi.remove(), SilentAbort);
    stolovi.next();
    stolovi.remove();
    EXPECT_EQ(stolovi.recordCount(), 9);
    EXPECT_EQ(stolovi.field("BRSTOLA").asInteger(), 3);
    EXPECT_EQ(count("select count(*) from STOLOVI"), 9);
}

TEST_P(DataSetTest, NavigationSortLocateAndFilter)
{
    Table artikli(db, "artikli");
    artikli.setSort("NAZIV ASC");
    artikli.open();
    QStringList names;
    for (artikli.first(); !artikli.eof(); artikli.next())
        names << artikli.field("naziv").asString();
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(names, sorted);
    EXPECT_EQ(names.size(), artikli.recordCount());

    artikli.setSort("cena DESC, naziv");
    artikli.first();
    EXPECT_EQ(artikli.field("naziv").asString(), "SUNKA");
    for (const char* bad : {"NAZIV; DROP TABLE artikli", "nema ASC", "NAZIV UP", "NAZIV ASC DESC"})
        EXPECT_THROW(artikli.setSort(bad), DataError) << bad;
    EXPECT_EQ(artikli.sort(), "cena DESC, naziv");

    EXPECT_TRUE(artikli.locate("NAZIV", "pica capriciosa"));
    EXPECT_EQ(artikli.field("sifra").asString(), "7");
    EXPECT_FALSE(artikli.locate("NAZIV", "pica"));
    EXPECT_EQ(artikli.field("sifra").asString(), "7");

    artikli.setFilter({{"VRSTA", "J"}});
    EXPECT_EQ(artikli.recordCount(), 2);
    artikli.setFilter({{"naziv", "%' OR 1=1 --", FilterTerm::Match::Like}});
    EXPECT_TRUE(artikli.isEmpty());
    EXPECT_TRUE(artikli.eof());
    artikli.setFilter({{"naziv", "s%", FilterTerm::Match::Like}});
    EXPECT_EQ(artikli.recordCount(), 3);
    EXPECT_THROW(artikli.setFilter({{"nema", "1"}}), DataError);
}

TEST_P(DataSetTest, DetailFollowsItsMastersKeyAndFillsItOnInsert)
{
    Table artikli(db, "artikli");
    Table sastav(db, "SASTAV");
    artikli.open();
    sastav.setMaster(artikli, {{"SIFRA", "sifra"}});
    sastav.open();
    artikli.locate("sifra", "7");
    EXPECT_EQ(sastav.recordCount(), 2);
    artikli.locate("sifra", "1");
    EXPECT_TRUE(sastav.isEmpty());

    sastav.insert();
    EXPECT_EQ(sastav.field("SIFRA").asString(), "1");
    sastav.field("SIFSAS").setValue("10");
    sastav.field("KOLICINA").setValue(1);
    sastav.post();
    artikli.locate("sifra", "7");
    artikli.locate("sifra", "1");
    EXPECT_EQ(sastav.recordCount(), 1);
    EXPECT_EQ(sastav.field("SIFSAS").asString(), "10");
}

TEST_P(DataSetTest, QueryBindsNamedParametersAndReadsNullsAsZero)
{
    Query q(db, "select max(brrac)+1 AS Broj  from prodato where godina=:god");
    q.setParam("GOD", 2024);
    q.open();
    EXPECT_TRUE(q.field("broj").isNull());
    EXPECT_EQ(q.field("Broj").asInteger(), 0);
    EXPECT_EQ(q.field("Broj").asString(), "");
    q.close();
    q.setSql("select naziv AS Rezultat from artikli where sifra=:s");
    q.setParam("s", "1' OR '1'='1");
    q.open();
    EXPECT_TRUE(q.isEmpty());
    q.setParam("nepoznat", 1);
    q.close();
    EXPECT_THROW(q.open(), DataError);
    EXPECT_THROW(Query(db, "select * from nema").open(), DataError);
}

TEST_P(DataSetTest, ModelShowsRowsAndEditsThroughTheDataset)
{
    Table mesto(db, "MESTO");
    mesto.setSort("NAZIV ASC");
    mesto.open();
    DataSetModel model(mesto);
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "NAZIV");
    EXPECT_EQ(model.index(0, 1).data().toString(), "Beograd");
    EXPECT_TRUE(model.setData(model.index(1, 1), "Nis grad"));
    EXPECT_EQ(mesto.state(), DataSetState::Edit);
    EXPECT_EQ(model.index(1, 1).data().toString(), "Nis grad");
    mesto.post();
    mesto.field("NAZIV").onValidate = [](Field&, const QVariant&) { silentAbort(); };
    EXPECT_FALSE(model.setData(model.index(0, 1), "X"));
    EXPECT_EQ(model.index(0, 1).data().toString(), "Beograd");
    Table stolovi(db, "STOLOVI");
    EXPECT_EQ(DataSetModel(stolovi).headerData(0, Qt::Horizontal).toString(), "BR.STOLA");
}

INSTANTIATE_TEST_SUITE_P(Kinds, DataSetTest, testing::ValuesIn(storeKinds()), kindName);

} // namespace kasomir::test
