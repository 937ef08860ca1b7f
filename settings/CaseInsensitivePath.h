#pragma once

#include <QString>

namespace kasomir {

// Path of the file called name in folder: the existing file whose name equals name
// regardless of letter case (the exact spelling first), else folder/name.
QString caseInsensitivePath(const QString& folder, const QString& name);

} // namespace kasomir
