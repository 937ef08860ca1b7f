#pragma once

#include <QString>

namespace kasomir {

// The most bytes of a text file that the program reads whole (settings, owner file, article
// mirror, article files): far more than a shop's files hold, far less than would exhaust
// memory, so a damaged or sparse file is refused before anything is reserved for it.
inline constexpr qint64 kMostTextFileBytes = 64 * 1024 * 1024;

// Why a file of `size` bytes is not read, for the user; empty when it may be.
inline QString fileSizeRefusal(qint64 size)
{
    if (size <= kMostTextFileBytes)
        return {};
    return QStringLiteral("datoteka ima %1 bajtova, a moze najvise %2").arg(size).arg(kMostTextFileBytes);
}

} // namespace kasomir
