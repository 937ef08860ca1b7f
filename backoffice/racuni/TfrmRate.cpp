/*
 * Shows the payment rows of dm_.rate in a grid, reading them again when the window appears and
 * posting a pending row when it is about to close. FormClose only answers whether closing may go
 * on; it does not close anything itself.
 */
#include "backoffice/racuni/TfrmRate.h"

#include "core/SilentAbort.h"
#include "data/DataError.h"
#include "data/TfrmArtMain.h"

namespace kasomir {

TfrmRate::TfrmRate(TfrmArtMain& dm)
    : DBGridRate(dm.rate, {{QStringLiteral("BROJ"), {}, false, false},
                           {QStringLiteral("GODINA"), {}, false, false},
                           {QStringLiteral("RBR"), {}, false, true, {}, 35},
                           {QStringLiteral("IZNOS"), {}, false, true, {}, 75},
                           {QStringLiteral("DATUM"), {}, false, true, {}, 120},
                           {QStringLiteral("NACIN"), {}, false, true, {}, 50},
                           {QStringLiteral("TIPKART"), QStringLiteral("TIP"), false, true, {}, 65},
                           {QStringLiteral("BROJKART"), QStringLiteral("CEK/KARTICA"), false, true, {}, 90},
                           {QStringLiteral("BRTRANS"), QStringLiteral("BROJ TRANSAKCIJE"), false, true, {}, 125}}),
      dm_(dm)
{
}

void TfrmRate::FormShow()
{
    dm_.rate.requery();
}

bool TfrmRate::FormClose()
{
    // Either exception means that the row was not posted. Nothing is cancelled here, unlike in the
    // bills list, so the user's input stays in the row to be corrected.
    try {
        dm_.rate.checkBrowseMode();
    } catch (const SilentAbort&) {
        return false;
    } catch (const DataError&) {
        return false;
    }
    return true;
}

} // namespace kasomir
