#include "device/link/EventGuard.h"

#include "core/SilentAbort.h"

namespace kasomir {

void EventGuard::run(std::function<void()> event)
{
    if (busy_) {
        queued_.push_back(std::move(event));
        return;
    }
    hold([&] { runOne(event); });
}

void EventGuard::runOne(const std::function<void()>& event)
{
    try {
        runEvent(event);
    } catch (const std::exception& e) {
        if (!onError_)
            throw;
        onError_(e);
    }
}

void EventGuard::hold(const std::function<void()>& work)
{
    if (busy_) {
        work();
        return;
    }
    busy_ = true;
    try {
        work();
    } catch (...) {
        drainAndRelease();
        throw;
    }
    drainAndRelease();
}

void EventGuard::drainAndRelease()
{
    struct Release {
        bool& busy;
        ~Release() { busy = false; }
    } release{busy_};
    while (!queued_.empty()) {
        std::function<void()> next = std::move(queued_.front());
        queued_.pop_front();
        runOne(next);
    }
}

} // namespace kasomir
