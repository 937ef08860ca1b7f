// The code lists' imports and the bill-of-materials import: each replaces the rows of its
// view by the file's, with the table rules run on every row, or changes nothing.
#include "tests/backoffice/csv/CsvFixture.h"

namespace kasomir::test {
namespace {

using S = CsvRazmena::Sifrarnik;

// Imports small hand-written files into the code lists and the bill of materials, and compares the
// stored rows before and after. Each test writes its bytes to a file, queues that file as the
// dialog's answer, calls the import and reads the table back with SQL. Accepted files show how
// fields are cut, defaulted or stored as NULL. Refused files must leave both the store and the
// open data sets as they were. Order matters between lists, since a partner may name only a place
// that is already stored.
class CodeListCsvTest : public CsvTest {
protected:
    // Each call overwrites the same f.csv, so several lists can be loaded one after another. Only
    // the file dialog is queued, which suits imports that succeed.
    void load(S sifrarnik, const QByteArray& bytes)
    {
        service.expectFile(file(QStringLiteral("f.csv"), bytes));
        csv.uvozSifrarnika(sifrarnik);
    }
    void loadBom(const QByteArray& bytes)
    {
        service.expectFile(file(QStringLiteral("f.csv"), bytes));
        csv.uvozSastavnice();
    }
    // Reads the lines of all articles, not just those of the current one, so a change outside the
    // view shows up too.
    QStringList bom() { return stored(QStringLiteral("SELECT SIFRA, SIFSAS, NAZIV, KOLICINA FROM SASTAV ORDER BY SIFRA, SIFSAS")); }
};

TEST_P(CodeListCsvTest, PlacesThenPartnersThatNameThem)
{
    // Places come first, because the partner below refers to 34000 and a partner with an unknown
    // place is refused. The quoted name keeps its semicolon.
    load(S::Mesta, "34000;Kragujevac;34000\r\n11000;\"Beograd; centar\";11000\r\n");
    // The code 123456789 is cut to its first seven characters, 1234567. Quotes inside a field that
    // doesn't begin with one are kept as they are.
    load(S::Partneri, "123456789;Kupac \"A\";Glavna 1;101234569;34000;160-1\r\n2;Kupac B;;;;\r\n");
    EXPECT_EQ(texts(), QStringList());
    EXPECT_EQ(service.proposed, (QStringList{"Mesto.CSV", "Partner.CSV"}));
    EXPECT_EQ(stored(QStringLiteral("SELECT SIFMESTO, NAZIV, PTT FROM MESTO ORDER BY SIFMESTO")),
              (QStringList{"11000|Beograd; centar|11000", "34000|Kragujevac|34000"}));
    // Empty text and NULL look the same in these rows, so the last column tells them apart:
    // partner 2 has no address and gives 1.
    EXPECT_EQ(stored(QStringLiteral("SELECT SIFPARTNER, NAZIV, ADRESA, PIB, SIFMESTO, ZIRO, ADRESA IS NULL FROM PARTNER "
                                    "ORDER BY SIFPARTNER")),
              (QStringList{"1234567|Kupac \"A\"|Glavna 1|101234569|34000|160-1|0", "2|Kupac B|||||1"}));
    EXPECT_EQ(dm.partner.recordCount(), 2);
}

TEST_P(CodeListCsvTest, OperatorsTablesAndGroups)
{
    // The administrator mark is read from t as true, and from F or an empty field as false.
    load(S::Operateri, "1;Sef;11;t\r\n2;Kasir;22;F\r\n3;Pomocnik;33;\r\n");
    load(S::Stolovi, "1;Basta 1\r\n12;Sala\r\n");
    load(S::Grupe, "7;ZAMRZNUTO\r\n8;\r\n");
    EXPECT_EQ(texts(), QStringList());
    EXPECT_EQ(service.proposed, (QStringList{"Operateri.CSV", "Stolovi.CSV", "Grupe.CSV"}));
    EXPECT_EQ(stored(QStringLiteral("SELECT RBR, NAZIV, SIFKONOB, ADMIN FROM KONOBARI ORDER BY RBR")),
              (QStringList{"1|Sef|11|1", "2|Kasir|22|0", "3|Pomocnik|33|0"}));
    // The file has no waiter column; each new table gets -1 there.
    EXPECT_EQ(stored(QStringLiteral("SELECT BRSTOLA, NAZIV, SIFKONOB FROM STOLOVI ORDER BY BRSTOLA")),
              (QStringList{"1|Basta 1|-1", "12|Sala|-1"}));
    // A group may lack a name, which is then NULL. Its code is required.
    EXPECT_EQ(stored(QStringLiteral("SELECT SIFGRUPA, NAZIV IS NULL FROM GRUPA ORDER BY SIFGRUPA")),
              (QStringList{"7|0", "8|1"}));
}

// Every file fails on a later line or before its first; the table keeps its rows.
TEST_P(CodeListCsvTest, ARefusedFileLeavesTheTableAsItWas)
{
    struct Case {
        const char* what;
        S sifrarnik;
        QByteArray bytes;
        // As in the article test, Error and Warning are queued as a message and DialogMain as the
        // form.
        enum { Error, DialogMain, Warning } shown;
        // The exact text expected. The tax number 101234560 differs only in its last digit from
        // 101234569, which is accepted above. The blank line among the groups counts as a row
        // without a code and is refused, whereas the article import skips such a line.
        QString text;
        // The table the list is stored in, used both for the query and to find the open data set.
        QString table;
    } cases[] = {
        {"partner whose place is missing", S::Partneri, "3;Novi;;;11000;\r\n4;Drugi;;;99999;\r\n", Case::DialogMain,
         QStringLiteral("Ne postoji mesto sa tom sifrom"), QStringLiteral("PARTNER")},
        {"partner with a bad tax number", S::Partneri, "3;Novi;;;11000;\r\n4;Drugi;;101234560;;\r\n", Case::DialogMain,
         QStringLiteral("Losa vrednost za PIB!"), QStringLiteral("PARTNER")},
        {"place twice", S::Mesta, "1;A;1\r\n1;B;2\r\n", Case::Warning, QStringLiteral("Mesto sa tom sifrom vec postoji!"),
         QStringLiteral("MESTO")},
        {"place without postal code", S::Mesta, "1;A;1\r\n2;B\r\n", Case::DialogMain,
         QStringLiteral("OBAVEZAN UNOS U POLJA SIFRA,NAZIV I PTT"), QStringLiteral("MESTO")},
        {"operator number that is no number", S::Operateri, "1;A;1;T\r\nx;B;2;F\r\n", Case::Error,
         QStringLiteral("'x' is not a valid integer value"), QStringLiteral("KONOBARI")},
        {"operator number out of the model's range", S::Operateri, "1;A;1;T\r\n25;B;2;F\r\n", Case::DialogMain,
         QStringLiteral("Losa vrednost! Koristite brojeve 0-24!"), QStringLiteral("KONOBARI")},
        {"an empty line", S::Grupe, "7;A\r\n\r\n8;B\r\n", Case::DialogMain,
         QStringLiteral("OBAVEZAN UNOS U POLJE ILI DUPLA SIFRA"), QStringLiteral("GRUPA")},
        {"table number 0", S::Stolovi, "1;A\r\n0;B\r\n", Case::DialogMain,
         QStringLiteral("Losa vrednost! Koristite brojeve vece od 0!"), QStringLiteral("STOLOVI")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sorts by column position, because the key columns have different names in each table.
        const QString sql = QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(c.table);
        // Taken anew in each pass, since the cases concern different tables.
        const QStringList before = stored(sql);
        service.expectFile(file(QStringLiteral("f.csv"), c.bytes));
        if (c.shown == Case::DialogMain)
            expectDialogMain();
        else
            service.expectMessage();
        csv.uvozSifrarnika(c.sifrarnik);
        service.verify();
        EXPECT_EQ(service.last().text, c.text);
        EXPECT_EQ(stored(sql), before);
        // The store alone isn't enough: the data set of the same table must also show its old rows
        // again, as many as are stored.
        for (Table* t : dm.tables())
            if (t->tableName() == c.table) {
                EXPECT_EQ(t->recordCount(), before.size());
            }
    }
}

TEST_P(CodeListCsvTest, TablesAreNotReplacedWhileOneHoldsOrderLines)
{
    // One order line on table 3 is enough to block the whole list, although the file names only
    // table 1. The file itself is valid, so the order line is the sole reason for the refusal.
    dm.kasadb.execute(QStringLiteral("INSERT INTO STOST (RBR, BRSTOLA, SIFRA, NAZIV, STOPA, CENA, KOLICINA, IZNOS, STORNO, TURA) "
                                     "VALUES (1, 3, '1', 'HLEB', 0, 50, 1, 50, 0, 1)"));
    const QStringList before = stored(QStringLiteral("SELECT * FROM STOLOVI ORDER BY BRSTOLA"));
    service.expectFile(file(QStringLiteral("f.csv"), "1;Basta\r\n")).expectMessage();
    csv.uvozSifrarnika(S::Stolovi);
    EXPECT_EQ(service.last().text, QStringLiteral("Sto nije prazan.Nemoguce brisanje stola!"));
    EXPECT_EQ(stored(QStringLiteral("SELECT * FROM STOLOVI ORDER BY BRSTOLA")), before);
}

TEST_P(CodeListCsvTest, TheBillOfMaterialsOfTheCurrentArticle)
{
    // The current article decides which lines the bill-of-materials view holds, so the cursor must
    // be on 7 before the import.
    ASSERT_TRUE(dm.artikli.locate(QStringLiteral("sifra"), QStringLiteral("7")));
    // The second line belongs to article 6, not to the current one, and keeps that code. Both 0,25
    // and 0.05 are read as decimals.
    loadBom("7;1;HLEB RAZI;0,25\r\n6;8;;0.05\r\n");
    EXPECT_EQ(texts(), QStringList());
    EXPECT_EQ(service.proposed, QStringList{QStringLiteral("Sastavnica.CSV")});
    EXPECT_EQ(bom(), (QStringList{"6|8||0.05", "7|1|HLEB RAZI|0.25"}));
    // Two lines were stored, but the view of article 7 shows only its own.
    EXPECT_EQ(dm.sastavnica.recordCount(), 1);
}

TEST_P(CodeListCsvTest, ABillOfMaterialsThatFailsKeepsTheOldLines)
{
    ASSERT_TRUE(dm.artikli.locate(QStringLiteral("sifra"), QStringLiteral("7")));
    const QStringList before = bom();
    // The first line is good and the second names component 99, which doesn't exist, so the
    // failure comes after a line has gone through.
    service.expectFile(file(QStringLiteral("f.csv"), "7;1;HLEB;1\r\n7;99;X;1\r\n"));
    expectDialogMain();
    csv.uvozSastavnice();
    EXPECT_EQ(service.last().text, QStringLiteral("NE POSTOJI ARTIKAL SA TOM SIFROM!"));
    EXPECT_EQ(bom(), before);

    // The second attempt starts from the lines the first one left. A quantity that is no number
    // gives a message box instead of the form.
    service.expectFile(file(QStringLiteral("f.csv"), "7;1;HLEB;1\r\n7;8;SIR;pola\r\n")).expectMessage();
    csv.uvozSastavnice();
    EXPECT_EQ(service.last().text, QStringLiteral("'pola' is not a valid floating point value"));
    EXPECT_EQ(bom(), before);
    // The view of article 7 again holds its two old lines.
    EXPECT_EQ(dm.sastavnica.recordCount(), 2);
}

// Runs each test once for every store kind.
INSTANTIATE_TEST_SUITE_P(Kinds, CodeListCsvTest, testing::ValuesIn(storeKinds()), kindName);

} // namespace
} // namespace kasomir::test
