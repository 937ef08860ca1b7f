#include "tests/device/books/BooksFixture.h"

#include "data/DataError.h"

namespace kasomir::test {
namespace {

const char* const billRows = "SELECT COUNT(*) FROM RACUNI WHERE BROJ=:b AND GODINA=2025";

using BillLinesTest = BooksTest;

// A retail bill as the device acknowledges it step by step; after each step the database
// folder holds exactly the steps so far, as a program killed at that moment would leave it.
TEST_P(BillLinesTest, RetailBillIsBookedStepByStep)
{
    state.BrojRacuna = 1;
    racun hleb = sale("1", 2, 50, "HLEB");
    hleb.barkod = "123";
    hleb.poreskaGrupa = 0;
    books.UpisStavke(hleb);
    EXPECT_EQ(storedInt(billRows, {{"b", 1}}), 1);
    EXPECT_EQ(storedInt("SELECT STATUS FROM RACUNI WHERE BROJ=1"), 0);
    EXPECT_EQ(storedInt("SELECT SIFOPER FROM RACUNI WHERE BROJ=1"), 2);
    EXPECT_EQ(storedInt("SELECT BRSTOLA FROM RACUNI WHERE BROJ=1"), 0);
    EXPECT_EQ(storedInt("SELECT REZIM FROM RACUNI WHERE BROJ=1"), 0);
    EXPECT_EQ(stored("SELECT DATUM||' '||VREME||' '||OSLPROM||' '||BROJ_DOK FROM RACUNI WHERE BROJ=1").toString(),
              "2025-03-10 10:15:30 NE 1");
    EXPECT_EQ(stored("SELECT rbr||' '||brrac||' '||godina||' '||datum||' '||sifra||' '||barkod||' '||naziv||' '||storno"
                     " FROM prodato")
                  .toString(),
              "1 1 2025 2025-03-10 1 123 HLEB 0");
    EXPECT_DOUBLE_EQ(storedDouble("SELECT prodato*1000+iznos FROM prodato WHERE rbr=1"), 2000 + 100);
    EXPECT_DOUBLE_EQ(lager("1"), 98);

    // The second line joins the bill; the pizza takes its cheese and ham with it.
    books.UpisStavke(sale("7", 1, 800, "PICA CAPRICIOSA"));
    EXPECT_EQ(storedInt(billRows, {{"b", 1}}), 1) << "one RACUNI row per bill";
    EXPECT_EQ(storedInt("SELECT MAX(rbr) FROM prodato"), 2);
    EXPECT_DOUBLE_EQ(lager("7"), -1);
    EXPECT_DOUBLE_EQ(lager("8"), 12.4);
    EXPECT_DOUBLE_EQ(lager("9"), 8.17);

    // Its void line gives the stock back.
    books.UpisStavke(voidOf(sale("7", 1, 800, "PICA CAPRICIOSA")));
    EXPECT_EQ(storedInt("SELECT storno FROM prodato WHERE rbr=3"), 1);
    EXPECT_DOUBLE_EQ(storedDouble("SELECT prodato FROM prodato WHERE rbr=3"), -1);
    EXPECT_DOUBLE_EQ(lager("7"), 0);
    EXPECT_DOUBLE_EQ(lager("8"), 12.5);
    EXPECT_DOUBLE_EQ(lager("9"), 8.25);

    // Payments: a cheque of 20, then 100 in cash for the remaining 80.
    books.UpisUplate(payment(1, 20));
    EXPECT_DOUBLE_EQ(storedDouble("SELECT CEK FROM RACUNI WHERE BROJ=1"), 20);
    EXPECT_EQ(stored("SELECT RBR||' '||IZNOS||' '||NACIN||' '||DATUM FROM RATE").toString(), "1 20.0 1 2025-03-10 00:00:00");
    books.UpisUplate(payment(0, 100, 80));
    EXPECT_DOUBLE_EQ(storedDouble("SELECT GOTOVINA FROM RACUNI WHERE BROJ=1"), 100);
    EXPECT_EQ(stored("SELECT RBR||' '||IZNOS||' '||NACIN FROM RATE WHERE RBR=2").toString(), "2 80.0 0");

    books.ObracunGotovine();
    dm.racuni.post();
    EXPECT_DOUBLE_EQ(storedDouble("SELECT GOTOVINA FROM RACUNI WHERE BROJ=1"), 80);
    EXPECT_EQ(storedInt("SELECT STATUS FROM RACUNI WHERE BROJ=1"), 0) << "unfinished until closed";
}

TEST_P(BillLinesTest, CardAndUnknownPayments)
{
    state.BrojRacuna = 4;
    books.UpisStavke(sale("1", 1, 50));
    racun card = payment(2, 30);
    card.tipKartice = "VISA";
    card.brojKartice = "4111";
    card.brojTransakcije = "T-77";
    books.UpisUplate(card);
    EXPECT_DOUBLE_EQ(storedDouble("SELECT KARTICA FROM RACUNI WHERE BROJ=4"), 30);
    EXPECT_EQ(stored("SELECT NACIN||' '||IZNOS||' '||TIPKART||' '||BROJKART||' '||BRTRANS FROM RATE").toString(),
              "2 30.0 VISA 4111 T-77");

    books.UpisUplate(payment(7, 20));
    EXPECT_EQ(storedInt("SELECT COUNT(*) FROM RATE"), 1) << "no RATE row for an unknown payment type";
    EXPECT_EQ(stored("SELECT CEK||' '||KARTICA||' '||GOTOVINA FROM RACUNI WHERE BROJ=4").toString(), "0.0 30.0 0.0");
}

TEST_P(BillLinesTest, PaymentOfABillWithoutHeaderStillBooksItsRateRow)
{
    state.BrojRacuna = 9;
    books.UpisUplate(payment(1, 15));
    books.UpisUplate(payment(1, 5));
    EXPECT_EQ(storedInt("SELECT COUNT(*) FROM RACUNI"), 0);
    EXPECT_EQ(stored("SELECT group_concat(RBR||':'||IZNOS, ' ') FROM RATE WHERE BROJ=9").toString(), "1:15.0 2:5.0");
    books.ObracunGotovine();
    EXPECT_FALSE(dm.racuni.editing()) << "nothing to compute without a RACUNI row";
}

TEST_P(BillLinesTest, RestaurantBillCarriesTheOpeningOperatorAndTheTable)
{
    start.RezimRestoran = 1;
    state.BrojStola = 3;
    link.StavkeRacuna[0].vrsta = 100;
    link.StavkeRacuna[0].operater = 1;
    state.BrojRacuna = 2;
    books.UpisStavke(sale("4", 1, 150));
    EXPECT_EQ(stored("SELECT SIFOPER||' '||BRSTOLA||' '||REZIM FROM RACUNI WHERE BROJ=2").toString(), "1 3 1");
}

TEST_P(BillLinesTest, SameNumberInAnotherYearIsAnotherBill)
{
    dm.kasadb.execute("INSERT INTO RACUNI (BROJ, GODINA, STATUS, CEK, KARTICA, GOTOVINA) VALUES (1, 2024, 1, 0, 0, 5)");
    dm.racuni.requery();
    state.BrojRacuna = 1;
    books.UpisStavke(sale("1", 1, 50));
    books.UpisUplate(payment(0, 50, 50));
    EXPECT_EQ(storedInt("SELECT COUNT(*) FROM RACUNI WHERE BROJ=1"), 2);
    EXPECT_DOUBLE_EQ(storedDouble("SELECT GOTOVINA FROM RACUNI WHERE BROJ=1 AND GODINA=2024"), 5);
    EXPECT_DOUBLE_EQ(storedDouble("SELECT GOTOVINA FROM RACUNI WHERE BROJ=1 AND GODINA=2025"), 50);
}

// Articles and components for the stock rules: a code stored in mixed case with a component,
// a bill of materials whose component is missing, and one whose article is missing.
class StockTest : public BooksTest {
protected:
    void seed(Database& db) override
    {
        db.execute("INSERT INTO artikli (sifra, naziv, cena, stopa, lager) VALUES ('Pv1', 'PIVO', 200, 0, 10)");
        db.execute("INSERT INTO SASTAV (KOLICINA, NAZIV, SIFRA, SIFSAS) VALUES (0.3333, 'KESA', 'Pv1', '10')");
        db.execute("INSERT INTO SASTAV (KOLICINA, NAZIV, SIFRA, SIFSAS) VALUES (1, 'NEMA', '1', 'NEMA')");
        db.execute("INSERT INTO SASTAV (KOLICINA, NAZIV, SIFRA, SIFSAS) VALUES (2, 'SIR', 'ZZZ', '8')");
    }
};

TEST_P(StockTest, StockFollowsTheArticleAndItsComponents)
{
    struct Case {
        const char* line;
        double kolicina;
        const char* article;
        double articleLager;
        const char* component;
        double componentLager;
    };
    const Case cases[] = {
        {"PV1", 2, "Pv1", 8, "10", 999.333},   // other letter case; component quantity with four decimals
        {"1", 1, "1", 99, "8", 12.5},          // missing component skipped, the article still changes
        {"ZZZ", 1, "8", 12.5, "8", 12.5},      // missing article: its components stay
        {"pv1", -2, "Pv1", 10, "10", 1000},    // a void line gives back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        racun line = sale(c.line, c.kolicina, 10);
        books.UpisStavke(line);
        EXPECT_DOUBLE_EQ(lager(c.article), c.articleLager);
        EXPECT_DOUBLE_EQ(lager(c.component), c.componentLager);
        EXPECT_FALSE(dm.artikli.editing());
    }
    EXPECT_TRUE(service.shown().isEmpty()) << "no stock rule may stop a booked line";
}

// A write that fails after the step wrote its bill row: the step leaves nothing behind. The MDB
// kind refuses the line through a trigger; the DBF kind refuses an amount too wide for its field.
TEST_P(BillLinesTest, FailedStepLeavesNoPartOfIt)
{
    racun refused = sale("1", 1, 50);
    if (GetParam() == DatabaseKind::Dbf)
        refused.iznos = 1e14;
    else
        dm.kasadb.execute("CREATE TRIGGER noline BEFORE INSERT ON prodato BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    state.BrojRacuna = 1;
    EXPECT_THROW(books.UpisStavke(refused), DataError);
    EXPECT_EQ(storedInt("SELECT COUNT(*) FROM RACUNI"), 0);
    EXPECT_EQ(storedInt("SELECT COUNT(*) FROM prodato"), 0);
    EXPECT_FALSE(dm.racuni.editing() || dm.prodato.editing() || dm.artikli.editing());
    EXPECT_EQ(dm.prodato.recordCount(), 0);

    if (GetParam() == DatabaseKind::Mdb)
        dm.kasadb.execute("DROP TRIGGER noline");
    books.UpisStavke(sale("1", 1, 50));
    EXPECT_EQ(storedInt(billRows, {{"b", 1}}), 1);
    EXPECT_EQ(storedInt("SELECT rbr FROM prodato"), 1);
    EXPECT_DOUBLE_EQ(lager("1"), 99);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BillLinesTest, testing::Values(DatabaseKind::Mdb, DatabaseKind::Dbf), kindName);
INSTANTIATE_TEST_SUITE_P(Kinds, StockTest, testing::Values(DatabaseKind::Mdb, DatabaseKind::Dbf), kindName);

} // namespace
} // namespace kasomir::test
