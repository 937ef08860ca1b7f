#pragma once

namespace kasomir {

// The keys the retail screen acts on: Enter and Esc of the entry, the four operator keys of
// the numeric keypad and the function keys.
enum class RetailKey {
    Enter,
    Escape,
    KeypadMultiply,
    KeypadPlus,
    KeypadMinus,
    KeypadDivide,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

} // namespace kasomir
