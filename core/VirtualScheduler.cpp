/*
 * Keeps virtual timers in a queue sorted by due time and then by order number. keyOf_ finds a
 * timer's place in the queue from its id, and timers_ holds its callback, so the three maps must
 * change together. With a period of 100, advance(250) from 0 fires at 100 and 200 and leaves the
 * next run at 300.
 */
#include "VirtualScheduler.h"

namespace kasomir {

VirtualScheduler::VirtualScheduler(QDateTime start) : start_(std::move(start)) {}

TimerId VirtualScheduler::add(int ms, int period, std::function<void()> fn)
{
    const TimerId id = nextId_++;
    const auto key = std::make_pair(now_ + std::max(ms, 0), id);
    queue_[key] = id;
    keyOf_[id] = key;
    timers_[id] = Entry{period, std::move(fn)};
    return id;
}

TimerId VirtualScheduler::singleShot(int ms, std::function<void()> fn) { return add(ms, 0, std::move(fn)); }

// A period of 0 would mark a single shot, so periodic timers get at least 1.
TimerId VirtualScheduler::periodic(int ms, std::function<void()> fn) { return add(ms, std::max(ms, 1), std::move(fn)); }

void VirtualScheduler::cancel(TimerId id)
{
    auto k = keyOf_.find(id);
    if (k == keyOf_.end())
        return;
    queue_.erase(k->second);
    keyOf_.erase(k);
    timers_.erase(id);
}

void VirtualScheduler::pause(int ms)
{
    now_ += std::max(ms, 0);
    paused_ += std::max(ms, 0);
}

void VirtualScheduler::advance(std::int64_t ms)
{
    const std::int64_t until = now_ + std::max<std::int64_t>(ms, 0);
    while (!queue_.empty()) {
        auto first = queue_.begin();
        const std::int64_t due = first->first.first;
        if (due > until)
            break;
        const TimerId id = first->second;
        queue_.erase(first);
        keyOf_.erase(id);
        // A pause may have carried the clock past the due time; it must not run backwards.
        now_ = std::max(now_, due);
        auto entry = timers_.find(id);
        // Copied because the entry may be erased before or during the call.
        std::function<void()> fn = entry->second.fn;
        if (entry->second.periodMs > 0) {
            // Re-arm before running, so the handler may cancel it.
            const auto key = std::make_pair(now_ + entry->second.periodMs, nextId_++);
            queue_[key] = id;
            keyOf_[id] = key;
        } else {
            timers_.erase(entry);
        }
        fn();
    }
    now_ = std::max(now_, until);
}

} // namespace kasomir
