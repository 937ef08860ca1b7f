#pragma once

#include "frontoffice/restoran/RacunStola.h"

#include <QString>
#include <QVector>

namespace kasomir {

class KeyValueList;
class TfrmArtMain;

// An order line as the partial-bill lists show it: the quantity with two decimals in 5
// characters, the code in 7 and the name in 36, each followed by blanks.
QString linijaStavke(const StavkaStola& stavka);
// Appends one list line per order line, keyed by its RBR.
void dodajStavke(KeyValueList& list, const QVector<StavkaStola>& stavke);
// The RBR keys of the list's lines.
QVector<qint32> kljuceviListe(const KeyValueList& list);

// Whether a table can be billed in two parts: the chosen lines cancel no more of an article
// than they sell, and the lines left, in the table's order, never cancel more of an article
// than was sold before. A device takes a cancellation only after its sale on one receipt.
bool storniSaStavkama(const QVector<StavkaStola>& izabrane, const QVector<StavkaStola>& ostale);

// The sum of IZNOS of the table's lines with these RBR (0 for none), two decimals; a
// database failure goes on to the caller.
double ukupnoStavki(TfrmArtMain& dm, qint32 brojStola, const QVector<qint32>& rbr);

} // namespace kasomir
