#pragma once

#include <QString>

namespace kasomir {

// The database folder as configured, trimmed of blanks and of trailing path separators.
QString databaseFolder(const QString& putanjaBaza);

} // namespace kasomir
