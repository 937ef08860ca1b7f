/*
 * Hooks the bills window up to the main form, the rate window's visibility and the invoice preview
 * through callbacks.
 */
#include "app/KasomirProgram.h"

#include "reports/racun/TQRRacun.h"

namespace kasomir {

void KasomirProgram::poveziRacune()
{
    Form2.racuni = &frmRacuni;
    data.TfrmRateShowing = [this] { return frmRate.showing(); };
    frmRacuni.prikaziFakturu = [this] {
        // With no preview set, the request ends before an invoice is built.
        if (!preview)
            return;
        TQRRacun racun(data, settings, folder);
        racun.prikazi(*preview, dialogs.service);
    };
}

} // namespace kasomir
