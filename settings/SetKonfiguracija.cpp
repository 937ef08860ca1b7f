/*
 * Resolves COM numbers to serial device paths, where an override in the record takes precedence
 * over the built-in scheme, and compares typed service codes.
 */
#include "settings/SetKonfiguracija.h"

namespace kasomir {

QString SetKonfiguracija::podrazumevanaPutanjaPorta(int comNumber)
{
    if (comNumber < 1 || comNumber > kComCount)
        return {};
    // Numbering shifts by one: COM3 gives /dev/ttyS2.
    return QStringLiteral("/dev/ttyS%1").arg(comNumber - 1);
}

QString SetKonfiguracija::putanjaPorta(int comNumber) const
{
    const auto it = ComPutanje.constFind(comNumber);
    if (it != ComPutanje.cend() && comNumber >= 1 && comNumber <= kComCount)
        return *it;
    return podrazumevanaPutanjaPorta(comNumber);
}

bool SetKonfiguracija::jeServisnaSifra(const QString& typed) const
{
    return !ServisnaSifra.isEmpty() && typed == ServisnaSifra;
}

} // namespace kasomir
