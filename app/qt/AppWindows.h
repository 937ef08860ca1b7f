#pragma once

namespace kasomir {

class QtDialogService;

// Registers every modal window of the program with the dialog service.
void registerAppWindows(QtDialogService& service);

} // namespace kasomir
