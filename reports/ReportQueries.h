#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace kasomir {

class Query;
class TfrmArtMain;

// Filling and opening the data module's report queries. Every value reaches the statement as a
// parameter; every failure is thrown as DataError.

// A day or a period of sales, both days inclusive.
struct ReportPeriod {
    QDate od;
    QDate doDana;
    static ReportPeriod day(QDate d) { return {d, d}; }
};

// Closes the query, gives it the period's two dates and opens it.
void otvoriZaPeriod(Query& q, const ReportPeriod& period);

// The kitchen (kuhinja) or bar book of the day: KNJIGA emptied and refilled from QKnjigeKuh or
// QKnjigeBar, then KKPrint opened with one row per article.
void napuniKnjigu(TfrmArtMain& dm, QDate dan, bool kuhinja);

// QueryBestSaled: the first n articles by quantity (or by amount) over all sales or the period.
void otvoriNajprodavanije(TfrmArtMain& dm, int n, const std::optional<ReportPeriod>& period, bool poIznosu);

// The operator's voided amount (QKasiriSuma), or with nacin his payments of that type
// (QKasiri1Placanja), over the bills of the period; 0 when there are none.
double sumaKasira(TfrmArtMain& dm, qint32 sifoper, const ReportPeriod& period, std::optional<int> nacin = {});

} // namespace kasomir
