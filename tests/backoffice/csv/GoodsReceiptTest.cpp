// The goods receipt: every line checked before anything is booked, then found articles
// updated and new ones inserted.
#include "tests/backoffice/csv/CsvFixture.h"

namespace kasomir::test {
namespace {

// The tests differ only in the file's lines and the starting stock. Results are read with
// stored(), so a change made only in the open table does not count as booked.
class GoodsReceiptTest : public CsvTest {
protected:
    // The receipt of a file; what the user sees after the file dialog is expected by then.
    void receive(const QByteArray& bytes, const std::function<void()>& thenExpect = {})
    {
        // Both expectations are set before prijemRobe() because the dialogs open inside that call,
        // in the order file first, then message.
        service.expectFile(file(QStringLiteral("Prijem.CSV"), bytes));
        if (thenExpect)
            thenExpect();
        csv.prijemRobe();
    }
    QStringList article(const char* sifra)
    {
        // The column order here is the order of the values in the expected strings: in "2|MLEKO
        // 1L|8601234567899|120|0|kom|41.5||2|8" the stock is 41.5, VRSTA is empty, the group is 2
        // and the minimum is 8.
        return stored(QStringLiteral("SELECT sifra,naziv,barkod,cena,stopa,JM,lager,VRSTA,SIFGRUPA,MINLAG FROM artikli "
                                     "WHERE sifra='%1'").arg(QLatin1String(sifra)));
    }
};

TEST_P(GoodsReceiptTest, BooksFoundArticlesAndInsertsNewOnes)
{
    // The first line names its group "pek" in small letters. It passes only because this group
    // exists, so the lookup ignores case, while the article keeps the spelling of the file.
    dm.kasadb.execute(QStringLiteral("INSERT INTO GRUPA (SIFGRUPA, NAZIV) VALUES ('PEK', 'PEKARA')"));
    // A line holds code, name, barcode, price, tax group, quantity, VRSTA, unit, group and
    // minimum. Quantities come with a point (2.5) and with a comma (1,5), and both must be read.
    receive("1;\"HLEB BELI\";\"8600000000017\";55.5;1;2.5;\"\";\"kom\";\"pek\";0\r\n"
            "2;\"MLEKO 1L\";\"8601234567899\";120;0;1,5;\"\";\"kom\";\"2\";8\r\n"
            "41;\"KIFLA\";\"\";20;0;30;\"J\";\"kom\";\"1\";0\r\n"
            "41;\"KIFLA\";\"\";20;0;5;\"J\";\"kom\";\"1\";0\r\n");
    EXPECT_EQ(texts(), QStringList());
    EXPECT_EQ(service.proposed, QStringList{QStringLiteral("Prijem.CSV")});
    // The quantity is added to the stock, not put in its place: 2.5 received gives 102.5. The 0 in
    // the last column does not become the minimum, which reads 10.
    EXPECT_EQ(article("1"), QStringList{QStringLiteral("1|HLEB BELI|8600000000017|55.5|1|kom|102.5||pek|10")});
    EXPECT_EQ(article("2"), QStringList{QStringLiteral("2|MLEKO 1L|8601234567899|120|0|kom|41.5||2|8")});
    // Code 41 is new on its first line, which inserts it with 30. The second line must find that
    // fresh row and add 5, giving 35 instead of a duplicate.
    EXPECT_EQ(article("41"), QStringList{QStringLiteral("41|KIFLA||20|0|kom|35|J|1|0")});
    EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM artikli")), QStringList{QStringLiteral("11")});
}

TEST_P(GoodsReceiptTest, AnExistingArticleOfStockTenReceivingTwoAndAHalfKeepsItsMinimum)
{
    // The edit below works on the current row, so a failed search has to stop the test before
    // another article's stock is changed.
    ASSERT_TRUE(dm.artikli.locate(QStringLiteral("sifra"), QStringLiteral("8")));
    dm.artikli.edit();
    dm.artikli.field("lager").setValue(10);
    dm.artikli.post();
    receive("8;\"SIR\";\"\";900;1;2.5;\"\";\"kg\";\"2\";0\r\n");
    EXPECT_EQ(article("8"), QStringList{QStringLiteral("8|SIR||900|1|kg|12.5||2|1")});
}

TEST_P(GoodsReceiptTest, OneFailingLineBooksNothingAndTheLastFailureIsNamed)
{
    const QStringList before = stored(QStringLiteral("SELECT * FROM artikli ORDER BY sifra"));
    receive("1;\"HLEB\";\"\";50;0;1;\"\";\"kom\";\"1\";0\r\n"
            "2;\"MLEKO 1L\";\"\";-120;0;1;\"\";\"kom\";\"2\";0\r\n"
            "3;\"JOGURT\";\"\";85.5;0;1;\"\";\"kom\";\"2\";0\r\n"
            "4;\"KAFA\";\"\";150;0;1;\"P\";\"kom\";\"3\";0\r\n"
            "5;\"SOK\";\"\";200;0;1;\"P\";\"kom\";\"SOKOVI\";0\r\n"
            "6;\"PLJESKAVICA\";\"\";450;0;1;\"J\";\"kom\";\"4\";0\r\n",
            [this] { expectDialogMain(); });
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Artikal 5: Ne postoji grupa: SOKOVI u sifrarniku grupa")});
    EXPECT_EQ(stored(QStringLiteral("SELECT * FROM artikli ORDER BY sifra")), before);
}

// The message quotes a readable piece of what the file holds, however long it is.
TEST_P(GoodsReceiptTest, TheMessageQuotesAReadablePieceOfALongCode)
{
    const QStringList before = stored(QStringLiteral("SELECT * FROM artikli ORDER BY sifra"));
    // The prices are an infinity and a number of 400 digits, beyond the range of a double (about
    // 1.8e308). The code on the last line is 10 MB long, and as the last failure it is the one
    // quoted.
    receive("1;\"HLEB\";\"\";inf;0;1;\"\";\"kom\";\"1\";0\r\n"
            "2;\"MLEKO\";\"\";" + QByteArray(400, '9') + ";0;1;\"\";\"kom\";\"1\";0\r\n"
            + QByteArray(10 * 1024 * 1024, '7') + ";\"SOK\";\"\";200;0;1;\"P\";\"kom\";\"1\";0\r\n",
            [this] { expectDialogMain(); });
    // Of the long code, 40 characters and an ellipsis are shown.
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Artikal ") + QString(40, u'7') + QChar(0x2026)
                                   + QStringLiteral(": Sifra mora da ima 1-7 karaktera")});
    EXPECT_EQ(stored(QStringLiteral("SELECT * FROM artikli ORDER BY sifra")), before);
}

TEST_P(GoodsReceiptTest, ATaxGroupThatIsNoWholeNumberEndsTheReceiptAtOnce)
{
    const QStringList before = stored(QStringLiteral("SELECT * FROM artikli ORDER BY sifra"));
    receive("1;\"HLEB\";\"\";50;0;1;\"\";\"kom\";\"1\";0\r\n"
            "\r\n"
            "2;\"MLEKO\";\"\";-1;x;1;\"\";\"kom\";\"\";0\r\n",
            [this] { service.expectMessage(); });
    EXPECT_EQ(service.last().window, QStringLiteral("error"));
    // The quoted value is empty, not 'x': the blank second line already ends the receipt, before
    // the third line is read.
    EXPECT_EQ(texts(), QStringList{QStringLiteral("'' is not a valid integer value")});
    EXPECT_EQ(stored(QStringLiteral("SELECT * FROM artikli ORDER BY sifra")), before);
}

// A code that exists outside the catalogue's current view is no article found: its insert is
// refused as a duplicate after earlier lines were booked, and they are undone.
TEST_P(GoodsReceiptTest, ARefusalWhileBookingUndoesTheLinesBookedBefore)
{
    const QStringList before = stored(QStringLiteral("SELECT * FROM artikli ORDER BY sifra"));
    // The filter stays on during the receipt. Article 2 is inside the view and is updated, 44 is
    // inserted, and article 1 exists but is hidden by the filter.
    dm.artikli.setFilter({{QStringLiteral("SIFGRUPA"), QStringLiteral("2")}});
    receive("2;\"MLEKO 1L\";\"\";130;0;10;\"\";\"kom\";\"2\";0\r\n"
            "44;\"NOVO\";\"\";10;0;1;\"\";\"kom\";\"\";0\r\n"
            "1;\"HLEB\";\"\";50;0;1;\"\";\"kom\";\"1\";0\r\n",
            [this] { service.expectMessage(); });
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Artikal sa tom sifrom vec postoji!")});
    EXPECT_EQ(stored(QStringLiteral("SELECT * FROM artikli ORDER BY sifra")), before);
    // The undo leaves the filter in force, with its three articles.
    EXPECT_EQ(dm.artikli.recordCount(), 3);
    ASSERT_TRUE(dm.artikli.locate(QStringLiteral("sifra"), QStringLiteral("2")));
    // The open table must show the undo as well: 40 again, not the 50 it had after the first line.
    EXPECT_EQ(dm.artikli.field("lager").asFloat(), 40);
}

INSTANTIATE_TEST_SUITE_P(Kinds, GoodsReceiptTest, testing::ValuesIn(storeKinds()), kindName);

} // namespace
} // namespace kasomir::test
