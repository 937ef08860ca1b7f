#pragma once

#include "frontoffice/FrontofficeState.h"

#include <QString>

namespace kasomir {

class DataSet;
class TfrmArtMain;

// Makes the KONOBARI row whose log-in code is exactly typed (whole value, letter case as
// typed) the current row. False, the current row left as it was, when there is none.
bool nadjiKonobara(DataSet& konobari, const QString& typed);

// The operator table's current row; an empty Konobar (number 0) when the table has no row.
Konobar tekuciRed(const DataSet& konobari);

// The tables a waiter holds and what the restaurant shows first.
struct StoloviKonobara {
    qint32 BrojStola = 0;   // the first of the waiter's tables; 0 when the waiter holds none
    double ukupno = 0;      // the open lines of that table, to 2 decimals; 0 when unreadable
};

// Filters STOLOVI to the waiter's tables (SIFKONOB = rbr) and reads the first one's total.
StoloviKonobara stoloviKonobara(TfrmArtMain& data, qint32 rbr);

} // namespace kasomir
