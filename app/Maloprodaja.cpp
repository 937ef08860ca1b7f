/*
 * Opens the retail screen over freshly opened tables, with the back office's grids made read-only;
 * if a table cannot be opened, a message appears instead of the screen.
 */
#include "app/KasomirProgram.h"

#include "data/DataError.h"

namespace kasomir {

void KasomirProgram::Maloprodaja()
{
    backoffice.rezimUredjivanja(false, false);
    try {
        for (Table* t : {&data.artikli, &data.racuni, &data.prodato, &data.rate, &data.sastavnica}) {
            if (t->active())
                t->close();
            // A failure here leaves the earlier tables open and the later ones untouched.
            t->open();
        }
        data.artikli.setSort(QStringLiteral("NAZIV ASC"));
    } catch (const DataError&) {
        dialogs.service.beep();
        dialogs.showMessage(QStringLiteral("GRESKA"), QStringLiteral("Problem u otvaranju baze.Proverite konfiguraciju putanje"));
        return;
    }
    Form2.edtStatus.clear();
    dialogs.service.showModal(Form2);
}

} // namespace kasomir
