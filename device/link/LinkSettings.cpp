#include "device/link/LinkSettings.h"

namespace kasomir {

QString LinkSettings::devicePath(int com) const
{
    const auto own = comPaths.constFind(com);
    if (own != comPaths.constEnd())
        return *own;
    if (com < 1 || com > 8)
        return {};
    return QStringLiteral("/dev/ttyS%1").arg(com - 1);
}

} // namespace kasomir
