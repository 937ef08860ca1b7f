#pragma once

#include "device/link/LinkWindows.h"

namespace kasomir {

class TForm1;

// The start-up check: one device command by model that asks whether the device is
// fiscalised; the model's reply handler or the reply time-out reports the answer.
void PocetnaProvera(TForm1& link, StartWindowState& start);

// The sign-on of operator 1 when the main menu is shown; on the Mirast device its answers
// also tell the binary protocol from the text protocol.
void PrijavaGlavnogMenija(TForm1& link, StartWindowState& start);

} // namespace kasomir
