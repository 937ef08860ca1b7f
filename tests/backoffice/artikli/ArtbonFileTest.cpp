// The article file: its lines byte for byte per model, and what reading one back gives.

#include "backoffice/artikli/ArtbonFile.h"
#include "core/Cp1251.h"

#include <gtest/gtest.h>

namespace kasomir::test {
namespace {

// Checks the article file in both directions: mirror rows turned into lines of fixed width, and
// such lines parsed back. A line holds the number, the barcode in 13 places, the name, the price
// in hundredths in 9, the code in 13 and the tax group in 2; the model decides the places for the
// number and the caller gives the length of the name. Whether rows fit is asked separately before
// writing, and a refused file gives an error and no rows. kHleb is the sound row from which many
// cases are built.
const MirrorRow kHleb{QStringLiteral("123"), 12, QString(), QStringLiteral("HLEB"), 45.5, 2};

// Texts are compared as std::string so that a failure prints them readably.
std::string text(const QString& s) { return s.toStdString(); }

TEST(ArtbonFileTest, LinesByModel)
{
    // The part after the number is the same for models 1, 4 and 5. The price 45.5 is written as
    // 4550 hundredths, filled with zeros to nine places.
    const QString hleb = QStringLiteral("0000000000000") + QStringLiteral("HLEB").leftJustified(36, u' ')
        + QStringLiteral("000004550") + QStringLiteral("0000000000123") + QStringLiteral("02");
    // The model 2 case shows the edges: 123456 keeps its six digits in a field of four, the code
    // and barcode lose their blanks, the name is cut to 8 characters, and 1.005 gives 100.5
    // hundredths, written with a comma as 0000100,5. The Cyrillic name is padded by characters,
    // not bytes: four letters and two blanks for a length of 6.
    const struct {
        const char* name;
        MirrorRow row;
        int model;
        int n;
        QString line;
    } cases[] = {
        {"model 1", kHleb, 1, 36, QStringLiteral("0012") + hleb},
        {"model 4 takes five places for the number", kHleb, 4, 36, QStringLiteral("00012") + hleb},
        {"model 5", kHleb, 5, 36, QStringLiteral("00012") + hleb},
        {"a barcode, a long name cut, a price with decimals, a number wider than its field",
         {QStringLiteral(" 7 "), 123456, QStringLiteral(" 860123 "), QStringLiteral("KAFA ESPRESO DUPLI"), 1.005, 8}, 2, 8,
         QStringLiteral("123456") + QStringLiteral("0000000860123") + QStringLiteral("KAFA ESP") + QStringLiteral("0000100,5")
             + QStringLiteral("0000000000007") + QStringLiteral("08")},
        {"a blank barcode and a Cyrillic name padded", {QString(), 1, QStringLiteral(" "), QStringLiteral("ТЕСТ"), 0, 0}, 3, 6,
         QStringLiteral("0001") + QStringLiteral("0000000000000") + QStringLiteral("ТЕСТ  ") + QStringLiteral("000000000")
             + QStringLiteral("0000000000000") + QStringLiteral("00")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text(ArtbonFile::line(c.row, c.model, c.n)), text(c.line));
    }
    // 4 + 13 + 36 + 9 + 13 + 2 = 77; the fifth place for the number makes it 78 for model 4.
    EXPECT_EQ(ArtbonFile::line(kHleb, 1, 36).size(), 77);
    EXPECT_EQ(ArtbonFile::line(kHleb, 4, 36).size(), 78);
}

TEST(ArtbonFileTest, FileIsTheLinesInOrderEndedByCrLf)
{
    ArticleMirror mirror;
    // append gives back an error text, which is empty when the row was taken.
    ASSERT_EQ(mirror.append(kHleb), QString());
    // Number 3 is appended after 12 and still comes first in the file, so the lines follow the
    // numbers and not the order of appending.
    ASSERT_EQ(mirror.append({QStringLiteral("5"), 3, QString(), QStringLiteral("SOK"), 200, 0}), QString());
    const QByteArray file = ArtbonFile::text(mirror, 1, 36);
    const QList<QByteArray> lines = file.split('\n');
    // Two lines that each end in LF split into three parts, the last one empty.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("0003") && lines[0].endsWith('\r'));
    EXPECT_TRUE(lines[1].startsWith("0012") && lines[1].endsWith('\r'));
    EXPECT_TRUE(lines[2].isEmpty());
    EXPECT_EQ(ArtbonFile::defaultName(QStringLiteral("123456")), QStringLiteral("ARTBON_123456.TXT"));
}

TEST(ArtbonFileTest, ReadingBackGivesTheRow)
{
    const QByteArray file = (ArtbonFile::line(kHleb, 1, 36) + QStringLiteral("\r\n")).toUtf8();
    const ArtbonFile::Read read = ArtbonFile::rows(file, 1, 36);
    ASSERT_EQ(read.error, QString());
    ASSERT_EQ(read.rows.size(), 1u);
    // Leading zeros are not removed on reading, so the code 123 and the missing barcode come back
    // 13 characters long. The number, the name without its padding and the price come back as they
    // were.
    const MirrorRow expected{QStringLiteral("0000000000123"), 12, QStringLiteral("0000000000000"), QStringLiteral("HLEB"), 45.5, 2};
    EXPECT_EQ(read.rows[0], expected);

    // A file without its last line end, and a Cyrillic name, read the same way.
    const MirrorRow test{QStringLiteral("1"), 1, QString(), QStringLiteral("ТЕСТ АРТИКАЛ 1"), 1, 0};
    const ArtbonFile::Read cyrillic = ArtbonFile::rows(ArtbonFile::line(test, 4, 36).toUtf8(), 4, 36);
    ASSERT_EQ(cyrillic.rows.size(), 1u);
    EXPECT_EQ(cyrillic.rows[0].NAZIV, test.NAZIV);
    EXPECT_EQ(cyrillic.rows[0].CENA, 1.0);

    // A file another program wrote in Windows-1251.
    const MirrorRow serbian{QStringLiteral("1"), 1, QString(), QStringLiteral("ЂУРЂЕВАК ЏЕМ ЉУТИ ЋЕВАП ЊОКЕ"), 1, 0};
    // The encoding is not passed in, so rows() has to tell these single-byte letters from UTF-8 by
    // the bytes alone.
    const ArtbonFile::Read ansi = ArtbonFile::rows(toCp1251(ArtbonFile::line(serbian, 4, 36)), 4, 36);
    ASSERT_EQ(ansi.error, QString());
    ASSERT_EQ(ansi.rows.size(), 1u);
    EXPECT_EQ(ansi.rows[0].NAZIV, serbian.NAZIV);
}

TEST(ArtbonFileTest, Model1PassesOverItsReservedNumber)
{
    const MirrorRow reserved{QStringLiteral("9"), 704, QString(), QStringLiteral("REZERVISAN"), 1, 0};
    const QByteArray file = (ArtbonFile::line(reserved, 1, 36) + QStringLiteral("\r\n") + ArtbonFile::line(kHleb, 1, 36)
                             + QStringLiteral("\r\n"))
                                .toUtf8();
    // For model 1 the line with 704 is passed over without an error. Model 2 has a number of four
    // places too, so it can read the same bytes and gives both rows.
    EXPECT_EQ(ArtbonFile::rows(file, 1, 36).rows.size(), 1u);
    EXPECT_EQ(ArtbonFile::rows(file, 2, 36).rows.size(), 2u);
}

TEST(ArtbonFileTest, DamagedLineRefusesTheWholeFile)
{
    const QString good = ArtbonFile::line(kHleb, 1, 36);
    // The cuts follow the fields at a name length of 36: number from 0, barcode from 4, name from
    // 17, price from 53, code from 62 and tax group from 75.
    const struct {
        const char* name;
        QString line;
        const char* error; // empty: the mirror's own range message
    } cases[] = {
        {"short line", good.left(40), "Red 2 fajla: red je kraci od 77 znakova"},
        {"number not a number", QStringLiteral("00X2") + good.mid(4), "Red 2 fajla: '00X2' nije broj artikla"},
        {"price not a number", good.left(53) + QStringLiteral("0000A4550") + good.mid(62), "Red 2 fajla: '0000A4550' nije cena"},
        {"tax group above 8", good.left(75) + QStringLiteral("09"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray file = (good + QStringLiteral("\r\n") + c.line + QStringLiteral("\r\n")).toUtf8();
        const ArtbonFile::Read read = ArtbonFile::rows(file, 1, 36);
        EXPECT_TRUE(read.rows.empty());
        if (*c.error)
            EXPECT_EQ(text(read.error), c.error);
        else
            EXPECT_TRUE(read.error.startsWith(QStringLiteral("Red 2 fajla: ")) && read.error.contains(QStringLiteral("PORESKA_GRUPA")))
                << text(read.error);
    }
}

TEST(ArtbonFileTest, PricesLineEndsAndBytesAFileCannotHoldAreRefused)
{
    const QString good = ArtbonFile::line(kHleb, 1, 36);
    // Replaces the nine characters of the price, 53 to 61. The text passed in has to be nine long
    // as well, or the line would no longer have its 77 characters.
    const auto withPrice = [&](const char* cena) { return good.left(53) + QLatin1String(cena) + good.mid(62); };
    // In the NUL case 4 + 14 characters come before the byte and the text goes on from position
    // 19, so the line keeps its length and is refused for the NUL alone.
    const struct {
        const char* name;
        QByteArray file;
        const char* error;
    } cases[] = {
        {"negative price", (good + "\r\n" + withPrice("-00004550") + "\r\n").toUtf8(),
         "Red 2 fajla: '-00004550': cena ne sme da bude negativna"},
        {"infinite price", (good + "\r\n" + withPrice("000000inf") + "\r\n").toUtf8(), "Red 2 fajla: '000000inf'"},
        {"price that is no number", (good + "\r\n" + withPrice("000000nan") + "\r\n").toUtf8(), "Red 2 fajla: '000000nan'"},
        {"lines ended by CR alone", (good + "\r" + good + "\r").toUtf8(), "Red 1 fajla: red se zavrsava znakom CR bez LF"},
        {"last line ended by CR alone", (good + "\r\n" + good + "\r").toUtf8(), "Red 2 fajla: red se zavrsava znakom CR bez LF"},
        {"a NUL byte in a name", (good + "\r\n").toUtf8() + QByteArray("0012").append(good.mid(4, 14).toUtf8()).append('\0')
                                     + good.mid(19).toUtf8() + "\r\n",
         "Red 2 fajla: sadrzi znak NUL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ArtbonFile::Read read = ArtbonFile::rows(c.file, 1, 36);
        EXPECT_TRUE(read.rows.empty());
        // Only the beginning is compared, because some of the expected texts stop after the quoted
        // price.
        EXPECT_TRUE(read.error.startsWith(QLatin1String(c.error))) << text(read.error);
    }
}

// The name length is what the name fields hold: outside it, nothing is written or read, and
// no text of the length is built.
TEST(ArtbonFileTest, NameLengthOutsideTheNameFieldsIsRefused)
{
    ArticleMirror mirror;
    ASSERT_EQ(mirror.replaceAll({kHleb, kHleb, kHleb}), QString());
    // Written with a valid length, so that the refusals below can come from n alone.
    const QByteArray file = ArtbonFile::text(mirror, 1, 36);
    // The largest int, the first value above the range, and two values below it.
    for (const int n : {2147483647, 37, 0, -5}) {
        SCOPED_TRACE(n);
        const QString expected = QStringLiteral("Duzina za naziv (podesavanje Duzina) je %1, a mora biti izmedju 1 i 36.").arg(n);
        EXPECT_EQ(ArtbonFile::writeRefusal(mirror, 1, n), expected);
        const ArtbonFile::Read read = ArtbonFile::rows(file, 1, n);
        EXPECT_TRUE(read.rows.empty());
        EXPECT_EQ(read.error, expected);
    }
    // Both ends of the range, 1 and 36, are allowed.
    EXPECT_EQ(ArtbonFile::writeRefusal(mirror, 1, 1), QString());
    EXPECT_EQ(ArtbonFile::writeRefusal(mirror, 1, 36), QString());
}

// Every row written reads back: a row the file cannot carry refuses the file, naming the row.
TEST(ArtbonFileTest, RowTheFileCannotCarryRefusesTheWriteNamingTheRow)
{
    // The mirror accepts these rows; it is the file that has no room for them. A price of 10000000
    // needs 1000000000 hundredths, ten digits for nine places, and 12345 needs five places where
    // model 2 has four.
    const struct {
        const char* name;
        MirrorRow row;
        int model;
        const char* error;
    } cases[] = {
        {"negative price", {QStringLiteral("1"), 5, QString(), QStringLiteral("A"), -1, 0}, 1,
         "Artikal 5 ne moze da se upise u fajl: cena ne sme da bude negativna"},
        {"price wider than its field", {QStringLiteral("1"), 5, QString(), QStringLiteral("A"), 10000000, 0}, 1,
         "Artikal 5 ne moze da se upise u fajl: cena je veca od 9999999,99"},
        {"number wider than its field", {QStringLiteral("1"), 12345, QString(), QStringLiteral("A"), 1, 0}, 2,
         "Artikal 12345 ne moze da se upise u fajl: broj artikla nema mesta u 4 znaka"},
        {"negative number", {QStringLiteral("1"), -3, QString(), QStringLiteral("A"), 1, 0}, 4,
         "Artikal -3 ne moze da se upise u fajl: broj artikla nema mesta u 5 znaka"},
        {"line break in a name", {QStringLiteral("1"), 5, QString(), QStringLiteral("A\nB"), 1, 0}, 1,
         "Artikal 5 ne moze da se upise u fajl: tekst sadrzi kontrolni znak"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ArticleMirror mirror;
        // A sound row stands beside the bad one, so the message must pick out the right row, by
        // its article number and not by its position.
        ASSERT_EQ(mirror.replaceAll({kHleb, c.row}), QString());
        EXPECT_EQ(text(ArtbonFile::writeRefusal(mirror, c.model, 36)), c.error);
    }
    ArticleMirror widest;
    // The largest values that still fit model 1: 9999 fills the four places, 9999999.99 gives
    // 999999999 and fills the nine, and 8 is the highest tax group.
    ASSERT_EQ(widest.replaceAll({{QStringLiteral("1"), 9999, QString(), QStringLiteral("A"), 9999999.99, 8}}), QString());
    EXPECT_EQ(ArtbonFile::writeRefusal(widest, 1, 36), QString());
    const ArtbonFile::Read read = ArtbonFile::rows(ArtbonFile::text(widest, 1, 36), 1, 36);
    ASSERT_EQ(read.rows.size(), 1u);
    // The widest price must also survive the way back, from hundredths to a price with two
    // decimals.
    EXPECT_DOUBLE_EQ(read.rows[0].CENA, 9999999.99);
}

} // namespace
} // namespace kasomir::test
