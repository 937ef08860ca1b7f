#pragma once

namespace kasomir {

// The keys the order window acts on: Enter of the entry, the keypad's * and - and F5; the
// keypad's + is only released (its sign is never left in the entry).
enum class NarudzbinaKey { Enter, KeypadMultiply, KeypadPlus, KeypadMinus, F5 };

} // namespace kasomir
