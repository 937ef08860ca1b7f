/*
 * Voids whole bills through Storniraj and checks the lines, stock and payments that remain.
 * Storniraj pairs the void lines already on the bill with sale lines of the same article and
 * quantity, then adds a void line for each sale line left over. It also gives the stock back,
 * deletes the RATE rows and sets the payment sums in RACUNI to zero. The last test is separate: it
 * checks how BrojStavki counts records in an array.
 */
#include "tests/device/books/BooksFixture.h"

namespace kasomir::test {
namespace {

using BillStornoTest = BooksTest;

TEST_P(BillStornoTest, VoidsOnlyTheSaleLinesNotVoidedYet)
{
    state.BrojRacuna = 3;
    books.UpisStavke(sale("7", 2, 800));
    books.UpisStavke(sale("7", 1, 800));
    books.UpisStavke(voidOf(sale("7", 1, 800)));
    books.UpisUplate(payment(1, 100));
    books.UpisUplate(payment(0, 1500, 1500));
    // Read after the bookings, so the difference comes from Storniraj alone. The sale of 1 is
    // already paired with its void line, which leaves the sale of 2 to give back: 2 pizzas and 0.2
    // of article 8.
    const double pica = lager("7");
    const double sir = lager("8");

    books.Storniraj(2025, 3);

    EXPECT_EQ(storedInt("SELECT COUNT(*) FROM prodato WHERE brrac=3"), 4);
    EXPECT_EQ(stored("SELECT sifra||' '||printf('%g %g', prodato, iznos)||' '||storno FROM prodato WHERE rbr=4").toString(),
              "7 -2 -1600 1");
    EXPECT_DOUBLE_EQ(lager("7"), pica + 2);
    EXPECT_DOUBLE_EQ(lager("8"), sir + 0.2);
    EXPECT_EQ(stored("SELECT CEK||' '||KARTICA||' '||GOTOVINA||' '||STATUS FROM RACUNI WHERE BROJ=3").toString(),
              "0.0 0.0 0.0 0") << "STATUS is left to the caller";
    EXPECT_EQ(storedInt("SELECT COUNT(*) FROM RATE"), 0);
    EXPECT_DOUBLE_EQ(books.OstatakIznosa(2025, 3), 0);
}

TEST_P(BillStornoTest, AFullyVoidedBillOnlyLosesItsPayments)
{
    state.BrojRacuna = 5;
    books.UpisStavke(sale("1", 1, 50));
    books.UpisStavke(sale("2", 1, 120));
    books.UpisStavke(voidOf(sale("2", 1, 120)));
    books.UpisStavke(voidOf(sale("1", 1, 50)));
    books.UpisUplate(payment(2, 0));

    books.Storniraj(2025, 5);

    EXPECT_EQ(storedInt("SELECT COUNT(*) FROM prodato"), 4);
    EXPECT_EQ(storedInt("SELECT COUNT(*) FROM RATE"), 0);
    // Both sales were already given back by their own void lines; voiding them once more would
    // show here as 101.
    EXPECT_DOUBLE_EQ(lager("1"), 100);
}

TEST_P(BillStornoTest, EachVoidLineCancelsOneSaleLineOfItsArticleAndQuantity)
{
    state.BrojRacuna = 6;
    books.UpisStavke(sale("1", 1, 50));
    books.UpisStavke(sale("1", 1, 50));
    books.UpisStavke(sale("2", 1, 120));
    books.UpisStavke(voidOf(sale("1", 1, 50)));
    books.UpisStavke(voidOf(sale("1", 3, 50))); // no sale line of 3 to pair with

    // The first void line cancels one of the two sales of article 1, so one is left to void beside
    // article 2. The void of 3 is larger than that remaining sale and does not reduce it.
    books.Storniraj(2025, 6);

    EXPECT_EQ(stored("SELECT group_concat(sifra||':'||printf('%g', prodato), ' ') FROM (SELECT * FROM prodato WHERE rbr>5 ORDER BY rbr)")
                  .toString(),
              "1:-1 2:-1");
}

// A table's cancellation billed with a larger order line of its article pairs with no sale
// line: the bill voided sells nothing, in quantity and amount.
TEST_P(BillStornoTest, AVoidLineOfNoSaleLinesQuantityIsTakenOffTheLinesCancelled)
{
    state.BrojRacuna = 7;
    books.UpisStavke(sale("1", 2, 50));
    books.UpisStavke(sale("7", 1, 800));
    books.UpisStavke(sale("1", 3, 50));
    books.UpisStavke(voidOf(sale("1", 1, 50)));
    const double hleb = lager("1");

    // Article 1 has 2 + 3 - 1 = 4 still sold. The unpaired void of 1 comes off the first line, so
    // 1 and 3 are voided instead of 2 and 3, and the stock rises by 4.
    books.Storniraj(2025, 7);

    EXPECT_EQ(stored("SELECT group_concat(sifra||':'||printf('%g %g', prodato, iznos), ' ') FROM (SELECT * FROM prodato "
                     "WHERE rbr>4 ORDER BY rbr)")
                  .toString(),
              "1:-1 -50 7:-1 -800 1:-3 -150");
    EXPECT_DOUBLE_EQ(stored("SELECT SUM(prodato) FROM prodato WHERE sifra='1'").toDouble(), 0);
    EXPECT_DOUBLE_EQ(lager("1"), hleb + 4);
    EXPECT_DOUBLE_EQ(books.OstatakIznosa(2025, 7), 0);
}

TEST_P(BillStornoTest, ABillOfMoreThan255LinesIsVoidedWhole)
{
    // Rows put in by SQL do not touch the stock, so it is still 1000 when the void adds 300.
    for (int i = 1; i <= 300; ++i)
        dm.kasadb.execute("INSERT INTO prodato (rbr, brrac, godina, sifra, naziv, cena, storno, stopa, prodato, iznos) "
                          "VALUES (:i, 8, 2025, '10', 'KESA', 5, 0, 2, 1, 5)",
                          {{"i", i}});
    books.Storniraj(2025, 8);
    EXPECT_EQ(storedInt("SELECT COUNT(*) FROM prodato WHERE storno=1"), 300);
    EXPECT_DOUBLE_EQ(books.OstatakIznosa(2025, 8), 0);
    EXPECT_DOUBLE_EQ(lager("10"), 1300);
}

TEST_P(BillStornoTest, UnknownBillChangesNothing)
{
    books.Storniraj(2025, 99);
    EXPECT_EQ(storedInt("SELECT COUNT(*) FROM prodato"), 0);
}

TEST(BrojStavki, CountsLeadingSaleRecordsUpTo255)
{
    std::array<racun, 256> lines{};
    EXPECT_EQ(BillBooks::BrojStavki(lines), 0);
    for (int i = 0; i < 3; ++i)
        lines[std::size_t(i)].vrsta = 200;
    // The record at index 3 is left unset, so the count stops at 3 and this later one is not
    // reached.
    lines[4].vrsta = 200;
    EXPECT_EQ(BillBooks::BrojStavki(lines), 3);
    for (racun& r : lines)
        r.vrsta = 200;
    // All 256 records are sales now, yet the count is capped at 255.
    EXPECT_EQ(BillBooks::BrojStavki(lines), 255);
}

// Runs the TEST_P cases once per database kind; BrojStavki needs no database and is a plain TEST.
INSTANTIATE_TEST_SUITE_P(Kinds, BillStornoTest, testing::Values(DatabaseKind::Mdb, DatabaseKind::Dbf), kindName);

} // namespace
} // namespace kasomir::test
