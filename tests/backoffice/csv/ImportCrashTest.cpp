// An article import of a program killed between its writes to the database folder.
#include "tests/backoffice/csv/CsvFixture.h"
#include "tests/device/books/WriteKiller.h"

#include <sys/wait.h>

namespace kasomir::test {
namespace {

using ImportCrashTest = CsvTest;

QString catalogue(int kind, const QString& folder)
{
    return stored::rows(kind, folder, "SELECT sifra,naziv,cena,lager FROM artikli ORDER BY sifra").join(u' ');
}

// The import replaces the ten articles of the view with two. The program is killed before each
// of the import's writes in turn; started again, it finds the whole import or nothing of it.
TEST_P(ImportCrashTest, KilledBeforeAnyWriteTheImportLandsWholeOrNotAtAll)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    const int kind = tipBaze();
    const QString path = file(QStringLiteral("a.csv"), "31;\"MASLAC\";\"\";250,5;0;4;\"\";\"kom\";\"2\";1\r\n"
                                                       "32;\"SIR\";\"\";900;1;12,5;\"\";\"kg\";\"2\";0\r\n");
    dm.kasadb.close();
    const QString before = catalogue(kind, folder());
    const QString after = "31|MASLAC|250.5|4 32|SIR|900|12.5";

    QStringList found;
    bool completed = false;
    for (int killAt = 1; !completed && killAt < 300; ++killAt) {
        SCOPED_TRACE(killAt);
        QTemporaryDir copy;
        testfiles::copyFolder(folder(), copy.path());
        int status = 0;
        EXPECT_EXIT(
            {
                dm.OtvoriBazu(kind, copy.path());
                service.expectFile(path);
                writekiller::arm(copy.path(), killAt);
                csv.uvozArtikala();
                _exit(texts().isEmpty() ? 0 : 1);
            },
            [&status](int s) {
                status = s;
                return WIFSIGNALED(s) ? WTERMSIG(s) == SIGKILL : WIFEXITED(s) && WEXITSTATUS(s) == 0;
            },
            "");
        completed = WIFEXITED(status);
        found << catalogue(kind, copy.path());
    }
    ASSERT_TRUE(completed);
    ASSERT_GE(found.size(), 2);
    EXPECT_EQ(found.first(), before);
    EXPECT_EQ(found.last(), after);
    const qsizetype landed = found.indexOf(after);
    for (qsizetype i = 0; i < found.size(); ++i)
        EXPECT_EQ(found[i], i < landed ? before : after) << "killed before write " << i + 1;
}

// The whole import is one durable sync of the database folder, however many rows it writes.
TEST_P(ImportCrashTest, AnImportIsOneSync)
{
    writekiller::arm(folder(), 0);
    service.expectFile(file(QStringLiteral("a.csv"), "31;\"MASLAC\";\"\";250,5;0;4;\"\";\"kom\";\"2\";1\r\n"
                                                     "32;\"SIR\";\"\";900;1;12,5;\"\";\"kg\";\"2\";0\r\n"));
    csv.uvozArtikala();
    EXPECT_EQ(texts(), QStringList());
    EXPECT_EQ(writekiller::syncs(), 1);
}

// The MDB kind's savepoint is SQLite's own.
INSTANTIATE_TEST_SUITE_P(Kinds, ImportCrashTest, testing::Values(DatabaseKind::Dbf), kindName);

} // namespace
} // namespace kasomir::test
