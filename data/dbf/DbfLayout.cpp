/*
 * Converts between a list of fields and the header bytes of a table file. For a new table,
 * layOut() fills in widths, checks the fields and places them in the record, and headerBytes()
 * writes the result out. For an existing file, parseHeader() reads the descriptors, puts them
 * through the same checks and the same placement, and accepts the header only when the stored
 * positions and lengths agree with the computed ones. Both directions share arrange(), so a change
 * there alters what is written and also which files can be opened.
 */
#include "data/dbf/DbfLayout.h"

#include <QSet>
#include <QtEndian>

namespace kasomir::dbf {

namespace {

constexpr unsigned char kFileType = 0x30;
// Accepted by parseHeader() as well, but headerBytes() writes only kFileType.
constexpr unsigned char kFileTypeAutoIncrement = 0x31;
constexpr unsigned char kCodePage1251 = 0xC9;
constexpr unsigned char kFlagSystem = 0x01;
constexpr unsigned char kFlagNullable = 0x02;
constexpr unsigned char kFlagBinary = 0x04;
constexpr char kNullFlagsType = '0';
const QString kNullFlagsName = QStringLiteral("_NullFlags");

[[noreturn]] void fail(const QString& file, const QString& problem)
{
    throw DbfError(file + QStringLiteral(": ") + problem);
}

// Zero means the type has no width of its own: text and number fields must state theirs, and an
// unknown type is refused later by fieldProblem().
int fixedWidth(char type)
{
    switch (type) {
    case 'I': return 4;
    case 'L': return 1;
    case 'D':
    case 'T':
    case 'B':
    case 'Y': return 8;
    default: return 0;
    }
}

// Ten characters leave room for a closing zero in the 11 bytes a descriptor gives the name. Only
// ASCII letters, digits and the underscore pass, so each character becomes exactly one Latin-1
// byte.
bool validName(const QString& name)
{
    if (name.isEmpty() || name.size() > 10)
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        if (!letter && !(i > 0 && c >= u'0' && c <= u'9'))
            return false;
    }
    return true;
}

// What is wrong with a field, or an empty text.
QString fieldProblem(const DbfField& f)
{
    if (!validName(f.name))
        return QStringLiteral("bad field name \"%1\"").arg(f.name);
    const QString where = QStringLiteral("field %1: ").arg(f.name);
    switch (f.type) {
    case 'C':
        if (f.length < 1 || f.length > 254)
            return where + QStringLiteral("text width %1 is not 1..254").arg(f.length);
        if (f.decimals != 0)
            return where + QStringLiteral("a text field has no decimals");
        return {};
    case 'N':
        if (f.length < 1 || f.length > 20)
            return where + QStringLiteral("number width %1 is not 1..20").arg(f.length);
        // Decimals need room for the point and at least one digit before it: a width of 8 allows
        // up to 6 decimals, and a width of 2 or less allows none.
        if (f.decimals < 0 || (f.decimals > 0 && f.decimals > f.length - 2))
            return where + QStringLiteral("%1 decimals do not fit a width of %2").arg(f.decimals).arg(f.length);
        return {};
    case 'I':
    case 'L':
    case 'D':
    case 'T':
    case 'B':
    case 'Y':
        if (f.length != fixedWidth(f.type))
            return where + QStringLiteral("type %1 has width %2, not %3")
                               .arg(QChar::fromLatin1(f.type)).arg(fixedWidth(f.type)).arg(f.length);
        if (f.decimals < 0 || f.decimals > ((f.type == 'B' || f.type == 'Y') ? 18 : 0))
            return where + QStringLiteral("%1 decimals are not allowed for type %2")
                               .arg(f.decimals).arg(QChar::fromLatin1(f.type));
        return {};
    default:
        return where + QStringLiteral("type '%1' is not supported").arg(QChar::fromLatin1(f.type));
    }
}

// Lays out checked fields: offsets, null bits and the hidden null-flags field.
Layout arrange(const QVector<DbfField>& fields)
{
    Layout layout;
    layout.fields = fields;
    // Byte 0 of a record is its deletion flag, so the first field starts at 1.
    int offset = 1;
    int nullable = 0;
    for (const DbfField& f : fields) {
        layout.offsets.append(offset);
        // Bits are numbered over the nullable fields alone, in field order: for nullable, plain,
        // nullable the list is 0, -1, 1.
        layout.nullBits.append(f.nullable ? nullable++ : -1);
        offset += f.length;
    }
    if (nullable > 0) {
        layout.nullFlagsOffset = offset;
        // One bit per nullable field, rounded up to whole bytes: 8 fields take 1 byte and 9 take
        // 2.
        layout.nullFlagsLength = (nullable + 7) / 8;
        offset += layout.nullFlagsLength;
    }
    layout.recordLength = offset;
    const int descriptors = int(fields.size()) + (nullable > 0 ? 1 : 0);
    // The single byte is the terminator after the last descriptor; the backlink area follows it.
    layout.headerLength = kPrefixLength + descriptors * kDescriptorLength + 1 + kBacklinkLength;
    return layout;
}

// What is wrong with a field list, or an empty text.
QString fieldsProblem(const QVector<DbfField>& fields)
{
    if (fields.isEmpty())
        return QStringLiteral("a table needs at least one field");
    QSet<QString> names;
    for (const DbfField& f : fields) {
        const QString problem = fieldProblem(f);
        if (!problem.isEmpty())
            return problem;
        // Names are compared in upper case, so "Name" and "NAME" count as the same field. The
        // hidden field's own name is reserved whether or not the table has nullable fields.
        const QString key = f.name.toUpper();
        if (names.contains(key) || key == kNullFlagsName.toUpper())
            return QStringLiteral("field name %1 is used twice or reserved").arg(f.name);
        names.insert(key);
    }
    return {};
}

// Writes only the bytes it has values for, so p must point at zeroed memory: the zero after the
// name ends it for the reader. The name must fit in 10 bytes.
void putDescriptor(char* p, const QString& name, char type, int offset, int length, int decimals,
                   unsigned char flags)
{
    const QByteArray latin = name.toLatin1();
    memcpy(p, latin.constData(), size_t(latin.size()));
    p[11] = type;
    qToLittleEndian<quint32>(quint32(offset), p + 12);
    p[16] = char(length);
    p[17] = char(decimals);
    p[18] = char(flags);
}

quint16 u16(const char* p) { return qFromLittleEndian<quint16>(p); }

} // namespace

Layout layOut(const QVector<DbfField>& fields, const QString& file)
{
    // Widths are filled in on a copy. A width of 0 left on a text or number field is refused by
    // the check that follows.
    QVector<DbfField> sized = fields;
    for (DbfField& f : sized)
        if (f.length == 0)
            f.length = fixedWidth(f.type);
    const QString problem = fieldsProblem(sized);
    if (!problem.isEmpty())
        fail(file, problem);
    // The header stores the record length in 16 bits, hence the limit of 0xFFFF below.
    Layout layout = arrange(sized);
    if (layout.recordLength > 0xFFFF)
        fail(file, QStringLiteral("a record of %1 bytes is too long").arg(layout.recordLength));
    return layout;
}

// The year is stored as its last two digits and the count in little-endian order. For 2024-03-09
// and 300 records the bytes are 24, 3, 9, 0x2C, 0x01, 0, 0.
QByteArray dateAndCount(quint32 recordCount, QDate lastUpdate)
{
    QByteArray bytes(7, '\0');
    bytes[0] = char(lastUpdate.year() % 100);
    bytes[1] = char(lastUpdate.month());
    bytes[2] = char(lastUpdate.day());
    qToLittleEndian<quint32>(recordCount, bytes.data() + 3);
    return bytes;
}

// The buffer starts zeroed, so the backlink area and every byte not set here stay zero.
QByteArray headerBytes(const Layout& layout, quint32 recordCount, QDate lastUpdate)
{
    QByteArray bytes(layout.headerLength, '\0');
    char* p = bytes.data();
    p[0] = char(kFileType);
    // Seven bytes replace seven, so nothing after them shifts.
    bytes.replace(kDateAndCountOffset, 7, dateAndCount(recordCount, lastUpdate));
    qToLittleEndian<quint16>(quint16(layout.headerLength), p + 8);
    qToLittleEndian<quint16>(quint16(layout.recordLength), p + 10);
    p[29] = char(kCodePage1251);
    char* d = p + kPrefixLength;
    for (qsizetype i = 0; i < layout.fields.size(); ++i, d += kDescriptorLength) {
        const DbfField& f = layout.fields[i];
        putDescriptor(d, f.name, f.type, layout.offsets[i], f.length, f.decimals,
                      f.nullable ? kFlagNullable : 0);
    }
    // d now stands just past the last visible field. This condition must match the one by which
    // arrange() counted the extra descriptor, or the terminator would miss its place.
    if (layout.nullFlagsLength > 0) {
        putDescriptor(d, kNullFlagsName.toUpper(), kNullFlagsType, layout.nullFlagsOffset,
                      layout.nullFlagsLength, 0, kFlagSystem | kFlagBinary);
        d += kDescriptorLength;
    }
    *d = kTerminator;
    return bytes;
}

// head must hold the header to its full stated length, otherwise the file is reported as
// truncated. fileSize is used for the record count check and in the messages.
Header parseHeader(QByteArrayView head, qint64 fileSize, const QString& file)
{
    if (head.size() < kPrefixLength)
        fail(file, QStringLiteral("the file is truncated: %1 bytes, too short for a table header").arg(fileSize));
    const char* p = head.data();
    const auto type = static_cast<unsigned char>(p[0]);
    if (type != kFileType && type != kFileTypeAutoIncrement)
        fail(file, QStringLiteral("not a Visual FoxPro table (file type 0x%1)").arg(type, 2, 16, QChar(u'0')));
    const auto codePage = static_cast<unsigned char>(p[29]);
    if (codePage != kCodePage1251)
        fail(file, QStringLiteral("code page mark 0x%1; only Windows-1251 (0xc9) is read")
                       .arg(codePage, 2, 16, QChar(u'0')));

    Header header;
    header.recordCount = qFromLittleEndian<quint32>(p + 4);
    const int headerLength = u16(p + 8);
    const int recordLength = u16(p + 10);
    const int yy = static_cast<unsigned char>(p[1]);
    // A year byte below 100 counts from 2000 and a larger one from 1900, so 24 and 124 both give
    // 2024. The date is not checked here, so lastUpdate can be an invalid QDate.
    header.lastUpdate = QDate((yy < 100 ? 2000 : 1900) + yy, p[2], p[3]);

    if (headerLength > head.size())
        fail(file, QStringLiteral("the file is truncated: the header of %1 bytes does not fit in %2 bytes")
                       .arg(headerLength).arg(fileSize));

    // Field descriptors up to the terminator; the hidden null-flags field comes last.
    QVector<DbfField> fields;
    QVector<int> offsets;
    int nullFlagsOffset = -1;
    int nullFlagsLength = 0;
    int pos = kPrefixLength;
    // The order of the checks keeps reads inside the header: first that a byte is left, then
    // whether it is the terminator, and only then that a whole descriptor fits. headerLength was
    // compared with head.size() above.
    while (true) {
        if (pos >= headerLength)
            fail(file, QStringLiteral("wrong header length %1: the field list has no end").arg(headerLength));
        if (p[pos] == kTerminator)
            break;
        if (pos + kDescriptorLength > headerLength)
            fail(file, QStringLiteral("wrong header length %1: a field descriptor is cut off").arg(headerLength));
        const char* fd = p + pos;
        // A result of 11 means no zero byte was found in the name's space, which is refused below.
        const int nameLength = int(qstrnlen(fd, 11));
        const QString name = QString::fromLatin1(fd, nameLength);
        if (nameLength > 10)
            fail(file, QStringLiteral("bad field descriptor %1: the name is not terminated").arg(fields.size() + 1));
        if (nullFlagsLength > 0)
            fail(file, QStringLiteral("bad field descriptor %1: a field follows the null flags").arg(name));
        const int offset = int(qFromLittleEndian<quint32>(fd + 12));
        const int length = static_cast<unsigned char>(fd[16]);
        const auto flags = static_cast<unsigned char>(fd[18]);
        // The hidden field is kept out of fields, since fieldsProblem() would refuse its type and
        // its reserved name.
        if (fd[11] == kNullFlagsType) {
            if (name.compare(kNullFlagsName, Qt::CaseInsensitive) != 0 || !(flags & kFlagSystem))
                fail(file, QStringLiteral("bad field descriptor %1: unknown system field").arg(name));
            nullFlagsOffset = offset;
            nullFlagsLength = length;
        } else {
            // Width and decimals are read as unsigned bytes, so a text width of 200 does not turn
            // negative.
            DbfField f{name, fd[11], length, static_cast<unsigned char>(fd[17]), (flags & kFlagNullable) != 0};
            fields.append(f);
            offsets.append(offset);
        }
        pos += kDescriptorLength;
    }
    const QString problem = fieldsProblem(fields);
    if (!problem.isEmpty())
        fail(file, QStringLiteral("bad field descriptor: ") + problem);

    // Offsets are computed afresh from the fields and the stored ones only compared with them, so
    // gaps or overlaps between fields are refused.
    Layout layout = arrange(fields);
    if (layout.nullFlagsLength != nullFlagsLength || layout.nullFlagsOffset != nullFlagsOffset)
        fail(file, QStringLiteral("bad field descriptor: the null flags do not match the nullable fields"));
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (offsets[i] != layout.offsets[i])
            fail(file, QStringLiteral("bad field descriptor %1: wrong position in the record").arg(fields[i].name));
    // The length must match exactly; even a longer header with spare bytes after the field list is
    // refused.
    if (headerLength != layout.headerLength)
        fail(file, QStringLiteral("wrong header length %1: the fields need %2").arg(headerLength).arg(layout.headerLength));
    if (recordLength != layout.recordLength)
        fail(file, QStringLiteral("wrong record length %1: the fields need %2").arg(recordLength).arg(layout.recordLength));
    if (qint64(headerLength) + header.recordCount * recordLength > fileSize)
        fail(file, QStringLiteral("the record count %1 goes beyond the end of the file (%2 bytes)")
                       .arg(header.recordCount).arg(fileSize));
    header.layout = layout;
    return header;
}

} // namespace kasomir::dbf
