#pragma once

#include <QMap>
#include <QString>

namespace kasomir {

// Where the serial link finds its port: COM1 .. COM8 are /dev/ttyS0 .. /dev/ttyS7 unless a
// COM number is given another path (a USB adapter, a simulator's pseudo-terminal).
struct LinkSettings {
    QMap<int, QString> comPaths;

    // The device path of a COM number; empty for a number with no port.
    QString devicePath(int com) const;
};

} // namespace kasomir
