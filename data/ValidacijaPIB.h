#pragma once

#include <QString>

namespace kasomir {

// The tax number check (ISO 7064 MOD 11,10 over nine digits): 0 valid, -1 invalid.
qint32 ValidacijaPIB(const QString& text);

} // namespace kasomir
