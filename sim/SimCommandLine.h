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
    // Model 4: the next busyAnswers status requests find it busy in busyState; it starts with
    // a free-text document that must be ended.
    int busyState = 0;
    int busyAnswers = 0;
    bool freeTextOpen = false;
    // The card terminal and the scanner on pseudo-terminals of their own, the terminal's
    // result code, and the named pipe that takes their commands.
    QString terminalPath;
    QString scannerPath;
    QByteArray cardResult = "000";
    QString controlPath;
    // The file that keeps the device's memory over a restart.
    QString memoryPath;
};

// Reads the arguments (program name first). On a bad argument returns nothing and sets error;
// the usage text is in usage.
std::optional<SimConfig> parseSimCommandLine(const QStringList& arguments, QString* error, QString* usage = nullptr);

} // namespace kasomir
