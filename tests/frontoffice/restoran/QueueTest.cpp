// The queue of a table bill as the payment panel's amounts and the table's order lines make
// it, per device model, and the bill that empties a table.
#include "frontoffice/restoran/RacunStola.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace kasomir::test {

namespace {

StavkaStola line(qint32 rbr, const char* sifra, double kolicina, double cena = 50, const char* barkod = "")
{
    return {rbr, sifra, barkod, "  HLEB  ", 0, cena, kolicina, kolicina * cena, kolicina < 0};
}

const racun opening = otvaranjeRacuna(258, QDateTime(QDate(2025, 3, 5), QTime(14, 7)));

// The records up to the end, each as kind, payment type and amount (or quantity and
// amount of a line), cash part.
QStringList shape(const RedRacuna& q)
{
    QStringList out;
    for (const racun& r : q) {
        if (r.vrsta == 200)
            out << QStringLiteral("200 %1 %2%3").arg(r.sifra).arg(r.kolicina).arg(r.storno ? " storno" : "");
        else if (r.vrsta == 300)
            out << QStringLiteral("300/%1 %2 g%3").arg(r.nacinPlacanja).arg(r.iznosPlacanja).arg(r.gotovina);
        else if (r.vrsta == -1)
            out << QStringLiteral("end g%1").arg(r.gotovina);
        else if (r.vrsta == 100)
            out << QStringLiteral("100 op%1").arg(r.operater);
        if (r.vrsta == -1)
            break;
    }
    return out;
}

double total(const RedRacuna& q)
{
    double sum = 0;
    for (const racun& r : q)
        if (r.vrsta == 200)
            sum += r.iznos;
    return sum;
}

} // namespace

TEST(TableQueue, PaymentsByModel)
{
    // Cheque 20 on a total of 100 after ZBIR topped the cash of 50 up to 80.
    const PlacanjeRacuna p{100, 20, 0, 80, {}, {}, {}};
    const QVector<StavkaStola> lines{line(4, "1", 2)};
    const struct {
        int model;
        QStringList queue;
    } cases[] = {
        {1, {"100 op2", "200 1 2", "300/1 20 g0", "300/0 80 g80", "end g0"}},
        {4, {"100 op2", "200 1 2", "300/1 20 g0", "300/0 80 g80", "end g0"}},
        {5, {"100 op2", "200 1 2", "300/1 20 g0", "300/0 80 g80", "end g0"}},
        {2, {"100 op2", "200 1 2", "300/1 20 g0", "end g80"}},
        {3, {"100 op2", "200 1 2", "300/1 20 g0", "end g80"}},
    };
    for (const auto& c : cases) {
        const auto q = NapuniRacunStola(c.model, opening, lines, p);
        ASSERT_TRUE(q) << c.model;
        EXPECT_EQ(shape(*q), c.queue) << c.model;
        EXPECT_EQ(q->at(std::size_t(c.queue.size())).vrsta, 0) << "records after the end are empty";
    }
    // Paid whole by cheque and card, the fiscal printer gets no cash payment; the cash registers
    // close their receipt with it.
    const PlacanjeRacuna noCash{100, 40, 60, 0, {}, {}, {}};
    EXPECT_EQ(shape(*NapuniRacunStola(4, opening, lines, noCash)),
              (QStringList{"100 op2", "200 1 2", "300/1 40 g0", "300/2 60 g0", "end g0"}));
    EXPECT_EQ(shape(*NapuniRacunStola(1, opening, lines, noCash)),
              (QStringList{"100 op2", "200 1 2", "300/1 40 g0", "300/2 60 g0", "300/0 0 g0", "end g0"}));
    // The card payment carries the card data; an empty table is its opening and payments.
    const auto card = NapuniRacunStola(2, opening, {}, {30, 0, 30, 0, "VISA", "4111", "77"});
    ASSERT_TRUE(card);
    EXPECT_EQ(shape(*card), (QStringList{"100 op2", "300/2 30 g0", "end g0"}));
    EXPECT_EQ(card->at(1).tipKartice + card->at(1).brojKartice + card->at(1).brojTransakcije, "VISA411177");
}

TEST(TableQueue, SaleLinesCarryTheOrderLine)
{
    const QVector<StavkaStola> lines{line(7, " 2 ", 1, 120, " 8601234567899 "), line(8, "3", 1, 85.5, "86A1"),
                                     line(9, "3", -1, 85.5)};
    const auto q = NapuniRacunStola(1, opening, lines, {120, 0, 0, 120, {}, {}, {}});
    ASSERT_TRUE(q);
    const racun& a = q->at(1);
    EXPECT_EQ(a.rbr, 7);
    EXPECT_EQ(a.sifra, "2");
    EXPECT_EQ(a.barkod, "8601234567899");
    EXPECT_EQ(a.naziv, "HLEB");
    EXPECT_EQ(a.sifraKasa, 0);
    // A barcode that is not all digits is replaced by the code; a cancellation is a void line.
    EXPECT_EQ(q->at(2).barkod, "3");
    EXPECT_EQ(q->at(3).storno, 1);
    EXPECT_DOUBLE_EQ(q->at(3).kolicina, -1);
}

TEST(TableQueue, ABillThatDoesNotFitIsRefused)
{
    const PlacanjeRacuna both{0, 1, 1, 0, {}, {}, {}};
    const auto lines = [](int n) {
        QVector<StavkaStola> out;
        for (int i = 1; i <= n; ++i)
            out << line(i, "1", 1);
        return out;
    };
    // Opening, the lines, cheque, card, cash (models 1, 4, 5) and the end: 256 records at most.
    EXPECT_TRUE(NapuniRacunStola(1, opening, lines(251), both));
    EXPECT_FALSE(NapuniRacunStola(1, opening, lines(252), both));
    EXPECT_TRUE(NapuniRacunStola(3, opening, lines(252), both));
    EXPECT_FALSE(NapuniRacunStola(3, opening, lines(253), both));
    // The emptying bill adds a cancelling line for every open line.
    EXPECT_TRUE(NapuniIsprazniSto(2, opening, lines(127), 0));
    EXPECT_FALSE(NapuniIsprazniSto(2, opening, lines(128), 0));
}

TEST(TableQueue, EmptyingPairsEachCancellationWithOneSale)
{
    const struct {
        const char* name;
        QVector<StavkaStola> lines;
        QStringList added;
        double total;
    } cases[] = {
        {"a cancellation pairs with the first sale only", {line(1, "A", 2), line(2, "A", -2), line(3, "A", 2)},
         {"200 A -2 storno"}, 0},
        {"different quantities do not pair", {line(1, "A", 3), line(2, "A", -1)}, {"200 A -3 storno"}, -50},
        {"another article does not pair", {line(1, "A", 1), line(2, "B", -1)}, {"200 A -1 storno"}, -50},
        {"every sale already cancelled", {line(1, "A", 1), line(2, "A", -1)}, {}, 0},
    };
    for (const auto& c : cases) {
        const auto q = NapuniIsprazniSto(1, opening, c.lines, 0);
        ASSERT_TRUE(q) << c.name;
        QStringList s = shape(*q);
        ASSERT_EQ(s.takeFirst(), "100 op2") << c.name;
        EXPECT_EQ(s.takeLast(), "end g0") << c.name;
        EXPECT_EQ(s.takeLast(), "300/0 0 g0") << c.name;
        EXPECT_EQ(s.mid(c.lines.size()), c.added) << c.name;
        EXPECT_DOUBLE_EQ(total(*q), c.total) << c.name;
        for (int i = 1 + int(c.lines.size()); q->at(std::size_t(i)).vrsta == 200; ++i)
            EXPECT_EQ(q->at(std::size_t(i)).rbr, 0) << c.name;
    }
    // Models 2 and 3 end without a cash record, whatever the panel holds.
    const auto mirast = NapuniIsprazniSto(3, opening, {line(1, "A", 1)}, 40);
    ASSERT_TRUE(mirast);
    EXPECT_EQ(shape(*mirast), (QStringList{"100 op2", "200 A 1", "200 A -1 storno", "end g0"}));
}

} // namespace kasomir::test
