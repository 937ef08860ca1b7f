#include "tests/e2e/rastavljanje/SplitFixture.h"

namespace kasomir::test {

namespace {

// The program killed in the middle of a partial bill: every line chosen, two acknowledged,
// the third with the device and not answered.
class SplitCrash : public SplitTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        e2e::createRestoranDatabase(kind(), dir.path());
    }
    void TearDown() override { RestoranTest::TearDown(); }
};

} // namespace

TEST_P(SplitCrash, AcknowledgedLinesAndEveryOrderLineSurviveSigkill)
{
    ASSERT_NO_FATAL_FAILURE(
        killDriverAfter(QStringLiteral(KASOMIR_SPLIT_CRASH_DRIVER), {QString::number(model())}, QStringLiteral("SENT")));
    EXPECT_EQ(rows("SELECT BROJ, STATUS, BRSTOLA FROM RACUNI"), QStringList{"1|0|3"});
    EXPECT_EQ(rows("SELECT sifra, prodato FROM prodato ORDER BY rbr"), (QStringList{"1|2", "7|1"}));
    EXPECT_EQ(stored("SELECT COUNT(*) FROM RATE").toInt(), 0);
    EXPECT_EQ(rows("SELECT RBR FROM STOST WHERE BRSTOLA=3 ORDER BY RBR"), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(stored("SELECT SIFKONOB FROM STOLOVI WHERE BRSTOLA=3").toInt(), 2);

    // The next opening completes the unfinished bill and signs the waiter on.
    restartAll();
    service.expect("TDialog", ScriptedDialogService::press(&TDialog::BtnOK));
    open();
    EXPECT_EQ(rows("SELECT BROJ, STATUS FROM RACUNI"), QStringList{"1|1"});
    EXPECT_EQ(e->front.sales.BrojRacuna, 2);
    EXPECT_EQ(e->screen.lblUkupno.caption(), "900,00");
}

KASOMIR_RESTORAN_CASES(SplitCrash, 1);

// The program killed while it merges tables back and forth: every order line is on one of the
// two tables, all of them on the same one, numbered as before.
using MergeCrash = SplitCrash;

TEST_P(MergeCrash, EveryLineIsOnExactlyOneTable)
{
    ASSERT_NO_FATAL_FAILURE(killDriverAfter(QStringLiteral(KASOMIR_MERGE_CRASH_DRIVER), {}, QStringLiteral("MERGED"), 7));
    const QStringList tables = rows("SELECT DISTINCT BRSTOLA FROM STOST");
    ASSERT_EQ(tables.size(), 1) << tables.join(u',').toStdString();
    EXPECT_TRUE(tables[0] == "3" || tables[0] == "5");
    EXPECT_EQ(rows("SELECT RBR, SIFRA, KOLICINA, TURA FROM STOST ORDER BY RBR"),
              (QStringList{"1|1|2|1", "2|7|1|1", "3|1|1|2", "4|1|-1|2"}));
    EXPECT_EQ(stored(QStringLiteral("SELECT SIFKONOB FROM STOLOVI WHERE BRSTOLA=%1").arg(tables[0])).toInt(), 2);
}

KASOMIR_RESTORAN_CASES(MergeCrash, 1);

} // namespace kasomir::test
