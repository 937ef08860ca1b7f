#pragma once

#include <QString>

namespace kasomir {

// The program's title: the caption of the start window, the main menu, the device link
// window and the instructions window.
inline QString programTitle() { return QStringLiteral("Kasomir v5.7.1"); }

} // namespace kasomir
