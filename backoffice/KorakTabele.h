#pragma once

#include "core/SilentAbort.h"
#include "data/DataError.h"

#include <functional>

namespace kasomir {

// Runs one step a window takes on the data module's tables; false when a table rule refused
// it (after its own message) or the dataset could not do it, which changes nothing further.
inline bool korakTabele(const std::function<void()>& work)
{
    try {
        return runEvent(work);
    } catch (const DataError&) {
        return false;
    }
}

} // namespace kasomir
