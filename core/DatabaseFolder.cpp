/*
 * Cleans the configured folder path and writes files through to the disk. In writeSynced the
 * content is synced before the folder's entry, using the POSIX calls on Qt's file handle.
 */
#include "core/DatabaseFolder.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace kasomir {

QString databaseFolder(const QString& putanjaBaza)
{
    QString f = putanjaBaza.trimmed();
    while (f.size() > 1 && (f.endsWith(u'/') || f.endsWith(u'\\')))
        f.chop(1);
    // The loop keeps a last character, so a path made of separators alone ends here and counts as
    // no folder.
    if (f == u"/" || f == u"\\")
        f.clear();
    return f;
}

void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd);
    ::close(fd);
}

QString writeSynced(const QString& folder, const QString& path, const QByteArray& bytes, bool append)
{
    // Asked before open(), which creates the file.
    const bool created = !QFile::exists(path);
    QFile file(path);
    // Unbuffered, so the bytes have reached the system before fdatasync; it could not sync what Qt
    // still held.
    const bool kept = file.open(QIODevice::WriteOnly | (append ? QIODevice::Append : QIODevice::Truncate) | QIODevice::Unbuffered)
        && file.write(bytes) == bytes.size() && ::fdatasync(file.handle()) == 0;
    if (!kept)
        return file.errorString();
    if (created)
        syncFolder(folder);
    return {};
}

} // namespace kasomir
