#pragma once

#include <QString>

namespace kasomir {

// The program's log: every warning and error message of the program (Qt's qWarning, qCritical
// and qFatal, and what the engine reports through them, such as why a file was refused) goes to
// standard error and is appended, with the date and time, to the file "kasomir.log" in `folder`,
// the folder of the settings. A log file that cannot be written leaves standard error only.
void installProgramLog(const QString& folder);

inline constexpr auto kProgramLogFileName = "kasomir.log";

} // namespace kasomir
