#pragma once

#include "sim/TerminalSim.h"
#include "tests/support/SimTransport.h"

namespace kasomir {

// The card terminal's port with the simulated terminal at its end.
using TerminalTransport = SimWire<TerminalSim>;

} // namespace kasomir
