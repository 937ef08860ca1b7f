/*
 * Extends the bill set-up to jobs that exchange long runs of requests with the device. A job is
 * started through start(), which marks where its writes begin and runs the clock to its end; the
 * request readers then parse only the frames after that mark. Mirror rows in memory and in the
 * saved file are turned into the same text, so they can be compared directly.
 */
#include "tests/device/replies/JobFixture.h"

#include "core/SilentAbort.h"
#include "device/Encodings.h"
#include "device/Frames.h"

namespace kasomir::test {

namespace {

// Article 1 of the set-up reads 1|1||HLEB|50|0; an empty barcode leaves nothing between its bars.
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

} // namespace

void JobTest::SetUp()
{
    // Must come first: it assigns link.windows as a whole and would wipe out the three views set
    // below.
    BillTest::SetUp();
    link.windows.articleJobs = &view;
    link.windows.codeListsRead = &view;
    link.windows.linkLabel = &view;
    replies.connectJobs(tables, jobs);
}

// At 20 ms an answer, 12002 round trips take 240040 ms; the clock runs 260000 ms plus one reply
// time-out.
void JobTest::start(const std::function<void()>& first)
{
    // Taken before the first command, so that command counts among the job's requests.
    firstWrite = int(port->writes.size());
    ASSERT_TRUE(runEvent(first));
    // Every round trip is one answer delay; the longest job has 12002 of them.
    settle(13000 * 20 + TForm1::ReplyTimeoutMs);
    EXPECT_FALSE(link.TimerKasa.enabled()) << "a request is left unanswered";
}

void JobTest::beginEmptying(const QString& testArticleName)
{
    link.stepIndex = 0;
    link.emptyDeviceJob = 1;
    link.verifyTestArticle = 1;
    link.testArticleName = testArticleName;
    mirror.first();
    link.UpisArtikla(0, link.testArticleName, 0, 0, QStringLiteral(" "));
}

QList<JobTest::Request> JobTest::requests() const
{
    QList<Request> out;
    for (int i = firstWrite; i < port->writes.size(); ++i) {
        const ParsedBinaryFrame f = parseBinaryFrame(port->writes[i]);
        out.append({f.command(), f.data().toByteArray()});
    }
    return out;
}

QList<int> JobTest::numbers() const
{
    QList<int> out;
    // One byte of data is the number itself; otherwise the first two bytes are read low byte
    // first, so 2C 01 gives 300.
    for (const Request& r : requests())
        out.append(r.data.size() == 1 ? quint8(r.data[0]) : readLE16(r.data, 0));
    return out;
}

QStringList JobTest::mirrorRows() const { return allRows(mirror); }

QStringList JobTest::savedRows() const
{
    ArticleMirror loaded;
    const auto result = ArticleMirrorFile(dir.path()).load(loaded);
    // The marker row keeps a failed load apart from a loaded but empty mirror, which gives an
    // empty list.
    if (result.ishod != ArticleMirrorFile::Ishod::Ucitano)
        return {QStringLiteral("no file")};
    return allRows(loaded);
}

} // namespace kasomir::test
