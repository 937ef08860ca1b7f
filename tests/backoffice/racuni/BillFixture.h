/*
 * Writes bills with their lines and payments into the database by plain SQL, and opens the bills
 * list on them. A test describes a bill as a TestBill, passes it to store(), and then calls
 * openBills(), because rows inserted by SQL reach the bills table only when it is queried again.
 * Line numbers run on through all bills of a test, while payment numbers start at 1 for each bill.
 */
#pragma once

#include "tests/data/ArtMainFixture.h"

#include <QVariantMap>

namespace kasomir::test {

// A bill as the device link leaves it, written straight into the tables so that a test can
// also store what the table rules would not let through.
struct TestBill {
    struct Line {
        QString sifra;
        int stopa;
        double cena;
        double kolicina;
    };
    struct Payment {
        int nacin;
        double iznos;
    };
    // Tests name only the fields they need, and designated initializers must follow this order of
    // declaration. An empty QVariant is a value left out, which is how a bill without a document
    // number is made.
    qint32 broj = 1;
    qint32 godina = 2026;
    QString datum = QStringLiteral("2026-12-24");
    QVariant brojDok = QStringLiteral("1");
    QVariant sifPartner{};
    QVariant nazivKupca{};
    qint32 brFisIs = 0;
    QVariant rok = 0;
    QVariant oslProm = QStringLiteral("NE");
    QVariant clan{};
    QVector<Line> lines{};
    QVector<Payment> payments{};
};

class BillTest : public ArtMainTest {
protected:
    void store(const TestBill& b)
    {
        Database& db = dm.kasadb;
        // Columns with a fixed value here, such as STATUS 1 and SIFOPER 1, are the same for every
        // stored bill.
        db.execute(QStringLiteral("INSERT INTO RACUNI (BROJ, GODINA, DATUM, STATUS, BRSTOLA, SIFOPER, BRFISIS, BROJ_DOK, "
                                  "SIFPARTNER, NAZIVKUPCA, ROK, OSLPROM, CLAN, REZIM, CEK, KARTICA, GOTOVINA) VALUES "
                                  "(:broj, :godina, :datum, 1, 0, 1, :brfisis, :brojdok, :sifpartner, :naziv, :rok, "
                                  ":oslprom, :clan, 0, 0, 0, 0)"),
                   {{"broj", b.broj}, {"godina", b.godina}, {"datum", b.datum}, {"brfisis", b.brFisIs},
                    {"brojdok", b.brojDok}, {"sifpartner", b.sifPartner}, {"naziv", b.nazivKupca}, {"rok", b.rok},
                    {"oslprom", b.oslProm}, {"clan", b.clan}});
        // The amount is worked out here and not by the program: 0.5 of an article at 900 is stored
        // as 450.
        for (const TestBill::Line& l : b.lines)
            db.execute(QStringLiteral("INSERT INTO prodato (rbr, brrac, godina, datum, sifra, naziv, cena, storno, stopa, "
                                      "prodato, iznos) VALUES (:rbr, :broj, :godina, :datum, :sifra, :naziv, :cena, 0, "
                                      ":stopa, :kol, :iznos)"),
                       {{"rbr", ++rbr_}, {"broj", b.broj}, {"godina", b.godina}, {"datum", b.datum}, {"sifra", l.sifra},
                        {"naziv", QStringLiteral("ARTIKAL ") + l.sifra}, {"cena", l.cena}, {"stopa", l.stopa},
                        {"kol", l.kolicina}, {"iznos", l.cena * l.kolicina}});
        int rbr = 0;
        // Payments are numbered in list order, so the first has RBR 1; a test that wants a
        // duplicate number relies on this. The bill's date gets a time of 10:00:00.
        for (const TestBill::Payment& p : b.payments)
            db.execute(QStringLiteral("INSERT INTO RATE (BROJ, GODINA, RBR, IZNOS, DATUM, NACIN) VALUES "
                                      "(:broj, :godina, :rbr, :iznos, :datum, :nacin)"),
                       {{"broj", b.broj}, {"godina", b.godina}, {"rbr", ++rbr}, {"iznos", p.iznos},
                        {"datum", b.datum + QStringLiteral(" 10:00:00")}, {"nacin", p.nacin}});
    }
    void setRate(int stopa, double iznos)
    {
        // Changes the rate of an existing tax group; where STOPA has no such row, nothing is
        // updated.
        dm.kasadb.execute(QStringLiteral("UPDATE PORSTOPE SET IZNOS=:iznos WHERE STOPA=:stopa"),
                          {{"iznos", iznos}, {"stopa", stopa}});
    }
    // The bills newest first, as the sales screens open the bills list.
    void openBills()
    {
        dm.racuni.requery();
        dm.racuni.setSort(QStringLiteral("GODINA DESC, BROJ DESC"));
        dm.racuni.first();
    }

private:
    // Not reset between bills: after a bill with one line, the two lines of the next get 2 and 3.
    int rbr_ = 0;
};

} // namespace kasomir::test
