#pragma once

#include <exception>
#include <functional>

namespace kasomir {

// Ends the current event quietly after its own message has been shown. Event entry
// points (key and click handlers, receive events, timer ticks) run their work through
// runEvent, which swallows it; nothing else catches it.
struct SilentAbort : std::exception {
    const char* what() const noexcept override { return "silent abort"; }
};

[[noreturn]] inline void silentAbort() { throw SilentAbort{}; }

// Runs one event's work; returns false when the work ended in a silent abort.
inline bool runEvent(const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (const SilentAbort&) {
        return false;
    }
}

} // namespace kasomir
