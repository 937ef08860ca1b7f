/*
 * Maps a model code to a newly built simulator owned by the caller, handing the scheduler and
 * options on to whichever class is chosen.
 */
#include "sim/SimulatorFactory.h"

#include "sim/CashRegisterSim.h"
#include "sim/MirastSim.h"
#include "sim/PrinterSim.h"

#include <stdexcept>

namespace kasomir {

std::unique_ptr<Simulator> makeSimulator(int model, Scheduler& scheduler, const SimOptions& options, bool textFirmware)
{
    switch (model) {
    case 1: return std::make_unique<LumarSim>(scheduler, options);
    // Codes 2 and 3 share one class; the other cases ignore textFirmware.
    case 2:
    case 3: return std::make_unique<MirastSim>(scheduler, options, textFirmware);
    case 4: return std::make_unique<PrinterSim>(scheduler, options);
    case 5: return std::make_unique<ZenroSim>(scheduler, options);
    default: throw std::invalid_argument("no simulator for this model code");
    }
}

} // namespace kasomir
