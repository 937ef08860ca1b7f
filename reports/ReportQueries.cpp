/*
 * Sets parameters on the data module's queries and runs them for the reports. The opened queries
 * stay open for the report to read, except in sumaKasira, which closes its query and returns one
 * number.
 */
#include "reports/ReportQueries.h"

#include "data/TfrmArtMain.h"

namespace kasomir {

void otvoriZaPeriod(Query& q, const ReportPeriod& period)
{
    q.close();
    q.setParam(QStringLiteral("datum_od"), period.od);
    q.setParam(QStringLiteral("datum_do"), period.doDana);
    q.open();
}

void napuniKnjigu(TfrmArtMain& dm, QDate dan, bool kuhinja)
{
    dm.Query.setSql(QStringLiteral("DELETE FROM KNJIGA"));
    dm.Query.execSql();

    kasomir::Query& knjige = kuhinja ? dm.QKnjigeKuh : dm.QKnjigeBar;
    knjige.close();
    knjige.setParam(QStringLiteral("datum"), dan);
    knjige.open();
    // Replaces the DELETE text, which has already run. The statement is set once and the loop
    // changes only its parameters.
    dm.Query.setSql(QStringLiteral("INSERT INTO KNJIGA (SIFRA, SUMA) VALUES (:sifra, :suma)"));
    for (knjige.first(); !knjige.eof(); knjige.next()) {
        dm.Query.setParam(QStringLiteral("sifra"), knjige.field(QStringLiteral("sifartikla")).asString().trimmed());
        dm.Query.setParam(QStringLiteral("suma"), knjige.field(QStringLiteral("suma")).asFloat());
        dm.Query.execSql();
    }
    knjige.close();
    // A data set that is already open would otherwise keep showing the rows from before the
    // refill.
    if (dm.knjiga.active())
        dm.knjiga.requery();

    dm.KKPrint.close();
    dm.KKPrint.open();
}

void otvoriNajprodavanije(TfrmArtMain& dm, int n, const std::optional<ReportPeriod>& period, bool poIznosu)
{
    QString sql = QStringLiteral("select sifra,naziv,sum(prodato) AS kolicina,sum(iznos) AS uk_iznos from prodato\n");
    if (period)
        sql += QStringLiteral("where datum>=:datum_od and datum<=:datum_do\n");
    // Equal totals are ordered by sifra, so the cut at n is the same on each run. Grouping by
    // naziv as well means an article sold under two names gives two rows.
    sql += QStringLiteral("group by sifra,naziv order by %1 desc,sifra limit :n")
               .arg(poIznosu ? QStringLiteral("uk_iznos") : QStringLiteral("kolicina"));
    kasomir::Query& q = dm.QueryBestSaled;
    q.setSql(sql);
    q.setParam(QStringLiteral("n"), n);
    // These parameters exist in the statement only when the where clause was added.
    if (period) {
        q.setParam(QStringLiteral("datum_od"), period->od);
        q.setParam(QStringLiteral("datum_do"), period->doDana);
    }
    q.open();
}

double sumaKasira(TfrmArtMain& dm, qint32 sifoper, const ReportPeriod& period, std::optional<int> nacin)
{
    // The test is for presence, so a nacin of 0 still selects the payments query.
    kasomir::Query& q = nacin ? dm.QKasiri1Placanja : dm.QKasiriSuma;
    q.close();
    q.setParam(QStringLiteral("sifoper"), sifoper);
    if (nacin)
        q.setParam(QStringLiteral("nacin"), *nacin);
    q.setParam(QStringLiteral("datum_od"), period.od);
    q.setParam(QStringLiteral("datum_do"), period.doDana);
    q.open();
    const double sum = q.isEmpty() ? 0.0 : q.field(0).asFloat();
    q.close();
    return sum;
}

} // namespace kasomir
