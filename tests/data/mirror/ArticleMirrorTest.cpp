/*
 * Tests ArticleMirror in memory: a list of rows kept sorted by SIFRA, with a cursor that current,
 * setCurrent and deleteCurrent work on. Append and setCurrent return an empty text when they
 * accept a row and otherwise a reason, leaving the rows untouched. Positions shift as rows are
 * added, moved or deleted, so the tests look a row up again with findSifra before they change it.
 */
#include "data/mirror/ArticleMirror.h"

#include <QtNumeric>

#include <gtest/gtest.h>

using namespace kasomir;

namespace {

// Price 10.0 and tax group 1 are fixed here, and later checks rely on them to show that a refused
// change left the row alone.
MirrorRow row(qint32 sifra, const QString& ksifra = {}, const QString& barkod = {}, const QString& naziv = {})
{
    return MirrorRow{ksifra, sifra, barkod, naziv, 10.0, 1};
}

std::vector<QString> names(const ArticleMirror& m)
{
    std::vector<QString> out;
    for (int i = 0; i < m.count(); ++i)
        out.push_back(m.at(i).NAZIV);
    return out;
}

} // namespace

TEST(ArticleMirror, RowsStayInSifraOrderAndDuplicatesKeepTheirArrival)
{
    ArticleMirror m;
    for (const MirrorRow& r : {row(5, {}, {}, "5a"), row(2, {}, {}, "2"), row(5, {}, {}, "5b"),
                               row(1, {}, {}, "1"), row(5, {}, {}, "5c")})
        ASSERT_EQ(m.append(r), QString());
    EXPECT_EQ(names(m), (std::vector<QString>{"1", "2", "5a", "5b", "5c"}));
    // Among equal numbers the first position is returned: 5a stands at 2, behind 1 and 2.
    EXPECT_EQ(m.findSifra(5), 2);
    EXPECT_EQ(m.findSifra(3), -1);
    EXPECT_EQ(m.current().NAZIV, QStringLiteral("5c")) << "an appended row becomes current";

    m.first();
    std::vector<QString> scanned;
    for (; !m.eof(); m.next())
        scanned.push_back(m.current().NAZIV);
    EXPECT_EQ(scanned, names(m));
    // Past the last row the cursor equals the count, here 5, which is what eof means.
    EXPECT_EQ(m.position(), m.count());
}

TEST(ArticleMirror, CursorFollowsItsRowThroughChangesAndDeletes)
{
    ArticleMirror m;
    for (int s : {1, 2, 3, 4})
        m.append(row(s, {}, {}, QString::number(s)));

    m.setPosition(1);
    MirrorRow moved = m.current();
    // Row 2 takes the number 3 and lands behind the row that already has it, moving from position
    // 1 to 2; the cursor must move along.
    moved.SIFRA = 3;
    ASSERT_EQ(m.setCurrent(moved), QString());
    EXPECT_EQ(names(m), (std::vector<QString>{"1", "3", "2", "4"})) << "a changed SIFRA goes after its equals";
    EXPECT_EQ(m.position(), 2);

    m.setPosition(1);
    m.deleteCurrent();
    EXPECT_EQ(m.current().NAZIV, QStringLiteral("2")) << "the next row becomes current";
    // The last row has no successor, so deleting it leaves the cursor at the end, with no current
    // row.
    m.setPosition(m.count() - 1);
    m.deleteCurrent();
    EXPECT_TRUE(m.eof());
    EXPECT_EQ(names(m), (std::vector<QString>{"1", "2"}));

    EXPECT_FALSE(m.setCurrent(row(9)).isEmpty()) << "no current row: nothing to change";
    EXPECT_EQ(m.count(), 2);
}

TEST(ArticleMirror, FieldsRefuseOutOfRangeValuesAndCutLongTexts)
{
    ArticleMirror m;
    m.append(row(7, {}, {}, "ostaje"));
    struct Case {
        qint32 sifra;
        qint16 grupa;
        bool accepted;
    };
    // SIFRA is accepted from -32768 to 60000 and the tax group from 0 to 8; each limit is tried on
    // both sides, except that the group below 0 is tried with -1.
    const Case cases[] = {
        {0, 0, true},       {60000, 8, true}, {40000, 3, true}, {-1, 0, true},
        {-32768, 0, true},  {-32769, 0, false}, {60001, 0, false}, {1, 9, false}, {1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sifra << "/" << c.grupa);
        MirrorRow r = row(c.sifra);
        r.PORESKA_GRUPA = c.grupa;
        const int before = m.count();
        const QString refused = m.append(r);
        EXPECT_EQ(refused.isEmpty(), c.accepted) << refused.toStdString();
        EXPECT_EQ(m.count(), before + (c.accepted ? 1 : 0));
    }

    // Accepted cases with lower numbers now stand before this row and the last one accepted is
    // current, so the row has to be found again.
    m.setPosition(m.findSifra(7));
    MirrorRow bad = m.current();
    bad.PORESKA_GRUPA = 12;
    EXPECT_TRUE(m.setCurrent(bad).contains(QStringLiteral("PORESKA_GRUPA")));
    EXPECT_EQ(m.current().PORESKA_GRUPA, 1);
    // A price that is no number would be saved as a text the next start refuses.
    for (const double cena : {qInf(), -qInf(), qQNaN()}) {
        bad = m.current();
        bad.CENA = cena;
        EXPECT_TRUE(m.setCurrent(bad).contains(QStringLiteral("CENA")));
        MirrorRow added = row(9);
        added.CENA = cena;
        EXPECT_TRUE(m.append(added).contains(QStringLiteral("CENA")));
    }
    EXPECT_EQ(m.current().CENA, row(7).CENA);

    // Texts that are too long are cut instead of refused: codes and barcodes to 13 characters,
    // names to 36.
    m.append(MirrorRow{QString(20, '1'), 8, QString(14, '2'), QString(40, 'N'), 1.0, 0});
    EXPECT_EQ(m.current().KSIFRA, QString(13, '1'));
    EXPECT_EQ(m.current().BARKOD, QString(13, '2'));
    EXPECT_EQ(m.current().NAZIV, QString(36, 'N'));
}

TEST(ArticleMirror, ArticleIsFoundByTrimmedCodeOrBarcode)
{
    ArticleMirror m;
    m.append(row(9, "42", " ", "po sifri kasnije"));
    m.append(row(3, " 42 ", "8600000000001", "po sifri"));
    m.append(row(5, "0000000000077", "  ", "drugi"));
    m.append(row(7, {}, "8600000000001 ", "po barkodu"));
    m.append(row(11, "Kafa", {}, "kafa"));

    // Holds the mirror by reference, so the calls after the later edits see the changed rows.
    // Names come out in position order, that is by SIFRA.
    const auto matchedNames = [&m](const QString& ksifra, const QString& barkod) {
        std::vector<QString> out;
        for (int pos : m.matches(ksifra, barkod))
            out.push_back(m.at(pos).NAZIV);
        return out;
    };
    EXPECT_EQ(matchedNames("42 ", ""), (std::vector<QString>{"po sifri", "po sifri kasnije"}));
    EXPECT_EQ(matchedNames("nema", " 8600000000001"), (std::vector<QString>{"po sifri", "po barkodu"}));
    // The row with SIFRA 3 matches by code and by barcode but is listed once.
    EXPECT_EQ(matchedNames("\t42", "8600000000001"),
              (std::vector<QString>{"po sifri", "po barkodu", "po sifri kasnije"}));
    EXPECT_TRUE(matchedNames("", "").empty()) << "blank codes and barcodes match nothing";
    EXPECT_EQ(matchedNames("0000000000077", " ").size(), 1u);
    // Codes are compared as text, so a leading zero makes a different code even though the number
    // is the same.
    EXPECT_TRUE(matchedNames("042", "").empty());
    EXPECT_TRUE(matchedNames("kafa", "").empty()) << "letter case counts";
    EXPECT_EQ(matchedNames("Kafa", "").size(), 1u);

    m.setPosition(m.findSifra(3));
    MirrorRow released = m.current();
    released.KSIFRA.clear();
    released.BARKOD.clear();
    m.setCurrent(released);
    // A row whose code and barcode were cleared must no longer be found under the old ones.
    EXPECT_EQ(matchedNames("\t42", "8600000000001"),
              (std::vector<QString>{"po barkodu", "po sifri kasnije"}));
    m.setPosition(m.findSifra(7));
    m.deleteCurrent();
    EXPECT_TRUE(matchedNames("", "8600000000001").empty());
}

TEST(ArticleMirror, CapacityAndNextFreeNumberPerModel)
{
    EXPECT_EQ(ArticleMirror::capacity(1), 4000);
    EXPECT_EQ(ArticleMirror::capacity(2), 3000);
    EXPECT_EQ(ArticleMirror::capacity(3), 3000);
    EXPECT_EQ(ArticleMirror::capacity(4), 60000);
    EXPECT_EQ(ArticleMirror::capacity(5), 12000);
    EXPECT_EQ(ArticleMirror::capacity(0), 0);

    ArticleMirror m;
    EXPECT_EQ(m.nextFreeNumber(1), 1);
    m.append(row(703));
    m.append(row(12));
    // The next number is the highest one plus one, and gaps such as 13 are not filled. Model 1
    // skips 704, so after 703 it gets 705 while model 5 gets 704.
    EXPECT_EQ(m.nextFreeNumber(1), 705);
    EXPECT_EQ(m.nextFreeNumber(5), 704);
    m.append(row(704));
    EXPECT_EQ(m.nextFreeNumber(1), 705);
    m.append(row(40000));
    EXPECT_EQ(m.nextFreeNumber(4), 40001);
}

TEST(ArticleMirror, TestRowAndCodePadding)
{
    EXPECT_EQ(ArticleMirror::testRow(),
              (MirrorRow{"0000000000000", 1, " ", "TEST ARTIKAL 1", 1.0, 0}));
    // Short codes are filled with zeros on the left to 13 characters; one that is already that
    // long stays as it is.
    EXPECT_EQ(ArticleMirror::padKsifra("123"), QStringLiteral("0000000000123"));
    EXPECT_EQ(ArticleMirror::padKsifra("1234567890123"), QStringLiteral("1234567890123"));
}
