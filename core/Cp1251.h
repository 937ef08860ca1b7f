#pragma once

#include <QByteArray>
#include <QString>

namespace kasomir {

// Windows-1251, the byte encoding of the fiscal devices' wire and of the DBF tables.
// A character the code page does not hold becomes '?'.
QByteArray toCp1251(QStringView text);
QString fromCp1251(QByteArrayView bytes);

} // namespace kasomir
