// The catalogue's article export and import: the file's form, its reading by other software,
// the current view, and files refused whole.
#include "tests/backoffice/csv/CsvFixture.h"
#include "tests/data/dbf/PythonDbf.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace kasomir::test {
namespace {

// Drives the catalogue's CSV export and import through scripted dialogs, on a demo database opened
// anew for each test. A test first shapes the view with a filter, a sort or edits, then queues the
// answers the dialogs will give, and only then calls the exchange, because the file name and the
// boxes come from that queue. Results are checked on three sides: the bytes of the file, the rows
// read back from the store, and the open data set with its count and cursor. Python serves as the
// independent reader and writer of the same dialect.
class ArticleCsvTest : public CsvTest {
protected:
    // Goes through edit and post, not SQL, so the open data set and the store both hold the new
    // name. The cursor stays on the renamed article. A failed locate leaves only this helper, not
    // the test that called it.
    void rename(const QString& sifra, const QString& naziv)
    {
        ASSERT_TRUE(dm.artikli.locate(QStringLiteral("sifra"), sifra));
        dm.artikli.edit();
        dm.artikli.field("naziv").setValue(naziv);
        dm.artikli.post();
    }
    // An article whose code, name and unit hold the separator or double quotes.
    void addOddArticle()
    {
        // Code, name and unit each contain a character that would break a line written without
        // quoting: the code A;1" would split at the semicolon and open a quoted field at its end.
        DataSet& a = dm.artikli;
        a.insert();
        a.field("sifra").setValue(QStringLiteral("A;1\""));
        a.field("naziv").setValue(QStringLiteral(u"ČOKOLADA \"MLEČNA\"; 100g"));
        a.field("cena").setValue(99.99);
        a.field("stopa").setValue(2);
        a.field("JM").setValue(QStringLiteral("m\""));
        a.field("lager").setValue(1.5);
        a.post();
    }
    // Exports the catalogue's current view to a file; its path.
    QString exported()
    {
        const QString path = files.filePath(QStringLiteral("Artikli.CSV"));
        // The queue follows the order of the windows, first the save dialog and then the success
        // message. The helper therefore suits only exports that succeed.
        service.expectFile(path).expectMessage();
        csv.izvozArtikala();
        return path;
    }
    void importFile(const QString& path)
    {
        // Only the file dialog is queued, because an import that succeeds shows no message. A test
        // that expects a refusal queues its box itself.
        service.expectFile(path);
        csv.uvozArtikala();
    }
};

TEST_P(ArticleCsvTest, ExportWritesTheCurrentViewInItsOrderQuotedAsOtherSoftwareReadsIt)
{
    rename(QStringLiteral("3"), QStringLiteral("JOGURT \"BELI\""));
    // Group 2 holds articles 2, 3 and 8. Sorted by falling price they come out as 8 (900,00), 2
    // (120,00) and 3 (85,50), an order that neither the codes nor the names would give.
    dm.artikli.setFilter({{QStringLiteral("SIFGRUPA"), QStringLiteral("2")}});
    dm.artikli.setSort(QStringLiteral("cena DESC"));
    // The cursor starts on the last row, article 3, so the export has to go back to the first row
    // to write all three. The checks at the end find it on article 8, the first row of the view.
    dm.artikli.last();

    const QString path = exported();

    // Numbers as the grid shows them: their declared decimals, the decimal comma, no grouping.
    EXPECT_EQ(testfiles::readFile(path),
              QByteArray("8;\"SIR\";\"\";900,00;1;12,500;\"\";\"kg\";\"2\";1,000\r\n"
                         "2;\"MLEKO 1L\";\"8601234567899\";120,00;0;40,000;\"\";\"kom\";\"2\";5,000\r\n"
                         "3;\"JOGURT \"\"BELI\"\"\";\"\";85,50;0;30,000;\"\";\"kom\";\"2\";0,000\r\n"));
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Uspesan upis")});
    EXPECT_EQ(service.proposed, QStringList{QStringLiteral("Artikli.CSV")});
    EXPECT_EQ(service.filters, QStringList{QStringLiteral("CSV fajlovi (*.csv);;Svi fajlovi (*.*)")});
    EXPECT_EQ(dm.artikli.recNo(), 1);
    EXPECT_EQ(dm.artikli.field("sifra").asString(), QStringLiteral("8"));
}

TEST_P(ArticleCsvTest, ExportReadByPythonsCsvModuleGivesTheStoredValues)
{
    // This name combines quotes, the separator and a decimal comma, so a reader that splits on the
    // wrong character gets the wrong number of fields.
    rename(QStringLiteral("3"), QStringLiteral("JOGURT \"BELI\"; 0,5L"));
    rename(QStringLiteral("9"), QStringLiteral(u"ШУНКА"));
    addOddArticle();
    const QString path = exported();

    // The csv module keeps its default quoting rules and is told only the separator. The file is
    // opened with newline='' so that the module itself handles the CR LF line ends. An empty
    // number becomes null, while the tax group must be present and needs no comma replaced.
    const char* const script = R"(
import csv, json, sys
def number(x): return float(x.replace(',', '.')) if x else None
with open(sys.argv[1], newline='', encoding='utf-8') as f:
    rows = [[r[0], r[1], r[2], number(r[3]), float(r[4]), number(r[5]), r[6], r[7], r[8], number(r[9])]
            for r in csv.reader(f, delimiter=';')]
print(json.dumps(rows, ensure_ascii=False))
)";
    // If the script prints nothing or broken JSON, the array is empty and both checks below fail.
    const QJsonArray read = QJsonDocument::fromJson(runPython(script, {path})).array();

    QJsonArray expected;
    DataSet& a = dm.artikli;
    for (a.first(); !a.eof(); a.next()) {
        QJsonArray row;
        // The names stand in the order of the file's columns, because the rows are compared by
        // position. The file puts stock and kind before the unit.
        for (const char* name : {"sifra", "naziv", "barkod", "cena", "stopa", "lager", "VRSTA", "JM", "SIFGRUPA", "MINLAG"}) {
            const Field& f = a.field(QLatin1String(name));
            // Decimal and Int16 fields are compared as numbers, since 900,00 in the file and 900
            // in the store are the same value. The other fields are compared as text.
            if (f.type() == FieldType::Decimal || f.type() == FieldType::Int16)
                row << f.asFloat();
            else
                row << f.asString();
        }
        expected << row;
    }
    // Ten demo articles and the odd one. The fixed count also keeps two empty lists from passing
    // as equal.
    EXPECT_EQ(expected.size(), 11);
    EXPECT_EQ(read, expected);
}

TEST_P(ArticleCsvTest, AFilePythonWritesInTheSameDialectImports)
{
    const QString path = files.filePath(QStringLiteral("python.csv"));
    // Python's writer quotes only the fields that need it and leaves empty text as nothing between
    // two separators, unlike the program's own export. Only numbers get the decimal comma, so
    // 1234567.89 is written as 1234567,89 and the names stay untouched.
    const char* const script = R"(
import csv, sys
def number(x): return str(x).replace('.', ',')
rows = [['21', 'KROASAN "PUTER"', '', 95.5, 0, 12.25, 'J', 'kom', '1', 2],
        ['22', 'SOK; JABUKA', '8600000000017', 130, 1, 6, 'P', 'l', '3', 0],
        ['23', 'ХЛЕБ ЦРНИ', '', 1234567.89, 8, 0.001, '', '', '', 0.5]]
with open(sys.argv[1], 'w', newline='', encoding='utf-8') as f:
    w = csv.writer(f, delimiter=';')
    for r in rows:
        w.writerow([number(x) if isinstance(x, (int, float)) else x for x in r])
)";
    runPython(script, {path});

    importFile(path);

    EXPECT_EQ(texts(), QStringList());
    // The query lists the unit before stock and kind, so the file's 12,25;J;kom appears here as
    // kom|12.25|J.
    EXPECT_EQ(articles(), (QStringList{
                              QStringLiteral("21|KROASAN \"PUTER\"||95.5|0|kom|12.25|J|1|2"),
                              QStringLiteral("22|SOK; JABUKA|8600000000017|130|1|l|6|P|3|0"),
                              QStringLiteral(u"23|ХЛЕБ ЦРНИ||1234567.89|8||0.001|||0.5"),
                          }));
    // No filter is set, so the view is the whole catalogue and the file's three articles replace
    // all ten.
    EXPECT_EQ(dm.artikli.recordCount(), 3);
}

TEST_P(ArticleCsvTest, ExportThenImportKeepsEveryArticle)
{
    rename(QStringLiteral("3"), QStringLiteral("JOGURT \"BELI\""));
    addOddArticle();
    const QStringList before = articles();
    const QString path = exported();
    // The exported codes are the ones already stored, so the import has to remove the old articles
    // before it inserts the new ones; otherwise each line would meet its own duplicate.
    importFile(path);
    EXPECT_EQ(articles(), before);
    EXPECT_EQ(dm.artikli.recordCount(), 11);
}

TEST_P(ArticleCsvTest, ImportReplacesOnlyTheCurrentViewAndSkipsLinesWithoutAName)
{
    // With this filter the import may remove only articles 2, 3 and 8. The seven others must
    // survive it.
    dm.artikli.setFilter({{QStringLiteral("SIFGRUPA"), QStringLiteral("2")}});
    importFile(file(QStringLiteral("a.csv"), "31;\"MASLAC\";\"\";250.5;0;4;\"\";\"kom\";\"2\";1\r\n"
                                             "32;\"\";\"\";1;0;1;\"\";\"\";\"\";0\r\n"
                                             "\r\n"));
    EXPECT_EQ(texts(), QStringList());
    // Of the file's three lines only 31 arrives: 32 has an empty name and the last line is blank.
    // Codes are text, so 10 sorts before 4.
    EXPECT_EQ(stored(QStringLiteral("SELECT sifra FROM artikli ORDER BY sifra")),
              (QStringList{"1", "10", "31", "4", "5", "6", "7", "9"}));
    // The empty bar code and kind are stored as NULL, not as empty text. The price 250.5 shows
    // that a decimal point is read as well as a comma.
    EXPECT_EQ(stored(QStringLiteral("SELECT cena, MINLAG, barkod IS NULL, VRSTA IS NULL FROM artikli WHERE sifra='31'")),
              QStringList{QStringLiteral("250.5|1|1|1")});
}

// Each file fails on its second line, after the view was emptied and one article inserted;
// the first line renames a component, so its bill-of-materials lines change too.
TEST_P(ArticleCsvTest, ADamagedFileIsRefusedWithItsMessageAndNothingChanges)
{
    const QByteArray good = "8;\"SIR GAUDA\";\"\";900;1;12,5;\"\";\"kg\";\"2\";1\r\n";
    struct Case {
        const char* what;
        QByteArray second;
        // Tells how the box is queued: Error and Warning as a message, DialogMain as the form
        // whose Button1 is pressed. Text that is no number gives an error box, while most broken
        // table rules give the form.
        enum { Error, DialogMain, Warning } shown;
        // The exact text expected. The line with two fields fails on its price, which counts as 0
        // when missing. The duplicate 8 collides with the good line just inserted, since the old
        // article 8 is gone by then.
        QString text;
    } cases[] = {
        {"bad number", "11;\"NOVO\";\"\";12x;0;1;\"\";\"kom\";\"\";0\r\n", Case::Error,
         QStringLiteral("'12x' is not a valid floating point value")},
        {"bad tax group", "11;\"NOVO\";\"\";12;A;1;\"\";\"kom\";\"\";0\r\n", Case::Error,
         QStringLiteral("'A' is not a valid integer value")},
        {"missing fields", "11;\"NOVO\"\r\n", Case::DialogMain, QStringLiteral("Cena ne sme da bude 0!")},
        {"price with three decimals", "11;\"NOVO\";\"\";1,005;0;1;\"\";\"kom\";\"\";0\r\n", Case::DialogMain,
         QStringLiteral("Losa vrednost! Cena je u opsegu 0.00 - 9999999.99!")},
        {"lower-case kind", "11;\"NOVO\";\"\";12;0;1;\"j\";\"kom\";\"\";0\r\n", Case::DialogMain,
         QStringLiteral("Losa vrednost! Koristite slova 'J' i 'P'!")},
        {"duplicate code", "8;\"NOVO\";\"\";12;0;1;\"\";\"kom\";\"\";0\r\n", Case::Warning,
         QStringLiteral("Artikal sa tom sifrom vec postoji!")},
        {"no code", ";\"NOVO\";\"\";12;0;1;\"\";\"kom\";\"\";0\r\n", Case::DialogMain,
         QStringLiteral("OBAVEZAN UNOS U POLJA SIFRA,NAZIV,CENA,PORESKA GRUPA I LAGER ILI DUPLA SIFRA")},
    };
    // Taken once for all cases: a refused import changes nothing, so each case starts from the
    // same rows.
    const QStringList before = articles();
    const QStringList components = stored(QStringLiteral("SELECT SIFSAS, NAZIV FROM SASTAV ORDER BY SIFSAS"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.shown == Case::DialogMain) {
            service.expectFile(file(QStringLiteral("a.csv"), good + c.second));
            expectDialogMain();
        } else {
            service.expectFile(file(QStringLiteral("a.csv"), good + c.second)).expectMessage();
        }
        csv.uvozArtikala();
        // Checks the queue within the pass, so that an unused answer is reported under the case it
        // belongs to and isn't taken by the next one.
        service.verify();
        EXPECT_EQ(service.last().text, c.text);
        EXPECT_EQ(articles(), before);
        EXPECT_EQ(stored(QStringLiteral("SELECT SIFSAS, NAZIV FROM SASTAV ORDER BY SIFSAS")), components);
        // The store was checked above; this is the open data set. It must show the ten old
        // articles again and must not be left in the middle of the failed insert.
        EXPECT_EQ(dm.artikli.recordCount(), 10);
        EXPECT_FALSE(dm.artikli.editing());
    }
}

TEST_P(ArticleCsvTest, AnArticleLeftInEditingIsStoredBeforeAnImportThatFails)
{
    ASSERT_TRUE(dm.artikli.locate(QStringLiteral("sifra"), QStringLiteral("1")));
    dm.artikli.edit();
    // The change isn't posted, so the import finds the record still in editing.
    dm.artikli.field("lager").setValue(77);
    service.expectFile(file(QStringLiteral("a.csv"), "11;\"NOVO\";\"\";x;0;1;\"\";\"\";\"\";0\r\n")).expectMessage();
    csv.uvozArtikala();
    // The pending edit is posted outside the import's own changes. The failure on the price x
    // takes back the import but leaves 77 in place.
    EXPECT_EQ(stored(QStringLiteral("SELECT lager FROM artikli WHERE sifra='1'")), QStringList{QStringLiteral("77")});
    EXPECT_EQ(dm.artikli.recordCount(), 10);
}

// Other programs write the system's ANSI code page, Windows-1251, which holds the Serbian
// Cyrillic letters.
TEST_P(ArticleCsvTest, AWindows1251FileImportsWithItsNames)
{
    const QString path = files.filePath(QStringLiteral("ansi.csv"));
    // The lines are quoted by hand and encoded as cp1251. The names cover the letters Ђ, Ј, Љ, Њ,
    // Ћ and Џ in one case or the other.
    const char* const script = R"(
import sys
rows = ['21;"ЂУРЂЕВАК ЏЕМ";"";95,5;0;12;"";"kom";"";0',
        '22;"ЋЕВАП ЉУТИ; ЊОКЕ";"";130;1;6;"";"kg";"";0',
        '23;"ЖЕЛЕ ЧОКОЛАДА ШЉИВА ђјљњћџ";"";10;0;1;"";"";"";0']
with open(sys.argv[1], 'w', newline='', encoding='cp1251') as f:
    f.write('\r\n'.join(rows) + '\r\n')
)";
    runPython(script, {path});
    // A precondition: if the bytes were valid UTF-8, the test would say nothing about the fallback
    // to the code page.
    ASSERT_FALSE(testfiles::readFile(path).isValidUtf8());

    importFile(path);

    EXPECT_EQ(texts(), QStringList());
    EXPECT_EQ(stored(QStringLiteral("SELECT sifra, naziv, JM FROM artikli ORDER BY sifra")),
              (QStringList{QStringLiteral(u"21|ЂУРЂЕВАК ЏЕМ|kom"), QStringLiteral(u"22|ЋЕВАП ЉУТИ; ЊОКЕ|kg"),
                           QStringLiteral(u"23|ЖЕЛЕ ЧОКОЛАДА ШЉИВА ђјљњћџ|")}));
}

TEST_P(ArticleCsvTest, AFileWithANulByteOrACancelledDialogChangesNothing)
{
    const QStringList before = articles();
    // The NUL is put in afterwards, because a QByteArray built from a literal would end at it.
    const QString withNul = file(QStringLiteral("a.csv"), QByteArray("11;\"HL#EB\";\"\";50;0;1;\"\";\"\";\"\";0\r\n").replace('#', '\0'));
    service.expectFile(withNul).expectMessage();
    csv.uvozArtikala();
    EXPECT_EQ(service.last().window, QStringLiteral("error"));
    EXPECT_EQ(service.last().text, QStringLiteral("Datoteka \"%1\" ne moze da se procita: sadrzi znak NUL").arg(withNul));

    // An empty file name is what a cancelled dialog returns. No message is queued, for the import
    // here or the export below.
    service.expectFile(QString());
    csv.uvozArtikala();
    service.expectFile(QString());
    csv.izvozArtikala();
    // The refused file showed two windows, its dialog and the error; each cancelled call showed
    // only its dialog.
    EXPECT_EQ(service.shown().size(), 4);
    EXPECT_EQ(articles(), before);
}

TEST_P(ArticleCsvTest, AnExportThatCannotBeWrittenIsReportedWithoutSuccess)
{
    // The folder doesn't exist, so the file can't be created.
    const QString path = files.filePath(QStringLiteral("no/such/folder/Artikli.CSV"));
    service.expectFile(path).expectMessage();
    csv.izvozArtikala();
    EXPECT_EQ(service.last().window, QStringLiteral("error"));
    // Only the beginning is compared; what follows the colon isn't fixed by the test.
    EXPECT_TRUE(service.last().text.startsWith(QStringLiteral("Datoteka \"%1\" ne moze da se upise: ").arg(path)));
}

TEST_P(ArticleCsvTest, ANameWithoutExtensionGetsTheDefaultOne)
{
    service.expectFile(files.filePath(QStringLiteral("katalog"))).expectMessage();
    csv.izvozArtikala();
    // The chosen name was katalog, yet the content has to be found under katalog.CSV.
    EXPECT_FALSE(testfiles::readFile(files.filePath(QStringLiteral("katalog.CSV"))).isEmpty());
}

// Runs each test once for every store kind, with the kind in the test's name.
INSTANTIATE_TEST_SUITE_P(Kinds, ArticleCsvTest, testing::ValuesIn(storeKinds()), kindName);

} // namespace
} // namespace kasomir::test
