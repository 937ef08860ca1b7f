/*
 * Takes billed order lines off their table, frees the table when nothing is left on it, and
 * readies the screens for the next entry. OsveziSto leads: the deletions, the freeing and the
 * renumbering of rounds share one step, so they are kept or undone together. The start window's
 * two settings choose between billing the table as a whole, by articles or by rounds, and so which
 * screen is refreshed. The table worked on is the one in state_.BrojStola, which freeing a table
 * moves on.
 */
#include "device/books/AmountText.h"
#include "device/books/BillBooks.h"
#include "device/books/StepTransaction.h"

#include "data/DataError.h"
#include "data/TfrmArtMain.h"
#include "device/link/TForm1.h"

namespace kasomir {

// Collects the order line numbers of the sale records (vrsta 200) among the first sentCount
// records, stopping early at a record with vrsta -1 or at the end of the list. Records of kinds
// 200, 300, 200 with a sentCount of 2 give just the first one's number.
QVector<qint32> BillBooks::billedOrderLines(qint32 sentCount) const
{
    QVector<qint32> rbr;
    const auto& lines = link_.StavkeRacuna;
    for (qint32 i = 0; i < sentCount && i < qint32(lines.size()) && lines[i].vrsta != -1; ++i)
        if (lines[i].vrsta == 200)
            rbr.append(lines[i].rbr);
    return rbr;
}

// Builds one named parameter for each order line: numbers 4 and 7 give "RBR IN (:r0,:r1)". The
// list must not be empty, which OsveziSto checks before it calls.
void BillBooks::deleteOrderLines(qint32 brojStola, const QVector<qint32>& rbr)
{
    QStringList marks;
    QVariantMap params{{QStringLiteral("broj"), brojStola}};
    for (int i = 0; i < rbr.size(); ++i) {
        const QString name = QStringLiteral("r%1").arg(i);
        marks << u':' + name;
        params.insert(name, rbr[i]);
    }
    kasomir::Query& q = dm_.Query;
    q.setSql(QStringLiteral("DELETE FROM STOST WHERE BRSTOLA=:broj AND RBR IN (%1)").arg(marks.join(u',')));
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.execSql();
}

int BillBooks::orderLineCount(kasomir::Query& q, const QString& column, qint32 brojStola, qint32 tura)
{
    q.close();
    q.setParam(QStringLiteral("broj"), brojStola);
    // A tura of 0 means that the query has no such parameter, as when the whole table is counted.
    if (tura > 0)
        q.setParam(QStringLiteral("tura"), tura);
    q.open();
    const int n = q.field(column).asInteger();
    q.close();
    return n;
}

void BillBooks::releaseTable(qint32 brojStola)
{
    kasomir::Query& q = dm_.Query;
    q.setSql(QStringLiteral("UPDATE STOLOVI SET SIFKONOB=-1 WHERE BRSTOLA=:broj"));
    q.setParam(QStringLiteral("broj"), brojStola);
    q.execSql();
}

void BillBooks::freeTable()
{
    // The table is released under its old number first; after the requery BrojStola takes the
    // number of the row the table list then stands on.
    releaseTable(state_.BrojStola);
    dm_.stolovi.requery();
    state_.BrojStola = dm_.stolovi.field("BRSTOLA").asInteger();
}

void BillBooks::OsveziSto(qint32 sentCount, bool finished, bool wholeTable)
{
    // Without a start window neither way of splitting a bill applies.
    const StartWindowState* start = link_.windows.start;
    const bool byArticles = start && start->RastavljanjePoArtiklima != 0;
    const bool byRounds = start && start->RastavljanjePoTurama != 0;
    const bool partial = byArticles || byRounds;
    const QVector<qint32> billed = billedOrderLines(sentCount);

    StepTransaction step(dm_, {&dm_.stost, &dm_.stolovi});
    bool deleted = false;
    bool free = false;
    // Emptying the whole table frees it whether or not the bill is finished, and the list of
    // billed lines is not used.
    if (wholeTable) {
        kasomir::Query& q = dm_.QIsprazniSto;
        q.setParam(QStringLiteral("broj"), state_.BrojStola);
        q.execSql();
        dm_.stost.requery();
        deleted = true;
        free = true;
    } else {
        if (!billed.isEmpty()) {
            deleteOrderLines(state_.BrojStola, billed);
            dm_.stost.requery();
            deleted = true;
        }
        // Counted after the deletion, so that only the lines still unbilled keep the table
        // occupied. An unfinished bill leaves the table taken even when no line remains.
        if (finished) {
            try {
                free = orderLineCount(dm_.QBroj, QStringLiteral("br"), state_.BrojStola) == 0;
            } catch (const DataError&) {
                // A table whose lines cannot be counted is not freed.
            }
        }
    }
    if (free) {
        freeTable();
        if (!partial && screens.restaurant)
            resetAmounts(*screens.restaurant);
    }
    if (byRounds)
        refreshByRounds(finished);
    // Input is enabled again after the commit; an error before it leaves this method with the
    // entry boxes as they were.
    step.commit();

    if (byArticles && screens.poArtiklima) {
        PartialByArticlesScreen& w = *screens.poArtiklima;
        resetAmounts(w);
        w.ListArt().setEnabled(true);
        w.ListArtStampa().setEnabled(true);
        w.edtUnosRest().setEnabled(true);
        w.ListArtStampa().clear();
    } else if (byRounds && screens.poTurama) {
        PartialByRoundsScreen& w = *screens.poTurama;
        resetAmounts(w);
        w.ListTure().setEnabled(true);
        w.ListTuraStampa().setEnabled(true);
        w.edtUnosRest().setEnabled(true);
        w.ListTuraStampa().clear();
    }
    // When a bill is split, the restaurant screen's total and entry boxes are left alone.
    if (partial || !screens.restaurant)
        return;

    RestaurantBillScreen& r = *screens.restaurant;
    // With lines gone the total is read anew, for the table that BrojStola names by now: after a
    // freeing, that is no longer necessarily the billed one.
    if (deleted) {
        const std::optional<double> ukupno = dm_.ukupnoStola(state_.BrojStola);
        r.lblUkupno().setCaption(ukupno ? fixedText(*ukupno, 2) : zeroAmountText());
    }
    r.DBGridStolovi().setEnabled(true);
    r.edtUnosRest().setEnabled(true);
    if (finished && r.isVisible())
        r.edtUnosRest().setFocus();
}

void BillBooks::refreshByRounds(bool finished)
{
    // The round just billed; without a selected round no round is renumbered.
    const qint32 tura = screens.poTurama ? screens.poTurama->ListTureItemIndex() + 1 : 0;
    if (tura < 1)
        return;
    bool roundGone = true;
    try {
        kasomir::Query& q = dm_.Upit;
        q.close();
        q.setSql(QStringLiteral("select count(*) As Rezultat from stost where brstola=:broj and tura=:tura"));
        roundGone = orderLineCount(q, QStringLiteral("Rezultat"), state_.BrojStola, tura) == 0;
    } catch (const DataError&) {
        roundGone = true;
    }
    // While the bill is unfinished and its round still has lines, the rounds keep their numbers.
    if (!finished && !roundGone)
        return;

    kasomir::Query& q = dm_.Query;
    // Closes the gap the billed round leaves: with round 2 of 4 billed, 3 becomes 2 and 4 becomes
    // 3.
    q.setSql(QStringLiteral("UPDATE STOST SET TURA=TURA-1 WHERE BRSTOLA=:broj AND TURA>:tura"));
    q.setParam(QStringLiteral("broj"), state_.BrojStola);
    q.setParam(QStringLiteral("tura"), tura);
    q.execSql();
    dm_.stost.requery();

    kasomir::Query& m = dm_.QRbrTure;
    m.close();
    m.setParam(QStringLiteral("broj"), state_.BrojStola);
    m.open();
    // The list is rebuilt from the highest round number still on the table, so in that example it
    // offers 1 to 3.
    const int highest = m.field("brTura").asInteger();
    m.close();
    QStringList items;
    for (int i = 1; i <= highest; ++i)
        items << QString::number(i);
    if (screens.poTurama)
        screens.poTurama->setListTureItems(items);
}

} // namespace kasomir
