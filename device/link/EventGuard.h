#pragma once

#include <deque>
#include <functional>

namespace kasomir {

// Keeps the device link's events from interleaving on the one GUI thread. While one runs
// (also while it shows a modal window, whose event loop may deliver more), events that
// arrive are held back and run, in order, after it returns.
class EventGuard {
public:
    // Runs the event now through runEvent, or queues it while another one runs.
    void run(std::function<void()> event);
    // Runs work at once and holds events back meanwhile; nested calls run inline. An
    // exception leaves after the held-back events have run.
    void hold(const std::function<void()>& work);
    bool busy() const { return busy_; }

private:
    void drainAndRelease();

    bool busy_ = false;
    std::deque<std::function<void()>> queued_;
};

} // namespace kasomir
