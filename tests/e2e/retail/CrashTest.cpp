/*
 * Runs the crash driver as a separate process, kills it once two lines are acknowledged, and
 * checks what its database still holds. A new engine on the same folder then finds the unfinished
 * bill and voids it through the open-bill dialog. The folder is all that the two programs share.
 */
#include "tests/e2e/retail/RoadFixture.h"
#include "tests/support/Deadlines.h"

#include "data/TfrmArtMain.h"

#include <QProcess>

namespace kasomir::test {

namespace {

// The program killed in the middle of a bill: after two acknowledged lines, with the third
// with the device and not answered.
class Crash : public RoadTest {
protected:
    // Creates the database but no engine, because the driver needs an existing one and must be the
    // first to sell on it.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        e2e::createRetailDatabase(kind(), dir.path());
    }
};

} // namespace

TEST_P(Crash, AcknowledgedLinesSurviveSigkill)
{
    QProcess driver;
    // The driver's reason for giving up goes to stderr, so forwarding it puts that text in the
    // test's own output.
    driver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    driver.start(QStringLiteral(KASOMIR_CRASH_DRIVER),
                 {kind() == DatabaseKind::Dbf ? "dbf" : "mdb", dir.path(), QString::number(model()), "1", "2", "7"});
    ASSERT_TRUE(driver.waitForStarted(kEventDeadlineMs));
    QStringList said;
    while (said.size() < 2) {
        // Both lines may arrive in one read, so buffered lines are taken before waiting; a wait
        // with them already buffered could run to the deadline. "SENT" is not collected.
        if (!driver.canReadLine()) {
            ASSERT_TRUE(driver.waitForReadyRead(kEventDeadlineMs)) << said.join(u',').toStdString();
        }
        while (said.size() < 2 && driver.canReadLine())
            said << QString::fromLatin1(driver.readLine()).trimmed();
    }
    driver.kill();
    ASSERT_TRUE(driver.waitForFinished(kEventDeadlineMs));
    ASSERT_EQ(said, (QStringList{"ACK 1", "ACK 2"}));
    // A driver that gave up by itself would have exited normally with code 2.
    EXPECT_EQ(driver.exitStatus(), QProcess::CrashExit);

    {
        // The block closes this data module before the engine opens the folder.
        Dialogs dialogs{service, [] { return 1; }};
        TfrmArtMain dm{dialogs};
        EXPECT_NO_THROW(dm.OtvoriBazu(int(kind()), dir.path()));
    }
    EXPECT_EQ(rows("SELECT BROJ, GODINA, STATUS FROM RACUNI"), QStringList{"1|2025|0"});
    EXPECT_EQ(billLines(1), (QStringList{"1|1|50|0", "2|1|120|0"}));
    EXPECT_EQ(stored("SELECT COUNT(*) FROM RATE").toInt(), 0);
    EXPECT_DOUBLE_EQ(lager("1"), 99);
    EXPECT_DOUBLE_EQ(lager("2"), 39);
    EXPECT_DOUBLE_EQ(lager("7"), 0);

    // The driver's simulator died with its process, so this engine gets a new device without the
    // bill's receipt.
    e = std::make_unique<RetailEngine>(clock, service, kind(), dir.path(), model());
    QStringList offered;
    // The answer must be registered before open(), which raises the dialog. Names are read from
    // row 1 down to the first empty cell, then BitBtn2 voids the bill, which takes article 2 from
    // 39 back to 40.
    service.expect("TForm5", [&offered](ModalModel& m) {
        auto& dialog = static_cast<TForm5&>(m);
        for (int row = 1; !dialog.sgRacun.cell(1, row).isEmpty(); ++row)
            offered << dialog.sgRacun.cell(1, row);
        dialog.BitBtn2.click();
    });
    e->open();
    EXPECT_EQ(offered, (QStringList{"HLEB", "MLEKO 1L"}));
    EXPECT_EQ(rows("SELECT BROJ, STATUS FROM RACUNI"), QStringList{"1|1"});
    EXPECT_DOUBLE_EQ(lager("2"), 40);
    EXPECT_EQ(e->sales.BrojRacuna, 2);
}

KASOMIR_ROAD_CASES(Crash);

} // namespace kasomir::test
