#pragma once

class QTabWidget;

namespace kasomir {

// The pages of a tab widget switch with Ctrl+Tab and Ctrl+PageDown (next) and Ctrl+Shift+Tab
// and Ctrl+PageUp (previous) whichever of its controls has the keyboard focus, a grid too.
void pagesByKeys(QTabWidget* pages);

} // namespace kasomir
