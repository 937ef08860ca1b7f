#include "tests/device/books/BooksFixture.h"
#include "tests/device/books/KilledRuns.h"
#include "tests/device/books/WriteKiller.h"
#include "tests/support/StoredRows.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/wait.h>

namespace kasomir::test {
namespace {

// What a program started on the folder finds of the step: bill rows, lines, and the stock of
// the pizza and of its two components.
QString storeState(int kind, const QString& folder)
{
    return QStringList{stored::value(kind, folder, "SELECT COUNT(*) FROM RACUNI").toString(),
                       stored::value(kind, folder, "SELECT COUNT(*) FROM prodato").toString(),
                       stored::rows(kind, folder, "SELECT lager FROM artikli WHERE sifra IN ('7','8','9') ORDER BY sifra")
                           .join(u' ')}
        .join(u'|');
}

using StepCrashTest = BooksTest;

// A sale line with components is one step of five rows in three tables. The program is killed
// before each of the step's writes to the database folder in turn; started again, it finds the
// whole step or nothing of it, never a part.
TEST_P(StepCrashTest, KilledBeforeAnyWriteTheStepLandsWholeOrNotAtAll)
{
    const int kind = int(GetParam());
    dm.kasadb.close();
    const QString before = storeState(kind, dir.path());
    ASSERT_EQ(before, "0|0|0 12.5 8.25");
    const QString after = "1|1|-2 12.3 8.09";

    const QStringList found = writekiller::expectWholeOrNothing(
        dir.path(), before, after,
        [&](const QString& copy, int killAt) {
            dm.OtvoriBazu(kind, copy);
            state.BrojRacuna = 1;
            writekiller::arm(copy, killAt);
            books.UpisStavke(sale("7", 2, 800, "PICA CAPRICIOSA"));
        },
        [kind](const QString& folder) { return storeState(kind, folder); });
    EXPECT_GE(found.size(), 3) << "the step writes more than once";
}

// Killed after the step's journal entry was written and before any table was: the next start
// completes the step from the entry; an entry cut short or damaged (a write the disk never
// finished) is no entry, and nothing of the step lands.
// Each booked step costs one sync of the database folder, whatever tables it writes: SQLite's
// write-ahead log, or the DBF kind's step journal. (SQLite syncs a new log's header once more
// when the log starts, so counting begins after the first step.)
TEST_P(StepCrashTest, EachStepIsOneSync)
{
    state.BrojRacuna = 1;
    books.UpisStavke(sale("1", 1, 50, "HLEB"));
    writekiller::arm(dir.path(), 0);
    books.UpisStavke(sale("7", 2, 800, "PICA CAPRICIOSA"));
    books.UpisStavke(voidOf(sale("1", 1, 50, "HLEB")));
    books.UpisUplate(payment(0, 1600, 1600));
    EXPECT_EQ(writekiller::syncs(), 3);
    EXPECT_GT(writekiller::writes(), 3);
}

using StepJournalTest = BooksTest;

TEST_P(StepJournalTest, EntryIsCompletedOnlyWhenWhole)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    const int kind = int(GetParam());
    dm.kasadb.close();
    QTemporaryDir killed;
    testfiles::copyFolder(dir.path(), killed.path());
    EXPECT_EXIT(
        {
            dm.OtvoriBazu(kind, killed.path());
            state.BrojRacuna = 1;
            writekiller::arm(killed.path(), 2);
            books.UpisStavke(sale("7", 2, 800, "PICA CAPRICIOSA"));
            _exit(0);
        },
        testing::KilledBySignal(SIGKILL), "");
    const QByteArray entry = testfiles::readFile(QDir(killed.path()).filePath("kasomir.journal"));
    ASSERT_GT(entry.size(), 100);

    QByteArray damaged = entry;
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x55);
    const struct {
        const char* what;
        QByteArray journal;
        const char* found;
    } cases[] = {
        {"whole", entry, "1|1|-2 12.3 8.09"},
        {"cut short", entry.left(entry.size() - 1), "0|0|0 12.5 8.25"},
        {"damaged", damaged, "0|0|0 12.5 8.25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        testfiles::copyFolder(dir.path(), folder.path());
        testfiles::writeFile(QDir(folder.path()).filePath("kasomir.journal"), c.journal);
        EXPECT_EQ(storeState(kind, folder.path()), c.found);
        EXPECT_EQ(QFileInfo(QDir(folder.path()).filePath("kasomir.journal")).size(), 0) << "the journal is emptied";
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, StepCrashTest, testing::Values(DatabaseKind::Mdb, DatabaseKind::Dbf), kindName);
// The MDB kind's journal is SQLite's own.
INSTANTIATE_TEST_SUITE_P(Kinds, StepJournalTest, testing::Values(DatabaseKind::Dbf), kindName);

} // namespace
} // namespace kasomir::test
