// The programming mode of the Mirast device on code 2 (text protocol), outside the start-up
// check: the job starts from the status answer, the device's refusal before the daily report,
// and leaving programming mode.
#include "ReplyFixture.h"

#include "core/SilentAbort.h"
#include "data/mirror/ArticleMirror.h"
#include "device/Frames.h"
#include "device/replies/MirastArticleJobs.h"

#include <QTemporaryDir>

namespace kasomir::test {

namespace {

const QByteArray enterProgramming = hex("5f000202110d");
const QByteArray statusRequest = hex("5f20000d");
const QByteArray leaveProgramming = hex("5f10000d");

enum class Job { ReadAll, WriteTable, EmptyDevice };

// An article write (text 0x85) of this article number, whatever the rest of its frame.
QByteArray articleWrite(quint16 number) { return hex("5f85") + QByteArray(1, '?') + char(number >> 8) + char(number & 0xFF); }

// The write as the case compares it: an article write by its command and number only.
QByteArray comparable(const QByteArray& frame)
{
    if (frame.size() > 4 && quint8(frame[1]) == 0x85)
        return articleWrite(quint16(quint8(frame[3]) << 8 | quint8(frame[4])));
    return frame;
}

struct Case {
    const char* name;
    Job job;
    bool dailyReportDue;
    bool windowClosed;
    qint32 firstSifra;        // SIFRA of the mirror's current row
    QList<QByteArray> writes; // after the enter-programming request
    QString notice;           // the text of the notice shown; empty: none
    int mirrorEmptied;
    int notices = 1;          // how often the notice is shown
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const QString noDailyReport = QStringLiteral("Nije uradjen dnevni izvestaj.Ogranicene mogucnosti!!");
const QString cannotEmpty = QStringLiteral("Morate prvo uraditi dnevni izvestaj da bi ispraznili kasu!");
const QByteArray readArticle1 = hex("5f8002 0001 0d");

} // namespace

class MirastProgramming : public ReplyTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        connect(2, {}, true);
        replies.connectJobs(jobs);
        ASSERT_EQ(mirror.replaceAll({{"1", GetParam().firstSifra, {}, "HLEB", 50.0, 0}, {"2", 3005, {}, "X", 1.0, 0}}),
                  QString());
        mirror.first();
    }

    QTemporaryDir folder;
    ArticleMirror mirror;
    MirastArticleJobs jobs{link, mirror, ArticleMirrorFile(folder.path())};
};

TEST_P(MirastProgramming, JobRoad)
{
    const Case& c = GetParam();
    device->state().dailyReportDue = c.dailyReportDue;
    link.writeTableJob = c.job == Job::WriteTable;
    link.emptyDeviceJob = c.job == Job::EmptyDevice;
    link.articleWindowClosed = c.windowClosed;
    link.stepIndex = c.job == Job::EmptyDevice ? 1 : 0;
    for (int i = 0; i < (c.notice.isEmpty() ? 0 : c.notices); ++i)
        service.expect(QStringLiteral("TDialog"), [&c](ModalModel& m) {
            auto& box = static_cast<TDialog&>(m);
            EXPECT_EQ(box.Naslov.caption(), c.notice == noDailyReport ? QStringLiteral("Greska") : QStringLiteral("Upozorenje!"));
            EXPECT_EQ(box.tekst.text(), c.notice);
            EXPECT_EQ(box.errorMode, 0);
            EXPECT_EQ(box.infoMode, 0);
            m.close();
        });

    runEvent([this] { link.writeComPort(enterProgramming); });
    clock.advance(1000);

    QList<QByteArray> sent;
    for (const QByteArray& w : writes().mid(1))
        sent << comparable(w);
    // How the job goes on after its first command is the article jobs' business.
    EXPECT_EQ(sent.mid(0, c.writes.size()), c.writes);
    EXPECT_EQ(windows.mirrorEmptied, c.mirrorEmptied);
    // Before the daily report the device never enters programming mode.
    if (c.dailyReportDue) {
        EXPECT_EQ(link.programmingMode, 0);
    }
    const bool ended = c.dailyReportDue && c.job != Job::ReadAll;
    if (ended) {
        EXPECT_EQ(link.emptyDeviceJob, 0);
        EXPECT_EQ(link.writeTableJob, 0);
        EXPECT_TRUE(windows.log.contains("articles.enable9"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Code2, MirastProgramming,
    testing::Values(
        Case{"ReadAll", Job::ReadAll, false, false, 5, {statusRequest, readArticle1}, {}, 1},
        Case{"WriteTable", Job::WriteTable, false, false, 5, {statusRequest, articleWrite(5)}, {}, 0},
        // Nothing to write: the job ends at once.
        Case{"WriteTablePastTheLastNumber", Job::WriteTable, false, false, 3001, {statusRequest, leaveProgramming}, {}, 0},
        Case{"EmptyDevice", Job::EmptyDevice, false, false, 5, {statusRequest, articleWrite(1)}, {}, 0},
        Case{"WindowClosed", Job::ReadAll, false, true, 5, {statusRequest}, {}, 1},
        Case{"ReadAllBeforeTheDailyReport", Job::ReadAll, true, false, 5, {statusRequest, readArticle1}, noDailyReport, 1},
        // The device refuses the write too: the job ends instead of writing the row again.
        Case{"WriteTableBeforeTheDailyReport", Job::WriteTable, true, false, 5,
             {statusRequest, articleWrite(5), leaveProgramming}, noDailyReport, 0, 2},
        Case{"EmptyDeviceBeforeTheDailyReport", Job::EmptyDevice, true, false, 5, {leaveProgramming}, cannotEmpty, 0}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Leaving programming mode outside the start-up check gives the article window back.
TEST_F(ReplyTest, MirastLeavingProgrammingModeEndsTheJob)
{
    connect(2, {}, true);
    link.programmingMode = 1;
    runEvent([this] { link.writeComPort(leaveProgramming); });
    clock.advance(1000);
    EXPECT_EQ(link.programmingMode, 0);
    EXPECT_TRUE(windows.log.contains("cursor.default"));
    EXPECT_TRUE(windows.log.contains("articles.enable9"));
    EXPECT_EQ(link.rxCount, 0);
    EXPECT_TRUE(service.shown().isEmpty());
}

} // namespace kasomir::test
