/*
 * Wires the report windows together; frmPromet's callback must not run before frmIzvestaji, which
 * is constructed after it.
 */
#include "reports/Izvestaji.h"

#include "dialogs/Dialogs.h"

namespace kasomir {

Izvestaji::Izvestaji(TfrmArtMain& dm, Dialogs& dialogs, TForm1& link, Scheduler& clock)
    : frmPromet(dm, dialogs, viewer_, [this] { return frmIzvestaji.TipIzvestaja; }),
      Form6(dm, dialogs, viewer_, clock), frmIzvestaji(dm, dialogs, link, viewer_, clock, frmPromet, Form6)
{
}

} // namespace kasomir
