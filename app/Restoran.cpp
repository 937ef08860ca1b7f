#include "app/KasomirProgram.h"

#include "frontoffice/Konobari.h"

namespace kasomir {

void KasomirProgram::Restoran()
{
    frmPocetna.state.RezimRestoran = 1;
    const StoloviKonobara stolovi = stoloviKonobara(data, link.TekucaStavka.operater);
    frmRestoran.prikaziSto(stolovi.BrojStola, stolovi.ukupno);
    dialogs.service.showModal(frmRestoran);
}

} // namespace kasomir
