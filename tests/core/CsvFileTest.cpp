// The CSV field reader and writer and the file's lines.
#include "core/csv/CSVGet.h"
#include "core/csv/CsvFile.h"
#include "tests/support/TestFiles.h"

#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// GoogleTest finds this by argument-dependent lookup, so it has to be in the global namespace
// beside QString; failed comparisons then print readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace kasomir::test {
namespace {

TEST(CSVGet, QuotedFieldsKeepTheirSeparatorAndOneOfEachDoubledQuote)
{
    // The line reads 12;"a;b";"x""y". Fields count from 1, and a number past the last field gives
    // an empty string instead of an error.
    const QString line = QStringLiteral("12;\"a;b\";\"x\"\"y\"");
    EXPECT_EQ(CSVGet(line, 1), QStringLiteral("12"));
    EXPECT_EQ(CSVGet(line, 2), QStringLiteral("a;b"));
    EXPECT_EQ(CSVGet(line, 3), QStringLiteral("x\"y"));
    EXPECT_EQ(CSVGet(line, 4), QString());
    // Each inner quote is doubled and the whole is enclosed, so a;"b" becomes "a;""b""". The next
    // check reads it back from a line built with the current separator.
    EXPECT_EQ(csvQuoted(QStringLiteral("a;\"b\"")), QStringLiteral("\"a;\"\"b\"\"\""));
    EXPECT_EQ(CSVGet(u'1' + listSeparator() + csvQuoted(QStringLiteral("a;\"b\"")), 2), QStringLiteral("a;\"b\""));
}

TEST(CSVGet, EdgeFields)
{
    struct Case {
        const char* line;
        int n;
        const char* field;
    } cases[] = {
        {"1;\"", 2, ""},                  // a single double quote
        {"1;\"\";3", 2, ""},              // an empty quoted field
        {" a ; b ", 2, " b "},            // blanks stay
        {"1;;3", 2, ""},
        {"1;;3", 3, "3"},
        {"", 1, ""},
        {"a\"\"b;c", 1, "a\"b"},          // pairs become one even without enclosing quotes
        {"1,5;2", 1, "1,5"},              // the decimal comma is no separator
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSVGet(QString::fromUtf8(c.line), c.n), QString::fromUtf8(c.field)) << c.line << " field " << c.n;
}

TEST(CSVGet, TheListSeparatorFollowsTheDecimalSeparator)
{
    // Relies on a default locale with a decimal comma, which has to be in force before the test
    // starts.
    EXPECT_EQ(listSeparator(), u';');
    // A default-constructed QLocale copies the current default, so this keeps it for restoring at
    // the end; the other tests here split their lines at semicolons.
    const QLocale serbian;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(listSeparator(), u',');
    // With a decimal point the comma separates and the semicolon is ordinary text: the fields are
    // "1;2" and "3".
    EXPECT_EQ(CSVGet(QStringLiteral("1;2,3"), 2), QStringLiteral("3"));
    QLocale::setDefault(serbian);
}

TEST(CsvFile, LinesOfCrLfOrLfInUtf8OrWindows1251)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.csv"));
    // A closing line break adds no line, but an empty line before it counts: the third text ends
    // in two breaks and gives two lines, with its byte order mark dropped. In the last text C5 A1
    // alone would be the UTF-8 letter š, but E8 lacks its continuation bytes, so all bytes are
    // read as Windows-1251.
    struct Case {
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"a;b\r\nc;d\r\n", {"a;b", "c;d"}},
        {"a;b\nc;d", {"a;b", "c;d"}},
        {"\xEF\xBB\xBF\xC5\xA1ifra;\xD0\x96\r\n\r\n", {QStringLiteral(u"šifra;Ж"), QString()}},
        {"", {}},
        // Not UTF-8: Windows-1251, the Serbian Cyrillic letters among them.
        {"1;\"\x80\x90\xA3\xBC\x8A\x9A\x8C\x9C\x8E\x9E\x8F\x9F \xC6\xE6\xD8\xF8\xD7\xF7\"\r\n",
         {QStringLiteral(u"1;\"ЂђЈјЉљЊњЋћЏџ ЖжШшЧч\"")}},
        // A UTF-8 file with one byte that cannot be UTF-8 is Windows-1251 throughout.
        {"\xC5\xA1;\xE8", {QStringLiteral(u"ЕЎ;и")}},
    };
    for (const Case& c : cases) {
        testfiles::writeFile(path, c.bytes);
        const CsvLines read = readCsvLines(path);
        EXPECT_EQ(read.error, QString());
        EXPECT_EQ(read.lines, c.lines) << c.bytes.toStdString();
    }
}

TEST(CsvFile, RefusesWhatItCannotReadAndWritesCrLf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.csv"));
    // The NUL is put in afterwards because building a QByteArray from a literal stops at the first
    // NUL.
    testfiles::writeFile(path, QByteArray("1;\"HL#EB\"\r\n").replace('#', '\0'));
    CsvLines read = readCsvLines(path);
    EXPECT_EQ(read.error, QStringLiteral("Datoteka \"%1\" ne moze da se procita: sadrzi znak NUL").arg(path));
    EXPECT_TRUE(read.lines.isEmpty());

    read = readCsvLines(dir.filePath(QStringLiteral("missing.csv")));
    EXPECT_TRUE(read.error.startsWith(QStringLiteral("Datoteka \"%1\" ne moze da se otvori: ").arg(dir.filePath("missing.csv"))))
        << read.error.toStdString();

    // An empty string means success. The text is written as UTF-8 without a byte order mark, and
    // the last line gets its CR LF too.
    EXPECT_EQ(writeCsvLines(path, {QStringLiteral(u"ž;1"), QStringLiteral("2")}), QString());
    EXPECT_EQ(testfiles::readFile(path), QByteArray("\xC5\xBE;1\r\n2\r\n"));
    const QString intoMissingFolder = dir.filePath(QStringLiteral("no/such/a.csv"));
    // Only the beginning is compared, which leaves the reason after the colon free to differ
    // between systems.
    EXPECT_TRUE(writeCsvLines(intoMissingFolder, {}).startsWith(QStringLiteral("Datoteka \"%1\" ne moze da se upise: ").arg(intoMissingFolder)));
}

} // namespace
} // namespace kasomir::test
