#include "device/books/BillBooks.h"
#include "device/books/PoslednjiRacun.h"
#include "device/books/StepTransaction.h"

#include "data/DataError.h"
#include "data/TfrmArtMain.h"
#include "device/link/TForm1.h"

#include <QtMath>

#include <utility>

namespace kasomir {

namespace {

struct OrderLine {
    qint32 rbr = 0;
    QString sifra;
    qint64 quantity = 0; // thousandths
    bool storno = false;
};

qint64 thousandths(double quantity) { return qRound64(quantity * 1000); }

} // namespace

QVector<qint32> BillBooks::orderLinesOfBill(qint32 godina, qint32 broj, qint32 brojStola)
{
    kasomir::Query& q = dm_.Upit;
    QVector<OrderLine> table;
    q.close();
    q.setSql(QStringLiteral("SELECT RBR, SIFRA, KOLICINA, STORNO FROM STOST WHERE BRSTOLA=:broj ORDER BY RBR"));
    q.setParam(QStringLiteral("broj"), brojStola);
    q.open();
    for (q.first(); !q.eof(); q.next())
        table.append({q.field("RBR").asInteger(), q.field("SIFRA").asString().trimmed(),
                      thousandths(q.field("KOLICINA").asFloat()), q.field("STORNO").asInteger() == 1});
    q.close();

    // Which of a table's equal lines a bill took is not stored: a sale takes the last of them and
    // a cancellation the first, so that every cancellation left on the table still follows as
    // much of its article as it had before it.
    const auto take = [&table](const QString& sifra, qint64 quantity, bool storno) -> qint32 {
        const qsizetype n = table.size();
        for (qsizetype k = 0; k < n; ++k) {
            OrderLine& line = table[storno ? k : n - 1 - k];
            if (line.rbr > 0 && line.sifra == sifra && line.quantity == quantity && line.storno == storno)
                return std::exchange(line.rbr, 0);
        }
        return 0;
    };
    QVector<qint32> billed;
    q.setSql(QStringLiteral("SELECT sifra, prodato, storno FROM prodato WHERE brrac=:broj AND godina=:god ORDER BY rbr"));
    q.setParam(QStringLiteral("broj"), broj);
    q.setParam(QStringLiteral("god"), godina);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const QString sifra = q.field("sifra").asString().trimmed();
        const qint64 quantity = thousandths(q.field("prodato").asFloat());
        const bool storno = q.field("storno").asInteger() == 1;
        if (const qint32 rbr = take(sifra, quantity, storno))
            billed.append(rbr);
    }
    q.close();
    return billed;
}

void BillBooks::ZavrsiPrekinutiRacun(qint32 godina, qint32 broj, std::optional<quint32> brojFiskalnog,
                                     const std::optional<QVector<qint32>>& stavkeStola)
{
    const qint32 brojRacuna = state_.BrojRacuna;
    state_.BrojRacuna = broj;
    struct NumberBack {
        BillBooks& books;
        qint32 before;
        bool done = false;
        ~NumberBack()
        {
            if (!done)
                books.state_.BrojRacuna = before;
        }
    } back{*this, brojRacuna};

    StepTransaction step(dm_, {&dm_.racuni, &dm_.rate, &dm_.stost, &dm_.stolovi});
    if (!locateBill(godina, broj))
        return;
    const qint32 brojStola = dm_.racuni.field("BRSTOLA").asInteger();
    const double ostatak = OstatakIznosa(godina, broj);

    // The device took what was still due as cash.
    ObracunGotovine();
    if (ostatak != 0) {
        racun cash;
        cash.vrsta = 300;
        cash.nacinPlacanja = 0;
        cash.gotovina = ostatak;
        UpisUplate(cash);
    } else if (dm_.racuni.editing()) {
        dm_.racuni.post();
    }

    oznaciZavrsen(godina, broj, brojFiskalnog);

    if (brojStola > 0) {
        const QVector<qint32> billed = stavkeStola ? *stavkeStola : orderLinesOfBill(godina, broj, brojStola);
        if (!billed.isEmpty())
            deleteOrderLines(brojStola, billed);
        if (orderLineCount(dm_.QBroj, QStringLiteral("br"), brojStola) == 0)
            releaseTable(brojStola);
        dm_.stost.requery();
        dm_.stolovi.requery();
    }
    step.commit();
    back.done = true;
    state_.BrojRacuna = SledeciBrojRacuna();
}

void BillBooks::StornirajPrekinutiRacun(qint32 godina, qint32 broj)
{
    Storniraj(godina, broj);
    zavrsiRacun(dm_, godina, broj);
    state_.BrojRacuna = SledeciBrojRacuna();
}

quint32 BillBooks::PoslednjiFiskalni()
{
    kasomir::Query& q = dm_.Upit;
    try {
        q.close();
        q.setSql(QStringLiteral("SELECT MAX(BRFISIS) AS Rezultat FROM RACUNI"));
        q.open();
        const quint32 n = q.isEmpty() || q.field("Rezultat").isNull() ? 0 : quint32(q.field("Rezultat").asInteger());
        q.close();
        return n;
    } catch (const DataError&) {
        q.close();
        return 0;
    }
}

} // namespace kasomir
