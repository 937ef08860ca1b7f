/*
 * Declares the scheduler that hands out ids for Qt timers and reads time from a clock started in
 * the constructor, so nowMs counts from the object's creation.
 */
#pragma once

#include "Scheduler.h"

#include <QElapsedTimer>
#include <QObject>

#include <map>

class QTimer;

namespace kasomir {

// Real time on the GUI thread's event loop.
class RealScheduler : public QObject, public Scheduler {
    Q_OBJECT
public:
    RealScheduler();
    ~RealScheduler() override;

    std::int64_t nowMs() const override { return clock_.elapsed(); }
    QDateTime currentDateTime() const override { return QDateTime::currentDateTime(); }
    TimerId singleShot(int ms, std::function<void()> fn) override;
    TimerId periodic(int ms, std::function<void()> fn) override;
    void cancel(TimerId id) override;
    void pause(int ms) override;

private:
    TimerId add(int ms, bool repeating, std::function<void()> fn);

    QElapsedTimer clock_;
    // Starts at 1 because Timer takes an id of 0 to mean disabled.
    TimerId nextId_ = 1;
    std::map<TimerId, QTimer*> timers_;
};

} // namespace kasomir
