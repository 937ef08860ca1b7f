#pragma once

#include "data/dbf/DbfTable.h"

#include <QByteArray>
#include <QByteArrayView>

namespace kasomir::dbf {

// Where each field lies in a record, and the header that describes it.
struct Layout {
    QVector<DbfField> fields;
    QVector<int> offsets;  // byte position of each field in the record (0 is the deletion flag)
    QVector<int> nullBits; // bit of each field in the null flags, -1 for a field that cannot be null
    int nullFlagsOffset = -1;
    int nullFlagsLength = 0;
    int headerLength = 0;
    int recordLength = 0;
};

struct Header {
    Layout layout;
    qint64 recordCount = 0;
    QDate lastUpdate;
};

inline constexpr int kPrefixLength = 32;
inline constexpr int kDescriptorLength = 32;
inline constexpr int kBacklinkLength = 263;
inline constexpr char kTerminator = 0x0D;
inline constexpr char kEndOfFile = 0x1A;
inline constexpr int kMaxHeaderLength = 0xFFFF;

// Checks a field list for a new table and lays it out; throws DbfError naming `file`.
Layout layOut(const QVector<DbfField>& fields, const QString& file);

// The complete header of a table with `recordCount` records.
QByteArray headerBytes(const Layout& layout, quint32 recordCount, QDate lastUpdate);

// Header bytes 1..7: the last-update date and the record count, the part every write changes.
QByteArray dateAndCount(quint32 recordCount, QDate lastUpdate);
inline constexpr int kDateAndCountOffset = 1;

// Reads and validates a header from the first bytes of a file of `fileSize` bytes.
// Anything inconsistent throws DbfError naming `file`.
Header parseHeader(QByteArrayView head, qint64 fileSize, const QString& file);

} // namespace kasomir::dbf
