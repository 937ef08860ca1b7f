// The program's CSV exchange on the database it opened at start-up: the catalogue's export,
// read back by its import, and a goods receipt booked into it.
#include "tests/app/ProgramFixture.h"
#include "tests/support/StoredRows.h"
#include "tests/support/TestFiles.h"

namespace kasomir::test {
namespace {

class CsvProgramTest : public ProgramTest {};

TEST_F(CsvProgramTest, TheCatalogueExportsImportsAndReceivesGoods)
{
    writeSettings(settingsFor(1));
    start(1);
    activate();
    ASSERT_TRUE(kasaEnabled());
    const auto articles = [this] {
        return stored::rows(1, dir.path(), QStringLiteral("SELECT sifra,naziv,cena,lager FROM artikli ORDER BY sifra"));
    };
    const QStringList before = articles();

    const QString exported = path(QStringLiteral("Artikli.CSV"));
    service.expectFile(exported).expectMessage();
    program->csv.izvozArtikala();
    EXPECT_EQ(service.last().text, QStringLiteral("Uspesan upis"));
    EXPECT_EQ(testfiles::readFile(exported).count("\r\n"), 10);

    service.expectFile(exported);
    program->csv.uvozArtikala();
    EXPECT_EQ(articles(), before);

    const QString prijem = path(QStringLiteral("Prijem.CSV"));
    testfiles::writeFile(prijem, "1;\"HLEB\";\"\";50;0;2,5;\"\";\"kom\";\"1\";0\r\n");
    service.expectFile(prijem);
    program->csv.prijemRobe();
    EXPECT_EQ(articles().value(0), QStringLiteral("1|HLEB|50|102.5"));
}

} // namespace
} // namespace kasomir::test
