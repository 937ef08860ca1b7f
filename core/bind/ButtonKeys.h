#pragma once

class QAbstractButton;

namespace kasomir {

// The keys of a bound button, as cashiers use them: its accelerator (Alt and the letter after
// "&" in its caption) presses it, and where buttons of one window share the letter, the first
// of them in tab order that is shown and enabled is pressed; Enter on the focused button
// presses it.
void pressByKeys(QAbstractButton* button);

} // namespace kasomir
