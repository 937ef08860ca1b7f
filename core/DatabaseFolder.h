#pragma once

#include <QByteArray>
#include <QString>

namespace kasomir {

// The database folder as configured, trimmed of blanks and of trailing path separators.
QString databaseFolder(const QString& putanjaBaza);
// Makes the folder's own entry for a file in it durable (a file created, renamed or removed).
void syncFolder(const QString& folder);
// Writes bytes to the file at path in the folder, at its end or in place of what it held, and
// syncs them (and the folder's entry when the file is new); the reason when it cannot, empty
// when they are on the disk.
QString writeSynced(const QString& folder, const QString& path, const QByteArray& bytes, bool append);

} // namespace kasomir
