#include "app/KasomirProgram.h"

namespace kasomir {

void KasomirProgram::poveziRacune()
{
    Form2.racuni = &frmRacuni;
    data.TfrmRateShowing = [this] { return frmRate.showing(); };
}

} // namespace kasomir
