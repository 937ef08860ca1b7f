#pragma once

namespace kasomir {

class QtDialogService;

// Registers the reports window and its two dialogs with the dialog service.
void registerReportsWindows(QtDialogService& service);

} // namespace kasomir
