#include "data/DataSetModel.h"
#include "data/Table.h"
#include "tests/data/StoreFixture.h"

#include <QList>
#include <QPair>

#include <algorithm>
#include <random>

namespace kasomir::test {

// A table of more bills than are read at once: their places are read as they are used.
class ManyRowsTest : public StoreTest {
protected:
    // The table with its reading state in view.
    struct Bills : Table {
        explicit Bills(Database& db) : Table(db, QStringLiteral("RACUNI")) {}
        using DataSet::paged;
    };
    using Bill = QPair<qint64, qint64>; // GODINA, BROJ

    void SetUp() override
    {
        demo = false;
        StoreTest::SetUp();
        db.open(tipBaze(), folder());
        // Two years of bills stored in no order.
        for (qint64 broj = 1; broj <= count / 2; ++broj)
            stored << Bill{2024, broj} << Bill{2025, broj};
        std::shuffle(stored.begin(), stored.end(), std::mt19937(23));
        db.execute("BEGIN");
        for (const Bill& b : std::as_const(stored))
            db.execute("INSERT INTO RACUNI (GODINA,BROJ,STATUS,BROJ_DOK) VALUES (:g,:b,1,:d)",
                       {{"g", b.first}, {"b", b.second}, {"d", QString::number(b.second)}});
        db.execute("COMMIT");
    }
    static QList<Bill> newestFirst(QList<Bill> bills)
    {
        std::sort(bills.begin(), bills.end(), [](const Bill& a, const Bill& b) { return a > b; });
        return bills;
    }
    static Bill billOf(const DataSet& t) { return {t.field("GODINA").asInteger(), t.field("BROJ").asInteger()}; }
    static QList<Bill> forwards(DataSet& t)
    {
        QList<Bill> out;
        for (t.first(); !t.eof(); t.next())
            out << billOf(t);
        return out;
    }
    static QList<Bill> backwards(DataSet& t)
    {
        QList<Bill> out;
        for (t.last(); !t.bof(); t.prior())
            out.prepend(billOf(t));
        return out;
    }

    const int count = int(Table::manyRows) + 904;
    QList<Bill> stored;
    Database db;
};

TEST_P(ManyRowsTest, RowsComeInTheOrderAskedForWhereverTheyAreFirstRead)
{
    Bills racuni(db);
    racuni.setSort("GODINA DESC, BROJ DESC");
    racuni.open();
    ASSERT_TRUE(racuni.paged()) << "the bills were read whole";
    ASSERT_EQ(racuni.recordCount(), count);
    const QList<Bill> expected = newestFirst(stored);
    EXPECT_EQ(billOf(racuni), expected.first());
    // A grid far down shows the row of that place.
    DataSetModel model(racuni);
    const int broj = racuni.field("BROJ").index();
    for (const int row : {3000, 2999, count - 1, 70})
        EXPECT_EQ(model.index(row, broj).data(Qt::EditRole).toLongLong(), expected[row].second) << "row " << row;
    EXPECT_EQ(forwards(racuni), expected);
    racuni.requery();
    EXPECT_EQ(backwards(racuni), expected);

    // The current row stays current when the order turns, and with no order the rows come as stored.
    ASSERT_TRUE(racuni.locate(QStringList{"BROJ", "GODINA"}, QVariantList{17, 2024}));
    racuni.setSort("GODINA ASC, BROJ ASC");
    EXPECT_EQ(billOf(racuni), Bill(2024, 17));
    EXPECT_EQ(racuni.recNo(), 17);
    QList<Bill> oldestFirst = expected;
    std::reverse(oldestFirst.begin(), oldestFirst.end());
    EXPECT_EQ(forwards(racuni), oldestFirst);
    ASSERT_TRUE(racuni.locate(QStringList{"BROJ", "GODINA"}, QVariantList{17, 2024}));
    racuni.setSort("");
    EXPECT_EQ(billOf(racuni), Bill(2024, 17));
    EXPECT_EQ(racuni.recNo(), int(stored.indexOf(Bill(2024, 17))) + 1);
    EXPECT_EQ(forwards(racuni), stored);
}

TEST_P(ManyRowsTest, LocateFindsABillThroughTheStoreWithoutReadingThePlacesBeforeIt)
{
    Bills racuni(db);
    racuni.setSort("GODINA DESC, BROJ DESC");
    racuni.open();
    const QList<Bill> expected = newestFirst(stored);
    for (const Bill& b : {expected[4000], expected.last(), expected[1]}) {
        ASSERT_TRUE(racuni.locate(QStringList{"BROJ", "GODINA"}, QVariantList{b.second, b.first}));
        EXPECT_EQ(billOf(racuni), b);
        EXPECT_EQ(racuni.recNo(), int(expected.indexOf(b)) + 1);
    }
    EXPECT_TRUE(racuni.paged()) << "locate read every place";
    const int at = racuni.recNo();
    EXPECT_FALSE(racuni.locate(QStringList{"BROJ", "GODINA"}, QVariantList{1, 1999}));
    EXPECT_EQ(racuni.recNo(), at);
    // A bill posted since the rows were read is found where it was put: at the end.
    racuni.insert();
    racuni.field("GODINA").setValue(2025);
    racuni.field("BROJ").setValue(count);
    racuni.post();
    racuni.first();
    ASSERT_TRUE(racuni.locate(QStringList{"BROJ", "GODINA"}, QVariantList{count, 2025}));
    EXPECT_EQ(racuni.recNo(), count + 1);
    EXPECT_TRUE(racuni.paged());
}

TEST_P(ManyRowsTest, RowsPostedMovedOrRemovedKeepThePlacesOfTheOthers)
{
    Bills racuni(db);
    racuni.setSort("GODINA DESC, BROJ DESC");
    racuni.open();
    QList<Bill> expected = newestFirst(stored);
    racuni.setRecNo(11);
    racuni.edit();
    racuni.field("BROJ_DOK").setValue("R-11");
    racuni.post();
    // A new bill goes after the rows read; another program's does not show until they are read again.
    racuni.insert();
    racuni.field("GODINA").setValue(2026);
    racuni.field("BROJ").setValue(1);
    racuni.post();
    expected << Bill{2026, 1};
    Database other;
    other.open(tipBaze(), folder());
    other.execute("INSERT INTO RACUNI (GODINA,BROJ,STATUS) VALUES (2026,2,1)");
    // A bill whose number changes stays where it is shown; one removed leaves its place.
    racuni.setRecNo(21);
    racuni.edit();
    racuni.field("BROJ").setValue(100000);
    racuni.post();
    expected[20].second = 100000;
    racuni.setRecNo(3001);
    racuni.remove();
    expected.removeAt(3000);
    EXPECT_EQ(backwards(racuni), expected);
    EXPECT_EQ(forwards(racuni), expected);
    racuni.setRecNo(11);
    EXPECT_EQ(racuni.field("BROJ_DOK").asString(), "R-11");

    racuni.requery();
    EXPECT_EQ(racuni.recordCount(), count + 1);
    EXPECT_EQ(billOf(racuni), Bill(2026, 2));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ManyRowsTest, testing::ValuesIn(storeKinds()), kindName);

} // namespace kasomir::test
