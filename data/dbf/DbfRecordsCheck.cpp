#include "data/dbf/DbfRecordsCheck.h"

#include <fcntl.h>
#include <unistd.h>

namespace kasomir::dbf {

void checkRecordsHeld(int fd, const Header& header, const QString& file)
{
    const qint64 first = header.layout.headerLength;
    const qint64 length = header.layout.recordLength;
    const qint64 end = first + header.recordCount * length;
    qint64 at = first;
    while (at < end) {
        const off_t hole = ::lseek(fd, off_t(at), SEEK_HOLE);
        if (hole < 0 || hole >= end)
            return; // no hole before the end (or the file system does not tell)
        off_t data = ::lseek(fd, hole, SEEK_DATA);
        if (data < 0)
            data = off_t(end);
        // The first record that begins at or after the hole's start.
        const qint64 record = (qint64(hole) - first + length - 1) / length;
        const qint64 begins = first + record * length;
        if (begins < qMin<qint64>(data, end))
            throw DbfError(file + QStringLiteral(": the header counts %1 records, but the file holds no data "
                                                 "where record %2 begins")
                                      .arg(header.recordCount)
                                      .arg(record + 1));
        at = data;
    }
}

} // namespace kasomir::dbf
