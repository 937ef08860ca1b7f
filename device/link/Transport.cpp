/*
 * Puts a system error number into the Serbian texts shown when opening or writing a link fails.
 */
#include "device/link/Transport.h"

namespace kasomir {

QString openErrorText(int errorNumber)
{
    return QStringLiteral("Problem u otvaranju porta (win error code: %1)").arg(errorNumber);
}

QString writeErrorText(int errorNumber)
{
    return QStringLiteral("Problem u komunikaciji sa kasom (win error code: %1)").arg(errorNumber);
}

} // namespace kasomir
