#pragma once

#include <QString>

namespace kasomir {

class Simulator;

// The file in which a simulated device keeps what a real device keeps over a power cycle: its
// fiscalisation, receipt counter and daily-report state, the drawer count, the open receipt,
// the article table, operators and tax rates, and the fiscal printer's document state. JSON,
// byte texts in hex; written whole to a new file that then takes the old one's place, so a
// device stopped in the middle of a save finds the memory of before it.
class DeviceMemoryFile {
public:
    explicit DeviceMemoryFile(QString path);

    const QString& path() const { return path_; }

    // Replaces the device's memory by the file's. A missing file leaves the device as it is
    // (a new device); returns the reason when the file cannot be read, empty otherwise.
    QString load(Simulator& device) const;
    // Returns the reason when the file cannot be written, empty on success.
    QString save(const Simulator& device) const;

private:
    QString path_;
};

} // namespace kasomir
