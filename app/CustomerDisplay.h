#pragma once

#include "core/Controls.h"
#include "device/link/Racun.h"
#include "settings/SetKonfiguracija.h"

#include <QList>

namespace kasomir {

class TForm1;

// The fiscal printer's customer display lines the settings choose, in the order they are
// shown: the first line's free text, the second line's free text or the date and time
// (which goes first).
QList<display> displayQueue(const SetKonfiguracija& settings);

// Starts the customer display after a finished bill or an opened drawer: the queue is put
// in the link's displayLines and its first entry shown, the retail entry disabled until
// the printer answers; the printer's replies show the rest.
void PokreniDisplej(TForm1& link, const SetKonfiguracija& settings, TextField& edtUnos);

} // namespace kasomir
