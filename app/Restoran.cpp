/*
 * Opens the restaurant screen modally, after switching on restaurant mode and showing the table
 * number and total found for the current operator.
 */
#include "app/KasomirProgram.h"

#include "frontoffice/Konobari.h"

namespace kasomir {

void KasomirProgram::Restoran()
{
    frmPocetna.state.RezimRestoran = 1;
    backoffice.rezimUredjivanja(false, false);
    const StoloviKonobara stolovi = stoloviKonobara(data, link.TekucaStavka.operater);
    frmRestoran.prikaziSto(stolovi.BrojStola, stolovi.ukupno);
    dialogs.service.showModal(frmRestoran);
}

} // namespace kasomir
