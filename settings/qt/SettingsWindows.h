#pragma once

namespace kasomir {

class QtDialogService;

// Registers the configuration and logo windows with the dialog service.
void registerSettingsWindows(QtDialogService& service);

} // namespace kasomir
