/*
 * Passes the restaurant screen's requests on to the order, merge and partial-bill windows.
 */
#include "app/ProzoriRestorana.h"

#include "frontoffice/narudzbina/TfrmNarudzbina.h"
#include "frontoffice/rastavljanje/TFrmRastaviArt.h"
#include "frontoffice/rastavljanje/TfrmRastaviTure.h"
#include "frontoffice/rastavljanje/TfrmSpajanje.h"

namespace kasomir {

void ProzoriRestorana::narudzbina(qint32 brojStola, qint32 poslednjaTura)
{
    narudzbina_.narudzbina(brojStola, poslednjaTura);
}

void ProzoriRestorana::spajanje() { spajanje_.prikazi(); }

bool ProzoriRestorana::rastaviPoArtiklima(const QVector<StavkaStola>& stavke)
{
    // The result does not depend on what happens in the window: true is returned as soon as otvori
    // comes back.
    poArtiklima_.otvori(stavke);
    return true;
}

bool ProzoriRestorana::rastaviPoTurama(qint32 poslednjaTura)
{
    poTurama_.otvori(poslednjaTura);
    return true;
}

} // namespace kasomir
