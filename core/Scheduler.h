#pragma once

#include <QDateTime>

#include <cstdint>
#include <functional>

namespace kasomir {

using TimerId = std::uint64_t;

// Every timer and pause of the program goes through one scheduler, so that the same
// code runs on real time in the program and on a virtual clock in tests.
class Scheduler {
public:
    virtual ~Scheduler() = default;

    // Milliseconds on a monotonic clock.
    virtual std::int64_t nowMs() const = 0;
    // The computer's date and time.
    virtual QDateTime currentDateTime() const = 0;

    // Runs fn once, ms milliseconds from now, on the GUI thread.
    virtual TimerId singleShot(int ms, std::function<void()> fn) = 0;
    // Runs fn every ms milliseconds until cancelled.
    virtual TimerId periodic(int ms, std::function<void()> fn) = 0;
    // Cancels a pending timer; an unknown or finished id is ignored.
    virtual void cancel(TimerId id) = 0;

    // A blocking pause: the thread waits and no timer fires meanwhile.
    virtual void pause(int ms) = 0;
};

// A GUI-thread timer in the manner of a form's timer component: an interval, an enabled
// flag and a handler. Enabling an enabled timer does not restart its period.
class Timer {
public:
    Timer(Scheduler& scheduler, int intervalMs, bool repeating = true);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void setHandler(std::function<void()> handler) { handler_ = std::move(handler); }
    void setInterval(int ms);
    int interval() const { return intervalMs_; }

    void setEnabled(bool on);
    bool enabled() const { return id_ != 0; }
    // Disables and enables again, so the period starts anew.
    void restart();

private:
    void fire();

    Scheduler& scheduler_;
    int intervalMs_;
    bool repeating_;
    TimerId id_ = 0;
    std::function<void()> handler_;
};

} // namespace kasomir
