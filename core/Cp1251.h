#pragma once

#include <QByteArray>
#include <QString>

namespace kasomir {

// Windows-1251, the byte encoding of the fiscal devices' wire and of the DBF tables.
// A character the code page does not hold becomes '?'.
QByteArray toCp1251(QStringView text);
QString fromCp1251(QByteArrayView bytes);

// The text of a file another program may have written: bytes that are valid UTF-8 are read as
// UTF-8 (a leading byte-order mark skipped), any others as Windows-1251, the system's ANSI
// code page.
QString fromUtf8OrCp1251(QByteArrayView bytes);

} // namespace kasomir
