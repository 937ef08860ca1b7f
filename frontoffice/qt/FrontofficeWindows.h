#pragma once

namespace kasomir {

class QtDialogService;

// Registers the front office's modal windows with the dialog service.
void registerFrontofficeWindows(QtDialogService& service);

} // namespace kasomir
