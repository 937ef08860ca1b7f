#pragma once

#include <QDateTime>

namespace kasomir {

// Sets the computer's clock to the local date and time. It needs the right to set the
// clock; without it the call fails, and that failure is ignored.
void setComputerClock(const QDateTime& localTime);

} // namespace kasomir
