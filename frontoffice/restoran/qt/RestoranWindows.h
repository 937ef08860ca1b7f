#pragma once

namespace kasomir {

class QtDialogService;

// Registers the restaurant screen and the free-tables picker with the dialog service.
void registerRestoranWindows(QtDialogService& service);

} // namespace kasomir
