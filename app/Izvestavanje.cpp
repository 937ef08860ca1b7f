/*
 * Shows the reports window modally for the main menu's reports command.
 */
#include "app/KasomirProgram.h"

namespace kasomir {

void KasomirProgram::prikaziIzvestaje() { dialogs.service.showModal(izvestaji.frmIzvestaji); }

} // namespace kasomir
