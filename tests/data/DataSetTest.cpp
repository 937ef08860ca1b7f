/*
 * Runs Table, Query and DataSetModel against a store for each kind that storeKinds() gives, then
 * checks two number and date helpers that need no store. A Table holds the rows it read, so a test
 * that must prove a write reads it back through a second Table or a count query. Handlers set on a
 * table or field refuse by calling silentAbort(), which reaches the caller as SilentAbort, while
 * faults in names, values or SQL arrive as DataError. Changes made with db.execute() go past the
 * open tables, and several tests use that to tell rows held from rows read again.
 */
#include "core/SilentAbort.h"
#include "data/DataError.h"
#include "data/DataSetModel.h"
#include "data/Query.h"
#include "data/Table.h"
#include "tests/data/StoreFixture.h"

#include <algorithm>

namespace kasomir::test {

using namespace Qt::StringLiterals;

// The database is a member of the fixture and the tables are locals of the test bodies, so each
// table is destroyed before the connection it was built on.
class DataSetTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        db.open(tipBaze(), folder());
    }
    // Reads the store through a Query of its own, so the answer does not depend on the rows some
    // Table still holds. Keys in params are parameter names without the colon. A null result reads
    // as 0, so an aggregate such as max() over no rows looks the same as a real zero here.
    int count(const QString& sql, const QVariantMap& params = {})
    {
        Query q(db, sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            q.setParam(it.key(), it.value());
        q.open();
        return q.field(0).asInteger();
    }
    // Posts one article and leaves t on it, so callers can read the new row straight away. Rate
    // and stock are set to 0, which matters to a test that later locates by stopa: an added
    // article matches 0 as well.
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
    // Rounding to the two decimals of cena happens when the value is set, not at the post: 55.555
    // already reads 55.56 while the row is still being edited. Cancel then brings back the 50.0
    // that was read.
    artikli.field("cena").setValue(55.555);
    EXPECT_DOUBLE_EQ(artikli.field("cena").asFloat(), 55.56);
    artikli.cancel();
    EXPECT_DOUBLE_EQ(artikli.field("cena").asFloat(), 50.0);

    artikli.edit();
    // setText takes the decimal comma that asString gives back, while setValue takes a number. The
    // lager value set next has three decimals to keep, so 1.23456 is stored as 1.235.
    artikli.field("cena").setText("61,5");
    artikli.field("lager").setValue(1.23456);
    artikli.post();
    EXPECT_EQ(artikli.state(), DataSetState::Browse);
    EXPECT_EQ(artikli.field("cena").asString(), "61,5");

    addArticle(artikli, "NOVI  ", "NOVI ARTIKAL", 10);
    EXPECT_EQ(artikli.field("sifra").asString(), "NOVI");

    // A second table has to read the row from the store, so these values prove what was written
    // rather than what artikli kept in memory. The key posted as "NOVI" with trailing blanks is
    // found below without them.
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
    // Without this edit the next line would throw because of the state, as the line above did, and
    // would say nothing about a text that is not a number.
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
    // The validator runs before the value is taken: 9 is above 8, so the set throws, the field
    // still reads 0 and onChange stays silent. Setting 0 over 0 passes the validator but is no
    // change either, so the counter first moves at 2.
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
    // The flag is captured by reference, so the same handler refuses the first post and lets the
    // second through. Between them the row must stay in Insert with its values, or the second post
    // would have nothing to write.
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
    // The handler receives the text of the failure and then aborts, so post() throws SilentAbort
    // in place of the DataError seen at the end of this test, where GRUPA has no handler.
    konobari.onPostError = [&errors](DataSet&, const QString& e) {
        errors << e;
        silentAbort();
    };
    konobari.insert();
    konobari.field("RBR").setValue(3);
    konobari.field("SIFKONOB").setValue("2");
    EXPECT_THROW(konobari.post(), SilentAbort);
    // An empty key fails the post too, but must not be reported as a duplicate. Code that reacts
    // to the "Key violation." text relies on the two being told apart.
    konobari.field("SIFKONOB").clear();
    EXPECT_THROW(konobari.post(), SilentAbort);
    EXPECT_EQ(konobari.state(), DataSetState::Insert);
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors[0], "Key violation.");
    EXPECT_NE(errors[1], "Key violation.");

    konobari.cancel();
    konobari.locate("SIFKONOB", "1");
    konobari.edit();
    // Changing the key of a stored row to one already taken is the same violation as inserting it.
    // The failed post leaves the row in editing, so its own key can be put back and posted with a
    // new name.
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
    // The table starts on BRSTOLA 1, which the handler refuses, and a refused removal leaves the
    // place where it was. next() therefore reaches 2, its removal lands on 3, and 9 of the 10
    // tables remain.
    EXPECT_THROW(stolovi.remove(), SilentAbort);
    stolovi.next();
    stolovi.remove();
    EXPECT_EQ(stolovi.recordCount(), 9);
    EXPECT_EQ(stolovi.field("BRSTOLA").asInteger(), 3);
    EXPECT_EQ(count("select count(*) from STOLOVI"), 9);
}

TEST_P(DataSetTest, RowsStoredInReverseOrTiedComeInTheOrderAskedFor)
{
    Table stolovi(db, "STOLOVI");
    // Walks the whole dataset from the first row and leaves it at the end, so a caller that needs
    // a current row must move again.
    const auto column = [&](const char* name) {
        QList<qint64> out;
        for (stolovi.first(); !stolovi.eof(); stolovi.next())
            out << stolovi.field(name).asInteger();
        return out;
    };
    stolovi.setSort("BRSTOLA DESC");
    stolovi.open();
    EXPECT_EQ(column("BRSTOLA"), (QList<qint64>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    // Every table is free: ties keep the stored order.
    stolovi.setSort("SIFKONOB DESC");
    // A descending order made by reading an ascending one backwards would give 10 down to 1 here.
    EXPECT_EQ(column("BRSTOLA"), (QList<qint64>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_P(DataSetTest, RowsStoredInSeveralRunsComeInTheOrderAskedForTiesInTheStoredOrder)
{
    // Waiters 3,4,4,1,2,2,5,0,1,3 on tables 1..10: rising, falling and tied runs.
    const QList<qint64> waiters{3, 4, 4, 1, 2, 2, 5, 0, 1, 3};
    for (int table = 1; table <= 10; ++table)
        db.execute("UPDATE STOLOVI SET SIFKONOB=:k WHERE BRSTOLA=:t", {{"k", waiters[table - 1]}, {"t", table}});
    Table stolovi(db, "STOLOVI");
    stolovi.open();
    for (const bool descending : {false, true}) {
        QList<qint64> expected{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        // Sorts table numbers by their waiter, swapping the comparison for descending instead of
        // reversing the result, so ties stay in table order both ways. Ascending gives 8, 4, 9, 5,
        // 6, 1, 10, 2, 3, 7 and descending gives 7, 2, 3, 1, 10, 5, 6, 4, 9, 8.
        std::stable_sort(expected.begin(), expected.end(), [&](qint64 a, qint64 b) {
            return descending ? waiters[a - 1] > waiters[b - 1] : waiters[a - 1] < waiters[b - 1];
        });
        stolovi.setSort(descending ? "SIFKONOB DESC" : "SIFKONOB ASC");
        QList<qint64> tables;
        for (stolovi.first(); !stolovi.eof(); stolovi.next())
            tables << stolovi.field("BRSTOLA").asInteger();
        EXPECT_EQ(tables, expected) << (descending ? "descending" : "ascending");
    }
}

// Names alike in their first eight or sixteen letters (a brand, a kind of goods) and told apart
// after them, or only by letter case, order as their whole text does.
TEST_P(DataSetTest, NamesAlikeInTheirFirstWordsOrderByTheirWholeText)
{
    const QStringList names{"ARTIKAL 1000", "artikal 101", "Mleko sveze 2,8% 1l", "MLEKO SVEZE 2,8% 0,5l",
                            "mleko sveze 2,8% 1L", "Mleko sveze", "ARTIKAL 10", "Mleko sveze 2,8% 1l Z"};
    Table artikli(db, "artikli");
    artikli.open();
    for (int i = 0; i < names.size(); ++i)
        addArticle(artikli, QStringLiteral("N%1").arg(i), names[i], 1);
    artikli.setFilter({{"sifra", "N%", FilterTerm::Match::Like}});
    artikli.setSort("NAZIV ASC");
    QStringList expected = names;
    // The comparison folds case over the full text. "ARTIKAL 10" comes before "ARTIKAL 1000",
    // which comes before "artikal 101", since the characters decide and not the numbers. The two
    // names that differ only in case, posted as N2 and N4, tie, and the stable sort keeps them in
    // that order.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const QString& a, const QString& b) { return a.toCaseFolded() < b.toCaseFolded(); });
    QStringList sorted;
    for (artikli.first(); !artikli.eof(); artikli.next())
        sorted << artikli.field("naziv").asString();
    EXPECT_EQ(sorted, expected);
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
    // The same order again puts a row posted since where it belongs.
    artikli.insert();
    artikli.field("sifra").setValue("99");
    artikli.field("naziv").setValue("ZLATO");
    artikli.field("cena").setValue(5000);
    artikli.field("stopa").setValue(0);
    artikli.field("lager").setValue(1);
    artikli.post();
    artikli.setSort("cena DESC, naziv");
    artikli.first();
    EXPECT_EQ(artikli.field("naziv").asString(), "ZLATO");
    artikli.remove();
    // A sort is checked against the table's fields and the two directions before it replaces the
    // one in force. Trailing SQL, an unknown field, a wrong direction and a doubled direction all
    // throw, and the earlier sort is still reported afterwards.
    for (const char* bad : {"NAZIV; DROP TABLE artikli", "nema ASC", "NAZIV UP", "NAZIV ASC DESC"})
        EXPECT_THROW(artikli.setSort(bad), DataError) << bad;
    EXPECT_EQ(artikli.sort(), "cena DESC, naziv");

    // locate compares the whole text without regard to case, so "pica" alone does not find the
    // article that "pica capriciosa" does. A search that fails leaves the current row as it was.
    EXPECT_TRUE(artikli.locate("NAZIV", "pica capriciosa"));
    EXPECT_EQ(artikli.field("sifra").asString(), "7");
    EXPECT_FALSE(artikli.locate("NAZIV", "pica"));
    EXPECT_EQ(artikli.field("sifra").asString(), "7");

    artikli.setFilter({{"VRSTA", "J"}});
    EXPECT_EQ(artikli.recordCount(), 2);
    // The value is bound, not pasted into the SQL: the quote is an ordinary character and only the
    // leading % is a wildcard. Pasted in, the text would have made the condition true for all
    // rows.
    artikli.setFilter({{"naziv", "%' OR 1=1 --", FilterTerm::Match::Like}});
    EXPECT_TRUE(artikli.isEmpty());
    EXPECT_TRUE(artikli.eof());
    artikli.setFilter({{"naziv", "s%", FilterTerm::Match::Like}});
    EXPECT_EQ(artikli.recordCount(), 3);
    EXPECT_THROW(artikli.setFilter({{"nema", "1"}}), DataError);

    // Switching a filter off that is off already reads nothing again (the place stays).
    artikli.clearFilter();
    const int all = artikli.recordCount();
    artikli.setRecNo(3);
    // Deleting past the table makes a new read visible. The count and the place are unchanged
    // after the idle clearFilter(), so nothing was read. Once a real filter has been set and
    // cleared, the count drops by one.
    db.execute("DELETE FROM artikli WHERE sifra='7'");
    artikli.clearFilter();
    EXPECT_EQ(artikli.recordCount(), all);
    EXPECT_EQ(artikli.recNo(), 3);
    artikli.setFilter({{"naziv", "s%", FilterTerm::Match::Like}});
    EXPECT_EQ(artikli.recordCount(), 3);
    artikli.clearFilter();
    EXPECT_EQ(artikli.recordCount(), all - 1);
}

// A locate lands on the first matching row in the order held, however the rows moved since they
// were read: sorted again, a row posted at the end, rows removed before it.
TEST_P(DataSetTest, LocateFindsTheFirstMatchInTheOrderHeldAfterSortsPostsAndRemovals)
{
    Table artikli(db, "artikli");
    artikli.setSort("NAZIV ASC");
    artikli.open();
    const auto located = [&](const char* field, const QVariant& value) {
        return artikli.locate(field, value) ? artikli.field("naziv").asString() : QStringLiteral("(none)");
    };
    EXPECT_EQ(located("stopa", 1), "SIR");
    // Sorting changes which match comes first: of the articles with stopa 1, SIR leads by
    // ascending name and SUNKA by descending. A lookup kept from before the sort would still land
    // on SIR.
    artikli.setSort("NAZIV DESC");
    EXPECT_EQ(located("stopa", 1), "SUNKA");
    addArticle(artikli, "11", "AJVAR", 300);
    EXPECT_EQ(located("sifra", "11"), "AJVAR");
    EXPECT_EQ(located("stopa", 0), "SOK OD NARANDZE");
    // SUNKA, the first row, and HLEB, the last before AJVAR, go: every row after them moves up.
    ASSERT_EQ(located("sifra", "9"), "SUNKA");
    artikli.remove();
    ASSERT_EQ(located("sifra", "1"), "HLEB");
    artikli.remove();
    EXPECT_EQ(located("sifra", "11"), "AJVAR");
    EXPECT_EQ(artikli.recNo(), artikli.recordCount());
    EXPECT_EQ(located("stopa", 1), "SIR");
    EXPECT_EQ(located("sifra", "10"), "KESA");
    // A row another writer stored since is not among the rows held: not found, the row stays.
    db.execute("INSERT INTO artikli (sifra,naziv,cena,stopa,lager,MINLAG) VALUES ('12','ZEC',1,1,0,0)");
    EXPECT_EQ(located("sifra", "12"), "(none)");
    EXPECT_EQ(artikli.field("naziv").asString(), "KESA");
    // Only a new read brings in the row stored past the table. ZEC then leads the descending names
    // and also has stopa 1, so it takes over from SIR as the first match.
    artikli.requery();
    EXPECT_EQ(located("stopa", 1), "ZEC");
}

TEST_P(DataSetTest, DetailFollowsItsMastersKeyAndFillsItOnInsert)
{
    Table artikli(db, "artikli");
    Table sastav(db, "SASTAV");
    artikli.open();
    // Each pair names the detail's field first and the master's second. The same link selects the
    // detail rows when the master moves and fills SIFRA when a detail row is inserted.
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
    // Moving the master away and back makes the detail select its rows again, so the count of 1
    // covers the stored line and not just the row left over from the post.
    artikli.locate("sifra", "7");
    artikli.locate("sifra", "1");
    EXPECT_EQ(sastav.recordCount(), 1);
    EXPECT_EQ(sastav.field("SIFSAS").asString(), "10");

    // A new master row has no key yet, so no details.
    artikli.locate("sifra", "7");
    artikli.insert();
    EXPECT_TRUE(sastav.isEmpty());
    artikli.cancel();
    EXPECT_EQ(sastav.recordCount(), 2);
}

// Opened to be read when used, a table and the detail opened after it read nothing until one of
// them is used: what another program wrote in between is there, in the order asked for.
TEST_P(DataSetTest, ATableOpenedWhenUsedAndItsDetailReadTheirRowsAtTheFirstUse)
{
    Table artikli(db, "artikli");
    Table sastav(db, "SASTAV");
    sastav.setMaster(artikli, {{"SIFRA", "sifra"}});
    artikli.setSort("NAZIV ASC");
    artikli.openWhenUsed();
    sastav.open();
    EXPECT_TRUE(artikli.active());
    EXPECT_TRUE(sastav.active());

    // Opens a connection of its own for the one statement, so the tables under test learn of the
    // change only if they read the store after it.
    const auto otherProgram = [this](const QString& sql) {
        Database other;
        other.open(tipBaze(), folder());
        other.execute(sql);
    };
    otherProgram("update artikli set naziv='AAA' where sifra='7'");
    // Filter, sort and requery before the first use are taken by the read.
    sastav.requery();
    artikli.setSort("NAZIV DESC");
    artikli.setSort("NAZIV ASC");
    // The first use is on the detail, which needs the master's key, so the master has to be read
    // first. Article 7, renamed to AAA, now sorts first and has two lines. Had artikli been read
    // when it was opened, another article would be current.
    EXPECT_EQ(sastav.recordCount(), 2);
    EXPECT_EQ(artikli.recNo(), 1);
    EXPECT_EQ(artikli.field("sifra").asString(), "7");
    const int articles = artikli.recordCount();
    EXPECT_EQ(count("select count(*) from artikli"), articles);

    // Reopened to be read when used, a grid showing it reads it.
    artikli.close();
    artikli.setFilter({{"sifra", "7"}});
    artikli.openWhenUsed();
    DataSetModel model(artikli);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.index(0, artikli.field("naziv").index()).data().toString(), "AAA");
    EXPECT_EQ(sastav.recordCount(), 2);
}

// A read that fails at the first use is an error of that use; the rows are read at the next.
TEST_P(DataSetTest, ARowsReadFailingAtTheFirstUseIsTriedAgainAtTheNext)
{
    if (GetParam() == DatabaseKind::Dbf)
        GTEST_SKIP() << "a DBF table cannot be taken away under an open connection";
    Table mesto(db, "MESTO");
    mesto.openWhenUsed();
    db.execute("alter table MESTO rename to MESTO_VAN");
    // The failed read must leave the table open and still waiting for its rows. If it counted as
    // done, the calls after the rename back would see an empty table instead of 3 rows.
    EXPECT_THROW(mesto.first(), DataError);
    EXPECT_TRUE(mesto.active());
    db.execute("alter table MESTO_VAN rename to MESTO");
    EXPECT_EQ(mesto.recordCount(), 3);
    EXPECT_FALSE(mesto.eof());
}

TEST_P(DataSetTest, QueryBindsNamedParametersAndReadsNullsAsZero)
{
    Query q(db, "select max(brrac)+1 AS Broj  from prodato where godina=:god");
    // Parameter names match without regard to case, as GOD fills :god. With no bills for the year
    // max() is null, and null plus 1 is still null, which the field reports as null, as 0 and as
    // empty text.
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
    // A parameter the SQL does not have is accepted here and becomes an error at open(), so a
    // mistyped name shows up only when the query runs.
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
    // Writing through the model puts the dataset into Edit by itself but does not post, so the
    // change needs the post() below to be stored.
    EXPECT_TRUE(model.setData(model.index(1, 1), "Nis grad"));
    EXPECT_EQ(mesto.state(), DataSetState::Edit);
    EXPECT_EQ(model.index(1, 1).data().toString(), "Nis grad");
    mesto.post();
    mesto.field("NAZIV").onValidate = [](Field&, const QVariant&) { silentAbort(); };
    // The model turns the validator's SilentAbort into a false return, so no exception passes
    // through setData() to its caller.
    EXPECT_FALSE(model.setData(model.index(0, 1), "X"));
    EXPECT_EQ(model.index(0, 1).data().toString(), "Beograd");
    Table stolovi(db, "STOLOVI");
    // This table is not opened: headings come from its definition, and show a label that may
    // differ from the field name.
    EXPECT_EQ(DataSetModel(stolovi).headerData(0, Qt::Horizontal).toString(), "BR.STOLA");
}

TEST_P(DataSetTest, SortAndLocateIgnoreLetterCaseBeyondAscii)
{
    Table artikli(db, "artikli");
    artikli.open();
    // Cyrillic, which both kinds store (the DBF files hold code page 1251).
    addArticle(artikli, "X1", u"Чоколада"_s, 1);
    addArticle(artikli, "X2", u"чај"_s, 1);
    addArticle(artikli, "X3", "CAJ", 1);
    addArticle(artikli, "X4", "caj", 1);
    artikli.setFilter({{"sifra", "X", FilterTerm::Match::BeginsWith}});
    const auto names = [&] {
        QStringList out;
        for (artikli.first(); !artikli.eof(); artikli.next())
            out << artikli.field("naziv").asString();
        return out;
    };
    // Equal names keep the order they were stored in, either way.
    artikli.setSort("NAZIV ASC");
    EXPECT_EQ(names(), (QStringList{"CAJ", "caj", u"чај"_s, u"Чоколада"_s}));
    artikli.setSort("NAZIV DESC");
    EXPECT_EQ(names(), (QStringList{u"Чоколада"_s, u"чај"_s, "CAJ", "caj"}));

    artikli.setSort("NAZIV ASC");
    EXPECT_TRUE(artikli.locate("naziv", u"ЧАЈ"_s));
    EXPECT_EQ(artikli.field("sifra").asString(), "X2");
    EXPECT_TRUE(artikli.locate("naziv", "Caj"));
    EXPECT_EQ(artikli.field("sifra").asString(), "X3");
    EXPECT_TRUE(artikli.locate("sifra", "x4"));
    EXPECT_EQ(artikli.field("naziv").asString(), "caj");
    // A prefix search finds names that start with the text given, not names the text starts with:
    // "caja" does not find "caj", and the row stays on X1.
    EXPECT_TRUE(artikli.locatePrefix("naziv", u"чО"_s));
    EXPECT_EQ(artikli.field("sifra").asString(), "X1");
    EXPECT_FALSE(artikli.locatePrefix("naziv", "caja"));
    EXPECT_EQ(artikli.field("sifra").asString(), "X1");
}

TEST_P(DataSetTest, RowsAreReadWhenUsedInEitherDirectionAndARowGoneMeanwhileShowsEmpty)
{
    db.execute("BEGIN");
    // Names fall as keys rise: 5000 is "ZZ 999" and 5299 is "ZZ 700". All numbers have three
    // digits, so text order equals number order, and walking back from the last row gives the keys
    // from 5000 upwards.
    for (int i = 0; i < 300; ++i)
        db.execute("INSERT INTO artikli (sifra,naziv,cena,stopa,lager,MINLAG) VALUES (:s,:n,1,0,0,0)",
                   {{"s", QString::number(5000 + i)}, {"n", QStringLiteral("ZZ %1").arg(999 - i)}});
    db.execute("COMMIT");
    Table artikli(db, "artikli");
    artikli.setFilter({{"naziv", "ZZ ", FilterTerm::Match::BeginsWith}});
    artikli.setSort("NAZIV ASC");
    artikli.open();
    ASSERT_EQ(artikli.recordCount(), 300);
    QStringList backwards;
    for (artikli.last(); !artikli.bof(); artikli.prior())
        backwards << artikli.field("sifra").asString();
    ASSERT_EQ(backwards.size(), 300);
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(backwards[i], QString::number(5000 + i));

    artikli.requery();
    // The row goes after the 300 were counted but before its values are needed. It keeps its
    // place, last at model row 299, and shows empty text, while locate() passes over it. Its
    // neighbour 5001 is at model row 298, which is recNo 299 because recNo counts from 1.
    db.execute("DELETE FROM artikli WHERE sifra='5000'");
    DataSetModel model(artikli);
    EXPECT_EQ(model.index(299, 2).data().toString(), "");
    EXPECT_EQ(model.index(298, 2).data().toString(), "ZZ 998");
    EXPECT_FALSE(artikli.locate("sifra", "5000"));
    EXPECT_TRUE(artikli.locate("sifra", "5001"));
    EXPECT_EQ(artikli.recNo(), 299);
}

TEST_P(DataSetTest, GridShowsDecimalsWithTheirScaleWhileAsStringKeepsThePlainText)
{
    Table artikli(db, "artikli");
    artikli.open();
    addArticle(artikli, "X1", "ULJE", 120);
    artikli.edit();
    artikli.field("lager").setValue(1.5);
    artikli.post();
    DataSetModel model(artikli);
    const int row = artikli.recNo() - 1;
    EXPECT_EQ(model.index(row, artikli.field("cena").index()).data().toString(), "120,00");
    EXPECT_EQ(model.index(row, artikli.field("lager").index()).data().toString(), "1,500");
    EXPECT_EQ(artikli.field("cena").asString(), "120");
    EXPECT_EQ(artikli.field("lager").asString(), "1,5");
}

// Amounts with two decimals and quantities with three, the thousands grouped, whether the
// store holds them as decimals or as floating values, in a table or read by a query; an
// edited number has no thousands separators.
TEST_P(DataSetTest, GridShowsAmountsAndQuantitiesInOneForm)
{
    Table artikli(db, "artikli");
    artikli.open();
    addArticle(artikli, "X1", "ULJE", 1200);
    Table stost(db, "STOST");
    stost.open();
    stost.insert();
    stost.field("RBR").setValue(1);
    stost.field("BRSTOLA").setValue(4);
    stost.field("CENA").setValue(1200);
    stost.field("KOLICINA").setValue(2);
    stost.field("IZNOS").setValue(2400.5);
    stost.post();
    Query ture(db, "SELECT CENA, KOLICINA, IZNOS AS UKUPNO, IZNOS * 2 AS DVAPUT FROM STOST WHERE BRSTOLA = 4");
    ture.open();

    // Builds a model for the dataset's current row, so each dataset must already stand on the row
    // to be shown. The role picks between the grouped display text and the text offered for
    // editing.
    const auto shown = [](DataSet& ds, const char* field, int role = Qt::DisplayRole) {
        DataSetModel model(ds);
        return model.index(ds.recNo() - 1, ds.field(field).index()).data(role).toString();
    };
    EXPECT_EQ(shown(artikli, "cena"), "1.200,00");
    EXPECT_EQ(shown(artikli, "cena", Qt::EditRole), "1200,00");
    EXPECT_EQ(shown(stost, "CENA"), "1.200,00");
    EXPECT_EQ(shown(stost, "KOLICINA"), "2,000");
    EXPECT_EQ(shown(stost, "IZNOS"), "2.400,50");
    EXPECT_EQ(shown(stost, "IZNOS", Qt::EditRole), "2400,5");
    EXPECT_EQ(shown(ture, "CENA"), "1.200,00");
    EXPECT_EQ(shown(ture, "KOLICINA"), "2,000");
    EXPECT_EQ(shown(ture, "UKUPNO"), "2.400,50");
    EXPECT_EQ(shown(ture, "DVAPUT"), "4801");   // computed: as many decimals as it needs
}

TEST_P(DataSetTest, ADateTypedAsTheGridShowsItIsTakenAsStoredOnesAre)
{
    Table racuni(db, "RACUNI");
    racuni.open();
    racuni.insert();
    // The regional form and the ISO form must give the same date. A day that does not exist is
    // refused when the text is set, without waiting for a post.
    for (const char* typed : {"27.12.2026.", "2026-12-27"}) {
        racuni.field("DATUM").setText(QString::fromLatin1(typed));
        EXPECT_EQ(racuni.field("DATUM").asDate(), QDate(2026, 12, 27)) << typed;
    }
    EXPECT_THROW(racuni.field("DATUM").setText("32.12.2026."), DataError);
    racuni.cancel();
}

TEST(DisplayText, RegionalDatesDeclaredDecimalsAndNoGrouping)
{
    // The scale counts only for Decimal: 12.5 as Double with scale 2 stays "12,5", and a scale of
    // -1 leaves the decimals as they are. A whole number in a Decimal field is still padded, and a
    // null gives empty text. Thousands are not grouped at this level.
    const struct {
        QVariant value;
        FieldType type;
        int scale;
        const char* shown;
    } cases[] = {
        {QDate(2026, 12, 27), FieldType::Date, 0, "27.12.2026."},
        {QDate(2026, 1, 5), FieldType::Date, 0, "5.1.2026."},
        {QDateTime(QDate(2026, 12, 27), QTime(8, 5, 9)), FieldType::DateTime, 0, "27.12.2026. 08:05:09"},
        {120.0, FieldType::Decimal, 2, "120,00"},
        {1.5, FieldType::Decimal, 3, "1,500"},
        {1234567.89, FieldType::Decimal, 2, "1234567,89"},
        {-0.5, FieldType::Decimal, 2, "-0,50"},
        {qint64(40), FieldType::Decimal, 3, "40,000"},
        {12.5, FieldType::Decimal, -1, "12,5"},
        {12.5, FieldType::Double, 2, "12,5"},
        {qint64(7), FieldType::Int32, 0, "7"},
        {QVariant(), FieldType::Decimal, 2, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(displayText(c.value, c.type, c.scale), QString::fromUtf8(c.shown)) << c.shown;
}

TEST(RoundToScale, HalfAwayFromZeroOnTheFifteenDigitText)
{
    // A value such as 1.005 is held in binary slightly below the half, so rounding the raw double
    // would give 1.00. Its fifteen-digit text reads exactly 1.005 and rounds to 1.01. Halves go
    // away from zero on both sides, -2.5 to -3. The last case needs sixteen digits and must still
    // round up.
    const struct {
        double value;
        int scale;
        double rounded;
    } cases[] = {
        {1.15, 2, 1.15},   {2.675, 2, 2.68},   {1.005, 2, 1.01},    {89.991, 2, 89.99},        {-2.5, 0, -3},
        {0.125, 2, 0.13},  {99.5, 2, 99.5},    {12.3456, 3, 12.346}, {9999999.99, 2, 9999999.99}, {0.0, 2, 0.0},
        {-1.005, 2, -1.01}, {1e14 + 0.5, 0, 1e14 + 1},
    };
    // The comparison is exact, with no tolerance, so the result must be the very double that the
    // literal gives.
    for (const auto& c : cases)
        EXPECT_EQ(roundToScale(c.value, c.scale), c.rounded) << c.value << " to " << c.scale;
}

INSTANTIATE_TEST_SUITE_P(Kinds, DataSetTest, testing::ValuesIn(storeKinds()), kindName);

} // namespace kasomir::test
