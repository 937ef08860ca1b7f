// The numbers a CSV field may hold and the goods receipt's checks of one line.
#include "backoffice/csv/CsvNumbers.h"
#include "backoffice/csv/PrijemRobe.h"

#include <gtest/gtest.h>

// Prints a QString as quoted text when a comparison fails, for the tests below of the number
// readers and of the goods receipt's line checks. Both are called directly with short texts,
// without a database or dialogs, and their tables pair each input with its result. The function
// stands outside the namespace because GoogleTest looks for it in the namespace of the printed
// type.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace kasomir::test {
namespace {

TEST(CsvNumbers, PointOrCommaAndNothingElse)
{
    struct Case {
        const char* text;
        bool reads;
        double value;
        // Counts the decimals as written, not those the value needs: 12.500 gives 3 although it
        // equals 12.5, and 7. gives 0. The receipt's limits on decimals can then be judged from
        // the text.
        int decimals;
    } cases[] = {
        {"12,5", true, 12.5, 1},    {"12.5", true, 12.5, 1},   {" 19.99 ", true, 19.99, 2}, {"-3", true, -3, 0},
        {"0.125", true, 0.125, 3},  {"12.500", true, 12.5, 3}, {",5", true, 0.5, 1},        {"7.", true, 7, 0},
        {"", false, 0, 0},          {"abc", false, 0, 0},      {"12x", false, 0, 0},        {"1.234,5", false, 0, 0},
        {"1e5", false, 0, 0},       {"1 000", false, 0, 0},    {"--1", false, 0, 0},
        {"inf", false, 0, 0},       {"nan", false, 0, 0},      {"-Infinity", false, 0, 0},
    };
    // A 1 with 400 zeros lies beyond the range of a double, about 1.8e308. It must be refused, not
    // read as infinity.
    const QString tooLarge = QStringLiteral("1") + QString(400, u'0');
    EXPECT_FALSE(readCsvNumber(tooLarge)) << "400 zeros";
    EXPECT_FALSE(readCsvNumber(QStringLiteral("-") + tooLarge + QStringLiteral(",5"))) << "negative, 400 zeros";
    for (const Case& c : cases) {
        const std::optional<CsvNumber> n = readCsvNumber(QString::fromUtf8(c.text));
        // The refused texts include 1e5, inf and nan, which general number parsers often accept,
        // and 1.234,5, which has two separators.
        ASSERT_EQ(n.has_value(), c.reads) << c.text;
        if (n) {
            EXPECT_DOUBLE_EQ(n->value, c.value) << c.text;
            EXPECT_EQ(n->decimals, c.decimals) << c.text;
        }
    }
    EXPECT_EQ(readCsvWholeNumber(QStringLiteral(" 7 ")), 7);
    EXPECT_EQ(readCsvWholeNumber(QStringLiteral("-2")), -2);
    // 1.0 is refused although its value is whole, and the twenty digits because they don't fit the
    // integer.
    for (const char* bad : {"", "1.0", "1,5", "x", "99999999999999999999"})
        EXPECT_FALSE(readCsvWholeNumber(QString::fromUtf8(bad))) << bad;
}

// The receipt's checks of one line, each case failing exactly the check it names.
TEST(PrijemRobe, EachCheckWithItsText)
{
    // The only known group is pice, in upper or lower case, so PICE passes and HRANA doesn't.
    const auto grupaPostoji = [](const QString& g) { return g.compare(QStringLiteral("pice"), Qt::CaseInsensitive) == 0; };
    // Splits the line first and checks it second. A line whose fifth field is no whole number
    // gives no item to check, and the marker stands for that result.
    const auto fails = [&](const QString& line) {
        const std::optional<StavkaPrijema> s = stavkaPrijema(line);
        return s ? proveraStavke(*s, grupaPostoji) : QStringLiteral("<field 5>");
    };
    struct Case {
        // Fields in the catalogue's order. Many cases lie just past a limit: a code of 8
        // characters where 7 are allowed, a name of 37 against 36, a bar code of 14 against 13, a
        // price of 10000000 against 9999999.99.
        const char* line;
        // Empty when the line is accepted. With several faults the later check wins: a price of -5
        // with the group HRANA reports the group.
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
