#pragma once

#include <QString>
#include <QtGlobal>

namespace kasomir {

// The texts the cash registers (models 1 and 5) show when they refuse a step.

// The cause byte of a refusal that asks for paper; the step is sent again once it is in.
constexpr quint8 PaperCause = 0x40;

// "Namestite papir i pritisnite OK."
QString paperText();

// The text of a refused bill step with this cause (other than paper) on this model.
QString refusedStepText(int model, quint8 cause);

// The text of a refused drawer command on this model.
QString refusedDrawerText(int model);

} // namespace kasomir
