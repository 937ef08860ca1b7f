/*
 * Ties a handler to one pending scheduler entry at a time: id_ holds that entry's id, or 0 when
 * disabled.
 */
#include "Scheduler.h"

namespace kasomir {

Timer::Timer(Scheduler& scheduler, int intervalMs, bool repeating)
    : scheduler_(scheduler), intervalMs_(intervalMs), repeating_(repeating) {}

// The pending callback holds this, so it must be cancelled before the object goes.
Timer::~Timer() { setEnabled(false); }

void Timer::setInterval(int ms)
{
    intervalMs_ = ms;
    if (enabled())
        restart();
}

void Timer::setEnabled(bool on)
{
    if (on == enabled())
        return;
    if (on) {
        auto tick = [this] { fire(); };
        id_ = repeating_ ? scheduler_.periodic(intervalMs_, tick) : scheduler_.singleShot(intervalMs_, tick);
    } else {
        scheduler_.cancel(id_);
        id_ = 0;
    }
}

void Timer::restart()
{
    setEnabled(false);
    setEnabled(true);
}

void Timer::fire()
{
    // Cleared first, so the handler can enable the timer again.
    if (!repeating_)
        id_ = 0;
    if (handler_)
        handler_();
}

} // namespace kasomir
