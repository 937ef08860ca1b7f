/*
 * Finds a file whose name may differ in letter case from the name the caller knows. The folder is
 * listed just when the exact path does not exist.
 */
#include "core/CaseInsensitiveFiles.h"

#include <QDir>
#include <QFileInfo>

namespace kasomir {

QStringList filesNamedAlike(const QString& folder, const QString& name)
{
    QStringList alike;
    for (const QString& entry : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            alike << entry;
    return alike;
}

QString caseInsensitivePath(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    const QString exact = dir.filePath(name);
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList alike = filesNamedAlike(folder, name);
    // Without a match the exact path comes back although nothing exists there, so a caller can
    // create the file under it.
    return alike.isEmpty() ? exact : dir.filePath(alike.first());
}

} // namespace kasomir
