#pragma once

namespace kasomir {

class QtDialogService;

// Registers the bills list and the instalments window with the dialog service.
void registerRacuniWindows(QtDialogService& service);

} // namespace kasomir
