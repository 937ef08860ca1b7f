/*
 * Resolves a file name against the real directory entries, for file systems that distinguish
 * letter case.
 */
#include "settings/CaseInsensitivePath.h"

#include <QDir>
#include <QFileInfo>

namespace kasomir {

QString caseInsensitivePath(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    const QString exact = dir.filePath(name);
    if (QFileInfo::exists(exact))
        return exact;
    // Only files are listed, so a directory can be returned only by the exact test above.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return exact;
}

} // namespace kasomir
