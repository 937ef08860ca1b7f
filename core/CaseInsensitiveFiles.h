#pragma once

#include <QString>
#include <QStringList>

namespace kasomir {

// The names of the files in folder that equal name regardless of letter case, in name order.
QStringList filesNamedAlike(const QString& folder, const QString& name);

// Path of the file called name in folder: the existing file whose name equals name
// regardless of letter case (the exact spelling first), else folder/name.
QString caseInsensitivePath(const QString& folder, const QString& name);

} // namespace kasomir
