#pragma once

namespace kasomir {

class QtDialogService;

// Registers the back office's windows with the dialog service.
void registerBackofficeWindows(QtDialogService& service);

} // namespace kasomir
