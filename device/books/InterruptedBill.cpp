#include "device/books/BillBooks.h"
#include "device/books/PoslednjiRacun.h"
#include "device/books/SentTableBill.h"
#include "device/books/StepTransaction.h"

#include "data/DataError.h"
#include "data/TfrmArtMain.h"
#include "device/link/TForm1.h"

#include <QtMath>

#include <utility>

namespace kasomir {

namespace {

qint64 thousandths(double quantity) { return qRound64(quantity * 1000); }

} // namespace

void BillBooks::keepSentTableBill(int godina)
{
    const StepBill bill = booking_ ? *booking_ : currentBill();
    // At a start the queue no longer holds the bill that a kept step belongs to.
    if (!restaurantMode() || !bill.table)
        return;
    SentTableBill sent{godina, broj(), bill.brstola, {}};
    for (const racun& line : link_.StavkeRacuna) {
        if (line.vrsta == -1)
            break;
        if (line.vrsta == 200)
            sent.lines.append({line.rbr, line.sifra.trimmed(), thousandths(line.kolicina), line.storno == 1});
    }
    const SentTableBillFile file(dm_.putanjaBaze());
    if (const QString why = file.write(sent); !why.isEmpty())
        qWarning("\"%s\" cannot be written: %s", qUtf8Printable(file.path()), qUtf8Printable(why));
}

QVector<qint32> BillBooks::orderLinesOfBill(qint32 godina, qint32 broj, qint32 brojStola)
{
    kasomir::Query& q = dm_.Upit;
    QVector<SentTableBill::Line> booked;
    q.close();
    q.setSql(QStringLiteral("SELECT sifra, prodato, storno FROM prodato WHERE brrac=:broj AND godina=:god ORDER BY rbr"));
    q.setParam(QStringLiteral("broj"), broj);
    q.setParam(QStringLiteral("god"), godina);
    q.open();
    for (q.first(); !q.eof(); q.next())
        booked.append({0, q.field("sifra").asString().trimmed(), thousandths(q.field("prodato").asFloat()),
                       q.field("storno").asInteger() == 1});
    q.close();

    // The bill's own order lines, when the bill kept is this one: its lines were booked in the
    // order of its queue, so the lines booked are the first of the queue.
    QVector<qint32> billed;
    if (const std::optional<SentTableBill> sent = SentTableBillFile(dm_.putanjaBaze()).read();
        sent && sent->godina == godina && sent->broj == broj && sent->brstola == brojStola
        && sent->lines.size() >= booked.size()) {
        bool same = true;
        for (qsizetype i = 0; same && i < booked.size(); ++i) {
            const SentTableBill::Line& line = sent->lines[i];
            same = line.sifra == booked[i].sifra && line.kolicina == booked[i].kolicina && line.storno == booked[i].storno;
            if (line.rbr > 0)
                billed.append(line.rbr);
        }
        if (same)
            return billed;
        billed.clear();
    }

    // Otherwise one order line of the same article, quantity and kind for each bill line.
    QVector<SentTableBill::Line> table;
    q.setSql(QStringLiteral("SELECT RBR, SIFRA, KOLICINA, STORNO FROM STOST WHERE BRSTOLA=:broj ORDER BY RBR"));
    q.setParam(QStringLiteral("broj"), brojStola);
    q.open();
    for (q.first(); !q.eof(); q.next())
        table.append({q.field("RBR").asInteger(), q.field("SIFRA").asString().trimmed(),
                      thousandths(q.field("KOLICINA").asFloat()), q.field("STORNO").asInteger() == 1});
    q.close();

    // Which of a table's equal lines the bill took is not known here: a sale takes the last of
    // them and a cancellation the first, so that every cancellation left on the table still
    // follows as much of its article as it had before it.
    const qsizetype n = table.size();
    for (const SentTableBill::Line& line : booked)
        for (qsizetype k = 0; k < n; ++k) {
            SentTableBill::Line& order = table[line.storno ? k : n - 1 - k];
            if (order.rbr > 0 && order.sifra == line.sifra && order.kolicina == line.kolicina && order.storno == line.storno) {
                billed.append(std::exchange(order.rbr, 0));
                break;
            }
        }
    return billed;
}

void BillBooks::ZavrsiPrekinutiRacun(qint32 godina, qint32 broj, std::optional<quint32> brojFiskalnog,
                                     const std::optional<QVector<qint32>>& stavkeStola)
{
    StepTransaction step(dm_, {&dm_.racuni, &dm_.rate, &dm_.stost, &dm_.stolovi});
    if (!locateBill(godina, broj))
        return;
    const qint32 brojStola = dm_.racuni.field("BRSTOLA").asInteger();

    // The device took what was still due as cash; a kept step's bill is booked at its own time.
    const StepBill bill = booking_ && booking_->godina == godina && booking_->broj == broj
        ? *booking_
        : StepBill{broj, godina, link_.scheduler.currentDateTime()};
    asBill(bill, [this] { bookRestAsCash(); });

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
