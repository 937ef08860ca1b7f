#include "tests/e2e/restoran/RestoranFixture.h"

namespace kasomir::test {

namespace {

// The program killed in the middle of a table bill: after two acknowledged lines, with the
// third with the device and not answered.
class TableCrash : public RestoranTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        e2e::createRestoranDatabase(kind(), dir.path());
    }
};

} // namespace

TEST_P(TableCrash, AcknowledgedLinesAndTheWholeTableSurviveSigkill)
{
    ASSERT_NO_FATAL_FAILURE(
        killDriverAfter(QStringLiteral(KASOMIR_TABLE_CRASH_DRIVER), {QString::number(model())}, QStringLiteral("SENT")));
    EXPECT_EQ(rows("SELECT BROJ, STATUS, BRSTOLA FROM RACUNI"), QStringList{"1|0|3"});
    EXPECT_EQ(rows("SELECT sifra, prodato FROM prodato ORDER BY rbr"), (QStringList{"1|2", "7|1"}));
    EXPECT_EQ(stored("SELECT COUNT(*) FROM RATE").toInt(), 0);
    EXPECT_EQ(rows("SELECT RBR FROM STOST WHERE BRSTOLA=3 ORDER BY RBR"), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(stored("SELECT SIFKONOB FROM STOLOVI WHERE BRSTOLA=3").toInt(), 2);
    EXPECT_DOUBLE_EQ(lager("1"), 98);

    // The next opening completes the unfinished bill and signs the waiter on.
    restart();
    service.expect("TDialog", ScriptedDialogService::press(&TDialog::BtnOK));
    open();
    EXPECT_EQ(rows("SELECT BROJ, STATUS FROM RACUNI"), QStringList{"1|1"});
    EXPECT_EQ(e->front.sales.BrojRacuna, 2);
    EXPECT_EQ(e->screen.lblUkupno.caption(), "900,00");
}

KASOMIR_RESTORAN_CASES(TableCrash, 1, 2);

} // namespace kasomir::test
