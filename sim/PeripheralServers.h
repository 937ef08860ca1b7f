#pragma once

#include "sim/PtyServer.h"
#include "sim/ScannerSim.h"
#include "sim/TerminalSim.h"

#include <QString>

#include <memory>

namespace kasomir {

// The card terminal and the barcode scanner as kasomir-sim serves them, each on a
// pseudo-terminal of its own, and the commands a user gives them:
//   card        a card is presented; the terminal answers with its result code
//   card CODE   the same, this payment answered with CODE ("000" approves, e.g. "051" refuses)
//   scan CODE   the scanner reads CODE and sends it ended by CR
class PeripheralServers {
public:
    PeripheralServers(Scheduler& scheduler, const TerminalOptions& terminal);

    // Serve the device on a pseudo-terminal linked at path; false with a message.
    bool serveTerminal(const QString& path, QString* error);
    bool serveScanner(const QString& path, QString* error);
    QString terminalName() const { return terminalPty_ ? terminalPty_->slaveName() : QString(); }
    QString scannerName() const { return scannerPty_ ? scannerPty_->slaveName() : QString(); }

    // Runs one command line; the message for a line it cannot run, else empty.
    QString command(const QString& line);

private:
    TerminalSim terminal_;
    ScannerSim scanner_;
    QByteArray resultCode_;
    std::unique_ptr<PtyServer> terminalPty_;
    std::unique_ptr<PtyServer> scannerPty_;
};

} // namespace kasomir
