// The article jobs of the Mirast device end to end against its simulator: code 2 in the text
// protocol inside programming mode, code 3 in the binary protocol after the window's log-on.
#include "ReplyFixture.h"

#include "core/Cp1251.h"
#include "core/SilentAbort.h"
#include "data/mirror/ArticleMirror.h"
#include "device/Encodings.h"
#include "device/Frames.h"
#include "device/replies/MirastArticleJobs.h"
#include "tests/device/replies/JobFixture.h"

#include <QTemporaryDir>

namespace kasomir::test {

namespace {

const QByteArray enterProgramming = hex("5f000202110d");
const QByteArray leaveProgramming = hex("5f10000d");

enum class Job { ReadAll, WriteTable, WriteAll, EmptyDevice };

QString rowText(const MirrorRow& r)
{
    return QStringList{QString::number(r.SIFRA), r.KSIFRA, r.BARKOD, r.NAZIV, QString::number(r.CENA),
                       QString::number(r.PORESKA_GRUPA)}
        .join(u'|');
}

QStringList allRows(const ArticleMirror& m)
{
    QStringList out;
    for (int i = 0; i < m.count(); ++i)
        out << rowText(m.at(i));
    return out;
}

QList<int> range(int from, int to)
{
    QList<int> out;
    for (int n = from; n <= to; ++n)
        out << n;
    return out;
}

SimArticle simArticle(const QString& name, std::int64_t price, int taxGroup, const QByteArray& barcode = {})
{
    SimArticle a;
    a.name = toCp1251(name);
    a.price = price;
    a.taxGroup = taxGroup;
    if (!barcode.isEmpty())
        a.barcode = barcode;
    return a;
}

} // namespace

// Model code 2 (text firmware) or 3 as the parameter; the test plays the article window: it
// sets the job flags and sends the job's first request.
class MirastJobs : public ReplyTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        connect(code(), {}, code() == 2);
        replies.connectJobs(jobs);
        link.windows.articleJobs = &view;
        link.windows.linkLabel = &view;
    }
    void TearDown() override { service.verify(); }

    int code() const { return GetParam(); }

    void setMirror(const std::vector<MirrorRow>& rows)
    {
        ASSERT_EQ(mirror.replaceAll(rows), QString());
        mirror.first();
    }

    // Sets the flags as the article window does and starts the job, then runs the clock on.
    void run(Job job, int settleMs = 3100 * 20 * 3)
    {
        link.readAllJob = code() == 3 && job == Job::ReadAll;
        link.writeTableJob = job == Job::WriteTable;
        link.writeAllJob = job == Job::WriteAll;
        link.emptyDeviceJob = job == Job::EmptyDevice;
        link.fillEmptySlots = 0;
        link.stepIndex = code() == 2 && job == Job::EmptyDevice ? 1 : 0;
        if (job == Job::ReadAll)
            mirror.clear();
        if (code() == 3 && job == Job::EmptyDevice) {
            link.verifyTestArticle = 1;
            link.testArticleName = QStringLiteral("QWERTZUIOPASDFGHJK");
        }
        firstWrite = int(writes().size());
        ASSERT_TRUE(runEvent([this] {
            if (code() == 2)
                link.writeComPort(enterProgramming);
            else
                link.PrijavaOperatera(1);
        }));
        clock.advance(settleMs);
    }

    // The article requests since the job started: 'r' read or 'w' write with the number.
    QList<int> numbers(char kind) const
    {
        QList<int> out;
        for (int i = firstWrite; i < writes().size(); ++i) {
            const QByteArray& f = writes()[i];
            if (code() == 2) {
                const quint8 c = quint8(f[1]);
                if ((kind == 'r' && c == 0x80) || (kind == 'w' && c == 0x85))
                    out << readBE16(f, 3);
            } else {
                const ParsedBinaryFrame p = parseBinaryFrame(f);
                if ((kind == 'r' && p.command() == 0x14) || (kind == 'w' && p.command() == 0x15))
                    out << readLE16(p.data(), 0);
            }
        }
        return out;
    }

    QStringList savedRows() const
    {
        ArticleMirror loaded;
        if (ArticleMirrorFile(folder.path()).load(loaded).ishod != ArticleMirrorFile::Ishod::Ucitano)
            return {QStringLiteral("no file")};
        return allRows(loaded);
    }

    int buttonsEnabled() const { return int(windows.log.count(QStringLiteral("articles.enable9"))); }
    // Code 2 ends its jobs by leaving programming mode, which gives the buttons back.
    void expectLeftProgramming() const
    {
        if (code() == 2) {
            EXPECT_EQ(writes().last(), leaveProgramming);
            EXPECT_EQ(link.programmingMode, 0);
        }
        EXPECT_EQ(buttonsEnabled(), 1);
        EXPECT_FALSE(link.TimerKasa.enabled());
    }

    QTemporaryDir folder;
    ArticleMirror mirror;
    MirastArticleJobs jobs{link, mirror, ArticleMirrorFile(folder.path())};
    JobWindows view;
    int firstWrite = 0;
};

TEST_P(MirastJobs, ReadAllFillsTheMirror)
{
    auto& articles = device->state().articles;
    articles[1] = simArticle(QStringLiteral("HLEB"), 5000, 1, hex("8600123456789f"));
    // Number 300 (01 2C), a price of 10.50 and a name over both lines.
    articles[300] = simArticle(QStringLiteral("MLEKO SVEZE 2.8% MASTI"), 1050, 2);

    run(Job::ReadAll);

    EXPECT_EQ(numbers('r'), range(1, 3000));
    EXPECT_EQ(allRows(mirror), (QStringList{"1|8600123456789|8600123456789|HLEB|50|1",
                                            "300|||MLEKO SVEZE 2.8% MASTI|10.5|2"}));
    EXPECT_EQ(view.lblCount.last(), QStringLiteral("3000"));
    EXPECT_EQ(link.readAllJob, 0);
    expectLeftProgramming();
    EXPECT_TRUE(service.shown().isEmpty());
}

TEST_P(MirastJobs, ReadAllStopsWhenTheWindowCloses)
{
    device->state().articles[2] = simArticle(QStringLiteral("SIR"), 100, 0);
    run(Job::ReadAll, 20 * 10);
    link.articleWindowClosed = 1;
    clock.advance(3100 * 20 * 3);

    const QList<int> reads = numbers('r');
    EXPECT_GT(reads.size(), 2);
    EXPECT_LT(reads.size(), 20);
    EXPECT_EQ(allRows(mirror), QStringList{"2|||SIR|1|0"});
    expectLeftProgramming();
}

TEST_P(MirastJobs, WriteTableWritesRowsUpToTheLastNumber)
{
    setMirror({{"7", 1, {}, "HLEB", 50, 1}, {"8", 2, {}, "SIR", 120.5, 2}, {"9", 3005, {}, "X", 1, 0}});
    run(Job::WriteTable);

    EXPECT_EQ(numbers('w'), (QList<int>{1, 2}));
    const auto& articles = device->state().articles;
    ASSERT_EQ(articles.count(2), 1u);
    EXPECT_EQ(articles.at(2).name, QByteArray("SIR"));
    EXPECT_EQ(articles.at(2).price, 12050);
    EXPECT_EQ(link.writeTableJob, 0);
    expectLeftProgramming();
}

TEST_P(MirastJobs, WriteAllWritesTheRowsThenEmptiesTheRest)
{
    auto& articles = device->state().articles;
    articles[11] = simArticle(QStringLiteral("STARO"), 100, 0);
    articles[2500] = simArticle(QStringLiteral("STARO"), 100, 0);
    setMirror({{"7", 10, {}, "HLEB", 50, 1}});
    run(Job::WriteAll);

    EXPECT_EQ(numbers('w'), QList<int>{10} + range(11, 3000));
    EXPECT_EQ(articles.at(10).name, QByteArray("HLEB"));
    for (int n : {11, 2500})
        EXPECT_TRUE(articles.count(n) == 0 || articles.at(n).name.isEmpty()) << n;
    EXPECT_EQ(link.writeAllJob, 0);
    EXPECT_EQ(link.fillEmptySlots, 0);
    EXPECT_EQ(view.lblCount.last(), QString());
    expectLeftProgramming();
}

TEST_P(MirastJobs, WriteAllEndsAtARowBeyondTheLastNumber)
{
    setMirror({{"7", 10, {}, "HLEB", 50, 1}, {"8", 3005, {}, "X", 1, 0}});
    run(Job::WriteAll);

    EXPECT_EQ(numbers('w'), QList<int>{10});
    EXPECT_EQ(link.writeAllJob, 0);
    expectLeftProgramming();
}

INSTANTIATE_TEST_SUITE_P(BothCodes, MirastJobs, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int>& info) { return "Code" + std::to_string(info.param); });

using MirastTextJobs = MirastJobs;

// Whatever the mirror held, the emptied device leaves the single row numbered 0.
TEST_P(MirastTextJobs, EmptyDeviceLeavesTheTestRowNumberedZero)
{
    auto& articles = device->state().articles;
    for (int n : {1, 5, 2999, 3000})
        articles[n] = simArticle(QStringLiteral("ART"), 100, 0);
    setMirror({{"3", 0, {}, "NULA", 1, 0}, {"1", 1, {}, "ART", 1, 0}, {"5", 5, {}, "ART", 1, 0},
               {"9", 2999, {}, "ART", 1, 0}});
    run(Job::EmptyDevice);

    EXPECT_EQ(numbers('w'), range(1, 3000));
    // Article 1 gets the test article, the rest are emptied.
    ASSERT_EQ(articles.size(), 1u);
    EXPECT_EQ(articles.at(1).name, toCp1251(u"ТЕСТ АРТИКАЛ1"));
    const QStringList emptied{"0|0000000000000||ТЕСТ АРТИКАЛ 1|0|0"};
    EXPECT_EQ(allRows(mirror), emptied);
    EXPECT_EQ(savedRows(), emptied);
    EXPECT_EQ(link.emptyDeviceJob, 0);
    expectLeftProgramming();
}

// A closed window stops a write at its next answer; programming mode stays on.
TEST_P(MirastTextJobs, ClosedWindowStopsAWriteInProgrammingMode)
{
    setMirror({{"7", 1, {}, "HLEB", 50, 1}, {"8", 2, {}, "SIR", 1, 0}});
    // Programming mode entered and the status answered: the first row is being written.
    run(Job::WriteTable, 2 * 20 + 10);
    ASSERT_EQ(numbers('w'), QList<int>{1});
    link.articleWindowClosed = 1;
    clock.advance(3000);

    EXPECT_EQ(numbers('w'), QList<int>{1});
    EXPECT_EQ(link.programmingMode, 1);
    EXPECT_EQ(buttonsEnabled(), 1);
    EXPECT_TRUE(windows.log.contains("cursor.default"));
    EXPECT_NE(writes().last(), leaveProgramming);
}

INSTANTIATE_TEST_SUITE_P(Code2, MirastTextJobs, testing::Values(2));

using MirastBinaryJobs = MirastJobs;

TEST_P(MirastBinaryJobs, EmptyDeviceWritesTheTestArticleAndEmptiesTheRest)
{
    auto& articles = device->state().articles;
    for (int n : {1, 5, 2999, 3000})
        articles[n] = simArticle(QStringLiteral("ART"), 100, 0);
    // A row numbered 0 (left by an earlier emptying) does not stall the walk; the rows of the
    // numbers emptied last go too.
    setMirror({{"0000000000000", 0, {}, "NULA", 0, 0}, {"1", 1, {}, "ART", 1, 0}, {"5", 5, {}, "ART", 1, 0},
               {"9", 2999, {}, "ART", 1, 0}, {"10", 3000, {}, "ART", 1, 0}});
    run(Job::EmptyDevice);

    // The test name, read back, then the test article and every other number emptied.
    EXPECT_EQ(numbers('w'), (QList<int>{1, 1} + range(2, 3000)));
    EXPECT_EQ(numbers('r'), QList<int>{1});
    const ParsedBinaryFrame probe = parseBinaryFrame(writes()[firstWrite + 1]);
    EXPECT_EQ(probe.data().sliced(2, 18).toByteArray(), QByteArray("QWERTZUIOPASDFGHJK"));
    ASSERT_EQ(articles.count(1), 1u);
    EXPECT_EQ(articles.at(1).name, toCp1251(u"ТЕСТ АРТИКАЛ 1"));
    for (int n : {5, 2999, 3000})
        EXPECT_EQ(articles.count(n), 0u) << n;
    const QStringList emptied{"1|0000000000000||ТЕСТ АРТИКАЛ 1|1|0"};
    EXPECT_EQ(allRows(mirror), emptied);
    EXPECT_EQ(savedRows(), emptied);
    EXPECT_EQ(link.emptyDeviceJob, 0);
    EXPECT_EQ(view.labela, QString());
    EXPECT_EQ(buttonsEnabled(), 1);
    EXPECT_FALSE(link.TimerKasa.enabled());
}

// Before the daily report the device takes no article: the read-back tells, nothing is
// emptied, and a later table write runs as that job only.
TEST_P(MirastBinaryJobs, EmptyDeviceBeforeTheDailyReportEmptiesNothing)
{
    auto& articles = device->state().articles;
    articles[1] = simArticle(QStringLiteral("HLEB"), 100, 0);
    setMirror({{"1", 1, {}, "HLEB", 1, 0}, {"2", 2, {}, "SIR", 2, 0}});
    service.expect(QStringLiteral("TDialog"), [](ModalModel& m) {
        auto& box = static_cast<TDialog&>(m);
        EXPECT_EQ(box.Naslov.caption(), QStringLiteral("Upozorenje!"));
        EXPECT_EQ(box.tekst.text(), QStringLiteral("Morate prvo uraditi dnevni izvestaj da bi ispraznili kasu!"));
        EXPECT_EQ(box.errorMode, 0);
        EXPECT_EQ(box.infoMode, 0);
        m.close();
    });
    run(Job::EmptyDevice, 0);
    // The log-on is taken; the device refuses articles from then on.
    device->state().dailyReportDue = true;
    clock.advance(3000);

    EXPECT_EQ(numbers('w'), QList<int>{1});
    EXPECT_EQ(articles.at(1).name, QByteArray("HLEB"));
    EXPECT_EQ(mirror.count(), 2);
    EXPECT_EQ(link.emptyDeviceJob, 0);
    EXPECT_EQ(link.verifyTestArticle, 0);
    EXPECT_EQ(buttonsEnabled(), 1);

    device->state().dailyReportDue = false;
    run(Job::WriteTable);
    EXPECT_EQ(numbers('w'), (QList<int>{1, 2}));
    EXPECT_EQ(numbers('r'), QList<int>{});
    EXPECT_EQ(mirror.count(), 2);
}

// A refused log-on sends nothing and shows nothing: the job waits for the window to start it
// anew.
TEST_P(MirastBinaryJobs, RefusedJobCommandLeavesTheJobWaiting)
{
    device->state().dailyReportDue = true;
    run(Job::ReadAll);

    EXPECT_EQ(int(writes().size()), firstWrite + 1);
    EXPECT_EQ(link.readAllJob, 1);
    EXPECT_EQ(buttonsEnabled(), 0);
    EXPECT_FALSE(link.TimerKasa.enabled());
    EXPECT_EQ(link.rxCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Code3, MirastBinaryJobs, testing::Values(3));

} // namespace kasomir::test
