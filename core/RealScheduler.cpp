/*
 * Runs callbacks from Qt timers kept in a map under rising ids. An entry leaves the map when its
 * single shot fires or cancel is called, so a later cancel of that id does nothing.
 */
#include "RealScheduler.h"

#include <QThread>
#include <QTimer>

namespace kasomir {

RealScheduler::RealScheduler() { clock_.start(); }

RealScheduler::~RealScheduler()
{
    for (auto& [id, timer] : timers_)
        delete timer;
}

TimerId RealScheduler::add(int ms, bool repeating, std::function<void()> fn)
{
    const TimerId id = nextId_++;
    auto* timer = new QTimer(this);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setSingleShot(!repeating);
    timer->setInterval(ms);
    connect(timer, &QTimer::timeout, this, [this, id, repeating, fn = std::move(fn)] {
        // Dropped before fn runs, so a finished id is gone even if fn throws.
        if (!repeating)
            cancel(id);
        fn();
    });
    timers_[id] = timer;
    timer->start();
    return id;
}

TimerId RealScheduler::singleShot(int ms, std::function<void()> fn) { return add(ms, false, std::move(fn)); }

TimerId RealScheduler::periodic(int ms, std::function<void()> fn) { return add(ms, true, std::move(fn)); }

void RealScheduler::cancel(TimerId id)
{
    auto it = timers_.find(id);
    if (it == timers_.end())
        return;
    it->second->stop();
    // Deletion is deferred because cancel may run inside this timer's own timeout lambda.
    it->second->deleteLater();
    timers_.erase(it);
}

// Unclamped, a negative ms would turn into a huge unsigned wait.
void RealScheduler::pause(int ms) { QThread::msleep(static_cast<unsigned long>(std::max(ms, 0))); }

} // namespace kasomir
