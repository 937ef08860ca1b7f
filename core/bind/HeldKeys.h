#pragma once

class QWidget;

namespace kasomir {

// While the entry is disabled (its window waits for what the entry started), the keys typed
// into any control of its window are held instead: once the entry is enabled again they are
// typed into it in the order they came, a fast keyboard scanner's included, and a key that
// disables it again holds the rest. Install it after the window's own key handling, for the
// controls the window has then.
void holdKeysWhileDisabled(QWidget* entry);

} // namespace kasomir
