#pragma once

#include <deque>
#include <exception>
#include <functional>

namespace kasomir {

// Keeps the device link's events from interleaving on the one GUI thread. While one runs
// (also while it shows a modal window, whose event loop may deliver more), events that
// arrive are held back and run, in order, after it returns.
class EventGuard {
public:
    // An error that ends an event (a database that refuses, a failed write) goes to the
    // handler, so that it never leaves the event loop; the next events run as usual.
    using ErrorHandler = std::function<void(const std::exception&)>;
    void setErrorHandler(ErrorHandler handler) { onError_ = std::move(handler); }

    // Runs the event now through runEvent, or queues it while another one runs.
    void run(std::function<void()> event);
    // Runs work at once and holds events back meanwhile; nested calls run inline. An
    // exception leaves after the held-back events have run.
    void hold(const std::function<void()>& work);
    bool busy() const { return busy_; }

private:
    void drainAndRelease();
    void runOne(const std::function<void()>& event);

    ErrorHandler onError_;
    bool busy_ = false;
    std::deque<std::function<void()>> queued_;
};

} // namespace kasomir
