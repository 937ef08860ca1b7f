// The article mirror file of a program killed between its writes while an article job runs.
#include "tests/device/books/KilledRuns.h"
#include "tests/device/books/WriteKiller.h"
#include "tests/device/replies/JobFixture.h"

#include <QTemporaryDir>

namespace kasomir::test {

namespace {

MirrorRow article(int number)
{
    return {QString::number(100 + number), number, {}, QStringLiteral("ARTIKAL %1").arg(number), 10.0 + number, 0};
}

} // namespace

class ArticleJobCrashTest : public JobTest {
protected:
    QTemporaryDir mirrorFolder;

    QString saved(const QString& folder) const
    {
        ArticleMirror loaded;
        if (ArticleMirrorFile(folder).load(loaded).ishod != ArticleMirrorFile::Ishod::Ucitano)
            return QStringLiteral("no file");
        QStringList numbers;
        for (int i = 0; i < loaded.count(); ++i)
            numbers << QString::number(loaded.at(i).SIFRA) + u' ' + loaded.at(i).NAZIV;
        return numbers.join(u',');
    }
};

// The emptying job deletes a mirror row each time the device has emptied its number; the
// program killed before any of its writes leaves a file that a new start reads as the mirror
// after one of the device's acknowledgements, never further back than the run killed one
// write earlier, and whole.
TEST_P(ArticleJobCrashTest, KilledBeforeAnyWriteOfTheEmptyingTheFileHoldsWhatTheDeviceEmptied)
{
    std::vector<MirrorRow> rows;
    for (int number : {1, 2, 3, 5, 8, 13, 21, 34, 55, 89})
        rows.push_back(article(number));
    ASSERT_EQ(mirror.replaceAll(rows), QString());
    for (const MirrorRow& row : rows)
        device->state().articles[row.SIFRA] = {row.NAZIV.toLatin1(), 1000, 0, QByteArray(7, char(0xFF))};
    ASSERT_EQ(ArticleMirrorFile(mirrorFolder.path()).save(mirror), QString());

    // The file after each number the device has emptied: its row gone.
    QStringList steps{saved(mirrorFolder.path())};
    for (size_t emptied = 1; emptied <= rows.size(); ++emptied) {
        QStringList left;
        for (size_t i = emptied; i < rows.size(); ++i)
            left << QString::number(rows[i].SIFRA) + u' ' + rows[i].NAZIV;
        steps << left.join(u',');
    }

    const QStringList found = writekiller::expectStepByStep(
        mirrorFolder.path(), steps,
        [&](const QString& copy, int killAt) {
            ArticleJobs killed{link, mirror, ArticleMirrorFile(copy)};
            replies.connectJobs(tables, killed);
            writekiller::arm(copy, killAt);
            start([this] { beginEmptying(QStringLiteral("QZXWVK")); });
            if (!device->state().articles.empty() || link.emptyDeviceJob)
                _exit(1);
        },
        [this](const QString& folder) { return saved(folder); });
    // Every step reached the file on its own: one write for each row the device emptied.
    EXPECT_EQ(found.size(), steps.size()) << found.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(CashRegisters, ArticleJobCrashTest,
                         testing::Values(std::tuple(1, DatabaseKind::Mdb), std::tuple(5, DatabaseKind::Dbf)),
                         billCaseName);

} // namespace kasomir::test
