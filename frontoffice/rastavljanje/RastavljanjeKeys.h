#pragma once

namespace kasomir {

// The keys of the partial-bill windows' entry.
enum class RastavljanjeKey {
    Enter,
    Delete,
    KeypadPlus,
    KeypadMultiply,
    KeypadMinus,
    F3,
    F4,
    F9,
    F12,
};

} // namespace kasomir
