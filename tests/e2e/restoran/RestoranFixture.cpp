/*
 * Gives the restaurant tests an engine on a temporary database folder and compares what it leaves
 * there with the receipts the device closed. The engine is replaced by restart(), freshStore() and
 * killAndRestart(): the folder's contents survive the first and the last, the simulator only the
 * last. Stored values are looked up by database kind and folder, not through the engine's data
 * module, so the checks see what was really written.
 */
#include "tests/e2e/restoran/RestoranFixture.h"
#include "tests/support/BooksAsReceipted.h"
#include "tests/support/Deadlines.h"
#include "tests/support/StoredRows.h"

#include "data/TfrmArtMain.h"
#include "reports/Izvestaji.h"
#include "reports/engine/RegionalDate.h"
#include "reports/engine/Report.h"

#include <QDir>
#include <QProcess>

namespace kasomir::test {

// Model 4 on the Dbf store gives "Model4Dbf"; the test framework needs names that are unique and
// made of letters, digits or underscores.
std::string restoranCaseName(const testing::TestParamInfo<std::tuple<int, DatabaseKind>>& info)
{
    return "Model" + std::to_string(std::get<0>(info.param))
           + (std::get<1>(info.param) == DatabaseKind::Dbf ? "Dbf" : "Mdb");
}

// Tells whether a frame is one of the bill's steps, which the tests count to place a fault. It
// keeps no state, so a frame sent again counts as another step. The command is byte 7, hence the
// minimum of 8 bytes.
bool afterOpening(int model, const QByteArray& frame)
{
    if (frame.size() < 8 || quint8(frame[0]) != 0xAA)
        return false;
    const quint8 command = quint8(frame[7]);
    // The same byte differs by model: 0x0B is a sale line on model 1 but the end of the receipt on
    // model 4.
    switch (model) {
    case 1: return command == 0x0B || command == 0x0C || command == 0x15;
    case 5: return command == 0x05 || command == 0x06 || command == 0x13;
    default: return command == 0x03 || command == 0x04 || command == 0x09 || command == 0x0B;
    }
}

void RestoranTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    e2e::createRestoranDatabase(kind(), dir.path());
    restart();
}

void RestoranTest::restart()
{
    // The old engine must be gone before the new one opens the same folder; the assignment alone
    // would construct the new one first.
    e.reset();
    e = std::make_unique<RestoranEngine>(clock, service, kind(), dir.path(), model());
}

void RestoranTest::freshStore()
{
    e.reset();
    // This deletes the folder itself as well, so it is made again before the database is created
    // in it.
    ASSERT_TRUE(QDir(dir.path()).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(dir.path()));
    e2e::createRestoranDatabase(kind(), dir.path());
    restart();
}

void RestoranTest::killAndRestart()
{
    // Moved out first, or the simulator would be destroyed with the engine. No screen is closed on
    // the way, as in a real kill.
    std::unique_ptr<Simulator> device = std::move(e->device);
    e.reset();
    // A scripted silence, such as 1000 requests, would otherwise carry over into the restarted
    // program.
    device->faults() = {};
    e = std::make_unique<RestoranEngine>(clock, service, kind(), dir.path(), model(), std::move(device));
}

void RestoranTest::open() { e->open(); }

void RestoranTest::key(const QString& text, Key k)
{
    e->type(text);
    e->press(k);
}

namespace {

// The device's total: what its closed receipts sold.
double receiptedTotal(const DeviceState& device)
{
    // Line amounts are in hundredths: 90000 counts as 900,00.
    double total = 0;
    for (const SimClosedReceipt& closed : device.journal)
        for (const SimReceiptLine& line : closed.receipt.lines)
            total += double(line.amount) / 100;
    return total;
}

// The report preview: the report as generated for it.
struct GeneratedReport : report::ReportViewer {
    report::ReportDocument last;
    // Counted so that a click that previews nothing is noticed, instead of the previous day's
    // report being read again.
    int previews = 0;
    void preview(report::Report& r) override
    {
        last = r.generate();
        ++previews;
    }
};

// "4.265,00" as a number.
double amountText(QString text) { return text.remove(u'.').replace(u',', u'.').toDouble(); }

} // namespace

void RestoranTest::expectBooksAsReceipted(const std::string& where) const
{
    kasomir::test::expectBooksAsReceipted(int(kind()), dir.path(), e->device->state().journal, where);
}

// Prints the turnover report for each day from the start of the shift to the virtual today, both
// included, and compares the sum of their totals with the device's journal.
void RestoranTest::expectReportAsReceipted(const std::string& where) const
{
    GeneratedReport viewer;
    Izvestaji izvestaji{e->dm, e->dialogs, e->link, e->clock};
    izvestaji.setViewer(&viewer);
    izvestaji.frmIzvestaji.TipIzvestaja = 1;
    double reported = 0;
    const QDate today = clock.currentDateTime().date();
    for (QDate day = shiftStart.date(); day <= today; day = day.addDays(1)) {
        TfrmPromet& p = izvestaji.frmPromet;
        p.onShow();
        p.edtDatumPrometa.setText(report::regionalDateText(day));
        p.BtnStampajPromet.click();
        const QVector<const report::PlacedBand*> summary = viewer.last.bands(report::BandKind::Summary);
        // One preview per day so far: on the first day daysTo is 0 and one is expected, on the
        // next day two.
        ASSERT_EQ(viewer.previews, shiftStart.date().daysTo(day) + 1) << "the turnover report of " << day.toString().toStdString();
        ASSERT_EQ(summary.size(), 1) << "the turnover report's total of " << day.toString().toStdString();
        reported += amountText(summary.front()->text(QStringLiteral("ukupno")));
    }
    ASSERT_NEAR(reported, receiptedTotal(e->device->state()), 0.005)
        << "the day's turnover report against the device's total, " << where;
}

void RestoranTest::billTableThreeAgain(const std::string& when)
{
    // The total is read from the store because an earlier bill may have taken some lines off the
    // table.
    e->screen.prikaziSto(3, stored("SELECT COALESCE(SUM(IZNOS), 0) FROM STOST WHERE BRSTOLA=3").toDouble());
    // An empty table has nothing to bill, but the checks below still apply.
    if (stored("SELECT COUNT(*) FROM STOST").toInt() > 0) {
        if (informs())
            service.expectMessage();
        e->press(RestoranKey::Enter);
        e->settle(10000);
        service.verify();
    }
    ASSERT_NO_FATAL_FAILURE(expectBooksAsReceipted(when + ", billed again"));
    EXPECT_EQ(stored("SELECT COUNT(*) FROM STOST").toInt(), 0) << when;
    // A bill voided in the books keeps its lines with their reversals (2 and -2), so it adds
    // nothing here. Two of article 1 billed first and the remaining 1 and -1 later still give 2.
    const QString billed = QStringLiteral("SELECT COALESCE(SUM(p.prodato), 0) FROM prodato p, RACUNI r WHERE p.brrac=r.BROJ "
                                          "AND p.godina=r.GODINA AND r.STATUS=1 AND p.sifra=:s");
    EXPECT_DOUBLE_EQ(stored(billed, {{"s", "1"}}).toDouble(), 2) << when;
    EXPECT_DOUBLE_EQ(stored(billed, {{"s", "7"}}).toDouble(), 1) << when;
}

QVariant RestoranTest::stored(const QString& sql, const QVariantMap& params) const
{
    return stored::value(int(kind()), dir.path(), sql, params);
}

QStringList RestoranTest::rows(const QString& sql) const { return stored::rows(int(kind()), dir.path(), sql); }

double RestoranTest::lager(const QString& sifra) const
{
    return stored(QStringLiteral("SELECT lager FROM artikli WHERE sifra=:s"), {{"s", sifra}}).toDouble();
}

// Runs the driver until it has said word the given number of times, kills it there and checks that
// the database it was working on still opens. Blank lines are skipped; any other line fails the
// test.
void RestoranTest::killDriverAfter(const QString& driver, const QStringList& arguments, const QString& word, int times)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(driver, QStringList{kind() == DatabaseKind::Dbf ? "dbf" : "mdb", dir.path()} + arguments);
    ASSERT_TRUE(p.waitForStarted(kEventDeadlineMs));
    for (int said = 0; said < times;) {
        // One read may bring several lines, so waiting is right only when no whole line is
        // buffered; otherwise it could time out on output already received.
        if (!p.canReadLine()) {
            ASSERT_TRUE(p.waitForReadyRead(kEventDeadlineMs)) << "the driver said " << word.toStdString() << " " << said << " times";
        }
        while (said < times && p.canReadLine()) {
            const QString line = QString::fromLatin1(p.readLine()).trimmed();
            if (line.isEmpty())
                continue;
            ASSERT_EQ(line, word);
            ++said;
        }
    }
    p.kill();
    ASSERT_TRUE(p.waitForFinished(kEventDeadlineMs));
    // A normal exit would mean that the driver had finished before the kill and nothing was
    // interrupted.
    EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);

    Dialogs dialogs{service, [] { return 1; }};
    TfrmArtMain dm{dialogs};
    EXPECT_NO_THROW(dm.OtvoriBazu(int(kind()), dir.path()));
}

} // namespace kasomir::test
