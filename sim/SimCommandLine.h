#pragma once

#include "sim/Faults.h"
#include "sim/Simulator.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kasomir {

// What the kasomir-sim command line asks for.
struct SimConfig {
    int model = 0;
    QString ptyPath;
    int tcpPort = -1;
    QString tracePath;
    SimOptions options;
    bool textFirmware = false;
    bool paperOut = false;
    FaultScript faults;
};

// Reads the arguments (program name first). On a bad argument returns nothing and sets error;
// the usage text is in usage.
std::optional<SimConfig> parseSimCommandLine(const QStringList& arguments, QString* error, QString* usage = nullptr);

} // namespace kasomir
