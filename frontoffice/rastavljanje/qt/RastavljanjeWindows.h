#pragma once

namespace kasomir {

class QtDialogService;

// Registers the merge and the two partial-bill windows with the dialog service.
void registerRastavljanjeWindows(QtDialogService& service);

} // namespace kasomir
