#pragma once

namespace kasomir::test {

// How long a test waits for an event that comes in real time (a process that starts or ends,
// a window, a device's answer): long enough for a sanitized build on a loaded machine. A test
// waits for the event itself, never for a time; this is only the point at which it gives up
// and says what it awaited.
constexpr int kEventDeadlineMs = 120000;

} // namespace kasomir::test
