#pragma once

#include "reports/engine/Report.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace kasomir {

class DataSet;

// A ticket of one round on a 105 x 99 mm page without margins, printed also when it has no
// rows: the title band (title, waiter label, date and time), the column header and a line
// per row with its running number, code, name and quantity.
// - Kitchen and bar (TqrKuhinja, TqrBar): one row per article with the round's summed
//   quantity (columns sifra, naziv, kolicina); an article whose quantities sum to 0, ordered
//   and cancelled in full, is left off.
// - Guest (TqrGost): every row of the round as it stands, cancelling rows with their negative
//   quantities, with the price, and the summary "Ukupno :" with the sum of IZNOS.
class Narudzbenica : public report::Report {
public:
    enum class Vrsta { Kuhinja, Bar, Gost };

    static inline const QString KolicinaFormat = QStringLiteral("##,##0.000");
    static inline const QString CenaFormat = QStringLiteral("##,##0.00");

    // now gives the date and time printed in the title.
    Narudzbenica(Vrsta vrsta, DataSet& data, std::function<QDateTime()> now);

    // The title and the waiter label ("Konobar: " + name) before the ticket is shown.
    void zaglavlje(const QString& naslov, const QString& konobar);

private:
    std::function<QDateTime()> now_;
};

} // namespace kasomir
