#pragma once

namespace kasomir {

// The keys the restaurant screen's entry acts on.
enum class RestoranKey {
    Enter,
    Escape,
    Insert,
    Delete,
    KeypadPlus,
    KeypadMultiply,
    KeypadMinus,
    F3,
    F4,
    F8,
    F9,
    F11,
};

} // namespace kasomir
