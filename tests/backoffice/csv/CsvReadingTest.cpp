// The CSV field reader, the numbers a field may hold, the file's lines and the goods
// receipt's checks of one line.
#include "backoffice/csv/CSVGet.h"
#include "backoffice/csv/CsvFile.h"
#include "backoffice/csv/CsvNumbers.h"
#include "backoffice/csv/PrijemRobe.h"
#include "tests/support/TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace kasomir::test {
namespace {

TEST(CSVGet, QuotedFieldsKeepTheirSeparatorAndOneOfEachDoubledQuote)
{
    const QString line = QStringLiteral("12;\"a;b\";\"x\"\"y\"");
    EXPECT_EQ(CSVGet(line, 1), QStringLiteral("12"));
    EXPECT_EQ(CSVGet(line, 2), QStringLiteral("a;b"));
    EXPECT_EQ(CSVGet(line, 3), QStringLiteral("x\"y"));
    EXPECT_EQ(CSVGet(line, 4), QString());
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
    EXPECT_EQ(listSeparator(), u';');
    const QLocale serbian;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(listSeparator(), u',');
    EXPECT_EQ(CSVGet(QStringLiteral("1;2,3"), 2), QStringLiteral("3"));
    QLocale::setDefault(serbian);
}

TEST(CsvNumbers, PointOrCommaAndNothingElse)
{
    struct Case {
        const char* text;
        bool reads;
        double value;
        int decimals;
    } cases[] = {
        {"12,5", true, 12.5, 1},    {"12.5", true, 12.5, 1},   {" 19.99 ", true, 19.99, 2}, {"-3", true, -3, 0},
        {"0.125", true, 0.125, 3},  {"12.500", true, 12.5, 3}, {",5", true, 0.5, 1},        {"7.", true, 7, 0},
        {"", false, 0, 0},          {"abc", false, 0, 0},      {"12x", false, 0, 0},        {"1.234,5", false, 0, 0},
        {"1e5", false, 0, 0},       {"1 000", false, 0, 0},    {"--1", false, 0, 0},
        {"inf", false, 0, 0},       {"nan", false, 0, 0},      {"-Infinity", false, 0, 0},
    };
    const QString tooLarge = QStringLiteral("1") + QString(400, u'0');
    EXPECT_FALSE(readCsvNumber(tooLarge)) << "400 zeros";
    EXPECT_FALSE(readCsvNumber(QStringLiteral("-") + tooLarge + QStringLiteral(",5"))) << "negative, 400 zeros";
    for (const Case& c : cases) {
        const std::optional<CsvNumber> n = readCsvNumber(QString::fromUtf8(c.text));
        ASSERT_EQ(n.has_value(), c.reads) << c.text;
        if (n) {
            EXPECT_DOUBLE_EQ(n->value, c.value) << c.text;
            EXPECT_EQ(n->decimals, c.decimals) << c.text;
        }
    }
    EXPECT_EQ(readCsvWholeNumber(QStringLiteral(" 7 ")), 7);
    EXPECT_EQ(readCsvWholeNumber(QStringLiteral("-2")), -2);
    for (const char* bad : {"", "1.0", "1,5", "x", "99999999999999999999"})
        EXPECT_FALSE(readCsvWholeNumber(QString::fromUtf8(bad))) << bad;
}

TEST(CsvFile, LinesOfCrLfOrLfWithoutAByteOrderMark)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.csv"));
    struct Case {
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"a;b\r\nc;d\r\n", {"a;b", "c;d"}},
        {"a;b\nc;d", {"a;b", "c;d"}},
        {"\xEF\xBB\xBF\xC5\xA1ifra;\xD0\x96\r\n\r\n", {QStringLiteral(u"šifra;Ж"), QString()}},
        {"", {}},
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
    testfiles::writeFile(path, "1;\"\xC8\xCB\xC5\xC1\"\r\n");   // Windows-1251
    CsvLines read = readCsvLines(path);
    EXPECT_EQ(read.error, QStringLiteral("Datoteka \"%1\" nije UTF-8 tekst.").arg(path));
    EXPECT_TRUE(read.lines.isEmpty());

    read = readCsvLines(dir.filePath(QStringLiteral("missing.csv")));
    EXPECT_TRUE(read.error.startsWith(QStringLiteral("Datoteka \"%1\" ne moze da se otvori: ").arg(dir.filePath("missing.csv"))))
        << read.error.toStdString();

    EXPECT_EQ(writeCsvLines(path, {QStringLiteral(u"ž;1"), QStringLiteral("2")}), QString());
    EXPECT_EQ(testfiles::readFile(path), QByteArray("\xC5\xBE;1\r\n2\r\n"));
    const QString intoMissingFolder = dir.filePath(QStringLiteral("no/such/a.csv"));
    EXPECT_TRUE(writeCsvLines(intoMissingFolder, {}).startsWith(QStringLiteral("Datoteka \"%1\" ne moze da se upise: ").arg(intoMissingFolder)));
}

// The receipt's checks of one line, each case failing exactly the check it names.
TEST(PrijemRobe, EachCheckWithItsText)
{
    const auto grupaPostoji = [](const QString& g) { return g.compare(QStringLiteral("pice"), Qt::CaseInsensitive) == 0; };
    const auto fails = [&](const QString& line) {
        const std::optional<StavkaPrijema> s = stavkaPrijema(line);
        return s ? proveraStavke(*s, grupaPostoji) : QStringLiteral("<field 5>");
    };
    struct Case {
        const char* line;
        const char* text;
    } cases[] = {
        {"1;HLEB;;50;0;10;;kom;;0", ""},
        {"1;HLEB;8601234567899;19.99;8;0.125;J;kom;PICE;1.5", ""},
        {"1;HLEB;;9999999.99;0;1;P;;pice;0", ""},
        {";HLEB;;50;0;10;;kom;;0", "Sifra mora da ima 1-7 karaktera"},
        {"12345678;HLEB;;50;0;10;;kom;;0", "Sifra mora da ima 1-7 karaktera"},
        {"1;;;50;0;10;;kom;;0", "Naziv mora da ima 1-36 karaktera"},
        {"1;1234567890123456789012345678901234567;;50;0;10;;kom;;0", "Naziv mora da ima 1-36 karaktera"},
        {"1;HLEB;12345678901234;50;0;10;;kom;;0", "Bar kod ne sme da ima vise od 13 karaktera"},
        {"1;HLEB;;x;0;10;;kom;;0", "Cena nije dobra"},
        {"1;HLEB;;;0;10;;kom;;0", "Cena nije dobra"},
        {"1;HLEB;;0;0;10;;kom;;0", "Cena ne sme da bude 0"},
        {"1;HLEB;;-5;0;10;;kom;;0", "Cena ne sme da bude negativna"},
        {"1;HLEB;;10000000;0;10;;kom;;0", "Cena mora biti u opsegu 0.00 - 9999999.99!"},
        {"1;HLEB;;1.999;0;10;;kom;;0", "Cena mora biti u opsegu 0.00 - 9999999.99!"},
        {"1;HLEB;;50;9;10;;kom;;0", "Poreska stopa mora biti u opsegu 0-8!"},
        {"1;HLEB;;50;0;;;kom;;0", "Kolicina nije dobra"},
        {"1;HLEB;;50;0;1.0001;;kom;;0", "Kolicina moze da ima najvise 3 decimale!"},
        {"1;HLEB;;50;0;-1;;kom;;0", "Kolicina ne sme da bude negativna!"},
        {"1;HLEB;;50;0;1;;komad;;0", "Jedinica mere ne sme da ima vise od 3 karaktera"},
        {"1;HLEB;;50;0;1;j;kom;;0", "Ako se koristi, vrsta artikla moze imati samo vrednost 'J' ili 'P'!"},
        {"1;HLEB;;50;0;1;;kom;HRANA;0", "Ne postoji grupa: HRANA u sifrarniku grupa"},
        {"1;HLEB;;50;0;1;;kom;;", "Minimalna kolicina nije dobra"},
        {"1;HLEB;;50;0;1;;kom;;0.0001", "Minimalna kolicina moze da ima najvise 3 decimale!"},
        // The last failing check decides.
        {";;;0;9;;x;komad;HRANA;", "Minimalna kolicina nije dobra"},
        {"1;HLEB;;-5;0;1;;kom;HRANA;0", "Ne postoji grupa: HRANA u sifrarniku grupa"},
        {"1;HLEB;;50;x;10;;kom;;0", "<field 5>"},
        {"", "<field 5>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fails(QString::fromUtf8(c.line)), QString::fromUtf8(c.text)) << c.line;
}

} // namespace
} // namespace kasomir::test
