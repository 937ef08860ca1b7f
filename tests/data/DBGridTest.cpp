#include "data/DBGrid.h"
#include "data/Table.h"
#include "tests/data/StoreFixture.h"

#include <QSignalSpy>

namespace kasomir::test {

class DBGridTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        db.open(tipBaze(), folder());
    }
    Database db;
};

// A click or a pick makes the row current and then tells it; a grid that is disabled, hidden
// or closed, or a row that is not there, moves nothing and tells nothing.
TEST_P(DBGridTest, ClickAndPickMoveToTheRowThenTellIt)
{
    Table mesto(db, "MESTO");
    mesto.setSort("NAZIV ASC");
    DBGrid grid(mesto, {{"SIFMESTO"}, {"NAZIV"}}, true);
    QSignalSpy clicked(&grid, &DBGrid::clicked);
    QSignalSpy picked(&grid, &DBGrid::picked);

    grid.pick(0);
    EXPECT_EQ(picked.count(), 0) << "a closed dataset";
    mesto.open();
    const struct {
        const char* what;
        bool enabled;
        bool visible;
        int row;
        bool told;
    } cases[] = {{"a shown row", true, true, 1, true},       {"the last row", true, true, 2, true},
                 {"below the last row", true, true, 3, false}, {"above the first row", true, true, -1, false},
                 {"disabled", false, true, 1, false},        {"hidden", true, false, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mesto.first();
        grid.setEnabled(c.enabled);
        grid.setVisible(c.visible);
        const qsizetype clicks = clicked.count();
        const qsizetype picks = picked.count();
        grid.click(c.row);
        EXPECT_EQ(clicked.count() - clicks, c.told ? 1 : 0);
        EXPECT_EQ(mesto.recNo(), c.told ? c.row + 1 : 1);
        mesto.first();
        grid.pick(c.row);
        EXPECT_EQ(picked.count() - picks, c.told ? 1 : 0);
        EXPECT_EQ(mesto.recNo(), c.told ? c.row + 1 : 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DBGridTest, testing::ValuesIn(storeKinds()), kindName);

} // namespace kasomir::test
