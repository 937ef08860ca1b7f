#pragma once

#include "Scheduler.h"

#include <map>
#include <utility>

namespace kasomir {

// Virtual time for tests: nothing happens until the test advances the clock, then every
// timer that falls due runs in time order (ties in the order they were set).
class VirtualScheduler : public Scheduler {
public:
    explicit VirtualScheduler(QDateTime start = QDateTime(QDate(2025, 1, 1), QTime(8, 0)));

    std::int64_t nowMs() const override { return now_; }
    QDateTime currentDateTime() const override { return start_.addMSecs(now_); }
    TimerId singleShot(int ms, std::function<void()> fn) override;
    TimerId periodic(int ms, std::function<void()> fn) override;
    void cancel(TimerId id) override;
    // A pause moves the clock on without running timers; they run at the next advance.
    void pause(int ms) override;

    // Moves the clock forward by ms, running every timer due on the way.
    void advance(std::int64_t ms);
    // Runs the timers already due without moving the clock.
    void runDue() { advance(0); }
    // Sets the wall-clock date and time seen from now on.
    void setCurrentDateTime(const QDateTime& when) { start_ = when.addMSecs(-now_); }

    std::size_t pendingTimers() const { return timers_.size(); }
    std::int64_t totalPausedMs() const { return paused_; }

private:
    struct Entry {
        int periodMs; // 0 for a single shot
        std::function<void()> fn;
    };
    TimerId add(int ms, int period, std::function<void()> fn);

    QDateTime start_;
    std::int64_t now_ = 0;
    std::int64_t paused_ = 0;
    TimerId nextId_ = 1;
    std::map<std::pair<std::int64_t, TimerId>, TimerId> queue_; // (due, order) -> id
    std::map<TimerId, Entry> timers_;
    std::map<TimerId, std::pair<std::int64_t, TimerId>> keyOf_;
};

} // namespace kasomir
