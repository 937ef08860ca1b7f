#include "backoffice/racuni/TfrmRate.h"

#include "core/SilentAbort.h"
#include "data/DataError.h"
#include "data/TfrmArtMain.h"

namespace kasomir {

TfrmRate::TfrmRate(TfrmArtMain& dm)
    : DBGridRate(dm.rate, {{QStringLiteral("BROJ"), {}, false, false},
                           {QStringLiteral("GODINA"), {}, false, false},
                           {QStringLiteral("RBR")},
                           {QStringLiteral("IZNOS")},
                           {QStringLiteral("DATUM")},
                           {QStringLiteral("NACIN")},
                           {QStringLiteral("TIPKART"), QStringLiteral("TIP")},
                           {QStringLiteral("BROJKART"), QStringLiteral("CEK/KARTICA")},
                           {QStringLiteral("BRTRANS"), QStringLiteral("BROJ TRANSAKCIJE")}}),
      dm_(dm)
{
}

void TfrmRate::FormShow()
{
    dm_.rate.requery();
}

bool TfrmRate::FormClose()
{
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
