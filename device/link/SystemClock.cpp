/*
 * Writes a valid date and time to the system clock in whole seconds; an invalid one changes
 * nothing.
 */
#include "device/link/SystemClock.h"

#include <ctime>

namespace kasomir {

void setComputerClock(const QDateTime& localTime)
{
    if (!localTime.isValid())
        return;
    timespec when{};
    when.tv_sec = time_t(localTime.toSecsSinceEpoch());
    when.tv_nsec = 0;
    (void)::clock_settime(CLOCK_REALTIME, &when);
}

} // namespace kasomir
