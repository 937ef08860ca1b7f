#include "device/books/BillBooks.h"

#include "core/SilentAbort.h"
#include "data/DataError.h"
#include "data/Field.h"
#include "data/TfrmArtMain.h"
#include "device/books/StepTransaction.h"
#include "device/link/TForm1.h"

#include <QtMath>

#include <algorithm>

namespace kasomir {

namespace {

// Quantities are compared as stored, to their three decimals.
bool sameQuantity(double a, double b) { return qRound64(a * 1000) == qRound64(b * 1000); }

// Takes the void line's quantity and amount off the first lines to cancel of its article; a
// line wholly taken back leaves the list. A void line of more than those lines sell is left
// as it is.
void takeOff(QVector<racun>& cancel, const racun& voidLine)
{
    qint64 left = qRound64(-voidLine.kolicina * 1000);
    qint64 centsLeft = qRound64(-voidLine.iznos * 100);
    qint64 sold = 0;
    for (const racun& line : std::as_const(cancel))
        if (line.sifra == voidLine.sifra)
            sold += std::max<qint64>(0, qRound64(line.kolicina * 1000));
    if (left <= 0 || sold < left)
        return;
    for (auto it = cancel.begin(); it != cancel.end() && left > 0;) {
        const qint64 quantity = qRound64(it->kolicina * 1000);
        if (it->sifra != voidLine.sifra || quantity <= 0) {
            ++it;
            continue;
        }
        const qint64 taken = std::min(left, quantity);
        const qint64 cents = taken == left ? centsLeft : qRound64(double(centsLeft) * double(taken) / double(left));
        left -= taken;
        centsLeft -= cents;
        if (taken == quantity) {
            it = cancel.erase(it);
            continue;
        }
        it->kolicina = double(quantity - taken) / 1000;
        it->iznos = double(qRound64(it->iznos * 100) - cents) / 100;
        ++it;
    }
}

} // namespace

qint32 BillBooks::BrojStavki(const std::array<racun, 256>& lines)
{
    qint32 n = 0;
    while (n < 255 && lines[std::size_t(n)].vrsta == 200)
        ++n;
    return n;
}

QVector<racun> BillBooks::StavkeZaStorno(qint32 godina, qint32 broj)
{
    QVector<racun> sales;
    QVector<racun> voids;
    kasomir::Query& q = dm_.QRacunM;
    q.close();
    q.setParam(QStringLiteral("broj"), broj);
    q.setParam(QStringLiteral("god"), godina);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        racun line;
        line.vrsta = 200;
        line.sifra = q.field("sifra").asString();
        line.barkod = q.field("barkod").asString();
        line.kolicina = q.field("prodato").asFloat();
        line.cena = q.field("cena").asFloat();
        line.naziv = q.field("naziv").asString();
        line.poreskaGrupa = q.field("stopa").asInteger();
        line.iznos = q.field("iznos").asFloat();
        (q.field("storno").asInteger() == 1 ? voids : sales).append(line);
    }
    q.close();

    // Each void line already on the bill cancels one sale line of its article and quantity.
    QVector<racun> cancel;
    for (const racun& sale : std::as_const(sales)) {
        const auto paired = std::find_if(voids.begin(), voids.end(), [&sale](const racun& v) {
            return v.sifra == sale.sifra && sameQuantity(-v.kolicina, sale.kolicina);
        });
        if (paired != voids.end())
            voids.erase(paired);
        else
            cancel.append(sale);
    }
    // A void line of no sale line's quantity (a cancellation billed with a larger line of its
    // article) is taken off the article's lines to cancel, so that the voided bill sells
    // nothing: what is cancelled is what the bill still sells.
    for (const racun& v : std::as_const(voids))
        takeOff(cancel, v);
    return cancel;
}

void BillBooks::Storniraj(qint32 godina, qint32 broj)
{
    try {
        StepTransaction step(dm_, {&dm_.racuni, &dm_.prodato, &dm_.artikli, &dm_.rate});
        const QVector<racun> cancel = StavkeZaStorno(godina, broj);

        locateBill(godina, broj);
        const QDate today = link_.scheduler.currentDateTime().date();
        for (const racun& line : std::as_const(cancel)) {
            Table& p = dm_.prodato;
            p.insert();
            p.field("brrac").setValue(broj);
            p.field("godina").setValue(godina);
            p.field("datum").setValue(today);
            p.field("sifra").setValue(line.sifra);
            p.field("barkod").setValue(line.barkod);
            p.field("naziv").setValue(line.naziv);
            p.field("cena").setValue(line.cena);
            p.field("storno").setValue(1);
            p.field("stopa").setValue(line.poreskaGrupa);
            p.field("prodato").setValue(-line.kolicina);
            p.field("iznos").setValue(-line.iznos);
            p.post();
            changeStock(line.sifra, -line.kolicina);
        }

        kasomir::Query& s = dm_.Query;
        for (const QString& sql : {QStringLiteral("UPDATE RACUNI SET CEK=0, KARTICA=0, GOTOVINA=0 WHERE GODINA=:god AND BROJ=:broj"),
                                   QStringLiteral("DELETE FROM RATE WHERE GODINA=:god AND BROJ=:broj")}) {
            s.setSql(sql);
            s.setParam(QStringLiteral("god"), godina);
            s.setParam(QStringLiteral("broj"), broj);
            s.execSql();
        }
        step.commit();
    } catch (const DataError&) {
    } catch (const SilentAbort&) {
    }
    // The sums and payments were changed behind the tables: read them again.
    try {
        dm_.racuni.requery();
        locateBill(godina, broj);
    } catch (const DataError&) {
    }
}

} // namespace kasomir
