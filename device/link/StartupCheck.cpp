/*
 * Sends the model's first command at start-up and the sign-on for the main menu, which models 1, 4
 * and 5 skip.
 */
#include "device/link/StartupCheck.h"

#include "device/link/TForm1.h"

namespace kasomir {

void PocetnaProvera(TForm1& link, StartWindowState& start)
{
    start.deviceReady = 0;
    start.startupCheck = 1;
    switch (link.ModelKase) {
    case 4:
        link.Info();
        break;
    case 2:
    case 3:
        // Set before the request, since the reply time-out chooses its next step by this phase.
        start.linkPhase = QStringLiteral("PRIJAVASTART");
        link.PrijavaOperatera(1);
        break;
    default:
        link.CitanjeFM();
        break;
    }
}

void PrijavaGlavnogMenija(TForm1& link, StartWindowState& start)
{
    if (link.ModelKase == 1 || link.ModelKase == 4 || link.ModelKase == 5)
        return;
    start.linkPhase = QStringLiteral("PRIJAVA");
    link.PrijavaOperatera(1);
}

} // namespace kasomir
