// An article import of a program killed between its writes to the database folder.
#include "tests/backoffice/csv/CsvFixture.h"
#include "tests/device/books/KilledRuns.h"
#include "tests/device/books/WriteKiller.h"

#include <unistd.h>

namespace kasomir::test {
namespace {

using ImportCrashTest = CsvTest;

// A file that replaces the ten articles of the view with two.
const QByteArray twoArticles = "31;\"MASLAC\";\"\";250,5;0;4;\"\";\"kom\";\"2\";1\r\n"
                               "32;\"SIR\";\"\";900;1;12,5;\"\";\"kg\";\"2\";0\r\n";

QString catalogue(int kind, const QString& folder)
{
    return stored::rows(kind, folder, "SELECT sifra,naziv,cena,lager FROM artikli ORDER BY sifra").join(u' ');
}

// The program is killed before each
// of the import's writes in turn; started again, it finds the whole import or nothing of it.
TEST_P(ImportCrashTest, KilledBeforeAnyWriteTheImportLandsWholeOrNotAtAll)
{
    const int kind = tipBaze();
    const QString path = file(QStringLiteral("a.csv"), twoArticles);
    dm.kasadb.close();
    const QString before = catalogue(kind, folder());

    writekiller::expectWholeOrNothing(
        folder(), before, "31|MASLAC|250.5|4 32|SIR|900|12.5",
        [&](const QString& copy, int killAt) {
            dm.OtvoriBazu(kind, copy);
            service.expectFile(path);
            writekiller::arm(copy, killAt);
            csv.uvozArtikala();
            if (!texts().isEmpty())
                _exit(1);
        },
        [kind](const QString& folder) { return catalogue(kind, folder); });
}

// The whole import is one durable sync of the database folder, however many rows it writes.
TEST_P(ImportCrashTest, AnImportIsOneSync)
{
    writekiller::arm(folder(), 0);
    service.expectFile(file(QStringLiteral("a.csv"), twoArticles));
    csv.uvozArtikala();
    EXPECT_EQ(texts(), QStringList());
    EXPECT_EQ(writekiller::syncs(), 1);
}

// The MDB kind's savepoint is SQLite's own.
INSTANTIATE_TEST_SUITE_P(Kinds, ImportCrashTest, testing::Values(DatabaseKind::Dbf), kindName);

} // namespace
} // namespace kasomir::test
