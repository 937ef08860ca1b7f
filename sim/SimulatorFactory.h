#pragma once

#include "sim/Simulator.h"

#include <memory>

namespace kasomir {

// The simulator of a device model code: 1 Lumar, 2 and 3 the Mirast device (one device for both
// codes; textFirmware picks its older firmware), 4 the fiscal printer, 5 Zenro. Throws
// std::invalid_argument for another code.
std::unique_ptr<Simulator> makeSimulator(int model, Scheduler& scheduler, const SimOptions& options,
                                         bool textFirmware = false);

} // namespace kasomir
