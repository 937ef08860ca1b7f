#include "data/dbf/DbfTable.h"

#include "data/dbf/DbfLayout.h"
#include "data/dbf/DbfValue.h"

#include <QFile>

#include <sys/stat.h>

#include <limits>

namespace kasomir {

namespace {

// What the file looked like when it was last read or written by us.
struct Stamp {
    qint64 size = -1;
    qint64 seconds = 0;
    qint64 nanoseconds = 0;
    bool operator==(const Stamp&) const = default;
};

} // namespace

struct DbfTable::State {
    QString path;
    QFile file;
    bool writable = false;
    dbf::Layout layout;
    qint64 count = 0;
    QDate lastUpdate;
    QByteArray records; // count * recordLength bytes, as in the file
    Stamp stamp;

    [[noreturn]] void fail(const QString& problem) const { throw DbfError(path + QStringLiteral(": ") + problem); }

    Stamp stampNow()
    {
        struct stat st {};
        if (::fstat(file.handle(), &st) != 0)
            fail(QStringLiteral("cannot read the file's status"));
        return {qint64(st.st_size), qint64(st.st_mtim.tv_sec), qint64(st.st_mtim.tv_nsec)};
    }

    QByteArray readAt(qint64 offset, qint64 length)
    {
        if (!file.seek(offset))
            fail(QStringLiteral("cannot read: ") + file.errorString());
        return file.read(length);
    }

    void writeAt(qint64 offset, const QByteArray& bytes)
    {
        if (!writable)
            fail(QStringLiteral("the file is read-only"));
        if (!file.seek(offset) || file.write(bytes) != bytes.size())
            fail(QStringLiteral("cannot write: ") + file.errorString());
    }

    // Reads header and records; a changed field list is refused once the table is open.
    void load(bool first)
    {
        const Stamp now = stampNow();
        const QByteArray head = readAt(0, qMin<qint64>(now.size, dbf::kMaxHeaderLength));
        const dbf::Header header = dbf::parseHeader(head, now.size, path);
        if (!first && header.layout.fields != layout.fields)
            fail(QStringLiteral("the table's fields changed on disk"));
        const qint64 length = header.recordCount * header.layout.recordLength;
        QByteArray data = readAt(header.layout.headerLength, length);
        if (data.size() != length)
            fail(QStringLiteral("the file is truncated: the records end early"));
        layout = header.layout;
        count = header.recordCount;
        lastUpdate = header.lastUpdate;
        records = std::move(data);
        stamp = now;
    }

    void checkRow(qint64 row) const
    {
        if (row < 0 || row >= count)
            fail(QStringLiteral("there is no record %1 (the table has %2)").arg(row + 1).arg(count));
    }

    const char* recordAt(qint64 row) const { return records.constData() + row * layout.recordLength; }

    // One record's bytes for `values`; every value is checked before anything is written.
    QByteArray encode(const QVector<QVariant>& values, char deletionFlag) const
    {
        if (values.size() != layout.fields.size())
            fail(QStringLiteral("%1 values given for %2 fields").arg(values.size()).arg(layout.fields.size()));
        QByteArray record(layout.recordLength, '\0');
        char* p = record.data();
        p[0] = deletionFlag;
        for (qsizetype i = 0; i < values.size(); ++i) {
            const DbfField& f = layout.fields[i];
            const bool null = dbf::isNullValue(values[i]);
            if (null && !f.nullable)
                fail(QStringLiteral("field %1 requires a value").arg(f.name));
            const QString problem = dbf::encodeValue(f, null ? QVariant() : values[i], p + layout.offsets[i]);
            if (!problem.isEmpty())
                fail(QStringLiteral("field %1: %2").arg(f.name, problem));
            if (null) {
                const int bit = layout.nullBits[i];
                p[layout.nullFlagsOffset + bit / 8] |= char(1 << (bit % 8));
            }
        }
        return record;
    }

    // After a record was written: the header's date and count, then our own picture of the file.
    void finishWrite(qint64 newCount)
    {
        const QDate today = QDate::currentDate();
        writeAt(dbf::kDateAndCountOffset, dbf::dateAndCount(quint32(newCount), today));
        count = newCount;
        lastUpdate = today;
        stamp = stampNow();
    }
};

DbfTable::DbfTable(std::unique_ptr<State> state) : d(std::move(state)) {}
DbfTable::DbfTable(DbfTable&&) noexcept = default;
DbfTable& DbfTable::operator=(DbfTable&&) noexcept = default;
DbfTable::~DbfTable() = default;

DbfTable DbfTable::create(const QString& path, const QVector<DbfField>& fields)
{
    const dbf::Layout layout = dbf::layOut(fields, path);
    QFile file(path);
    if (file.exists())
        throw DbfError(path + QStringLiteral(": the file already exists"));
    if (!file.open(QIODevice::NewOnly | QIODevice::WriteOnly))
        throw DbfError(path + QStringLiteral(": cannot create: ") + file.errorString());
    const QByteArray bytes = dbf::headerBytes(layout, 0, QDate::currentDate()) + dbf::kEndOfFile;
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString error = file.errorString();
        file.remove();
        throw DbfError(path + QStringLiteral(": cannot write: ") + error);
    }
    file.close();
    return open(path);
}

DbfTable DbfTable::open(const QString& path)
{
    auto state = std::make_unique<State>();
    state->path = path;
    state->file.setFileName(path);
    if (!QFile::exists(path))
        state->fail(QStringLiteral("no such file"));
    state->writable = state->file.open(QIODevice::ReadWrite | QIODevice::Unbuffered);
    if (!state->writable && !state->file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        state->fail(QStringLiteral("cannot open: ") + state->file.errorString());
    state->load(true);
    return DbfTable(std::move(state));
}

const QString& DbfTable::path() const { return d->path; }
const QVector<DbfField>& DbfTable::fields() const { return d->layout.fields; }
qint64 DbfTable::recordCount() const { return d->count; }
QDate DbfTable::lastUpdate() const { return d->lastUpdate; }

int DbfTable::fieldIndex(QStringView name) const
{
    for (qsizetype i = 0; i < d->layout.fields.size(); ++i)
        if (name.compare(d->layout.fields[i].name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

bool DbfTable::isDeleted(qint64 row) const
{
    d->checkRow(row);
    return *d->recordAt(row) == '*';
}

QVariant DbfTable::value(qint64 row, int field) const
{
    d->checkRow(row);
    if (field < 0 || field >= d->layout.fields.size())
        d->fail(QStringLiteral("there is no field %1").arg(field));
    const char* record = d->recordAt(row);
    const int bit = d->layout.nullBits[field];
    if (bit >= 0 && (record[d->layout.nullFlagsOffset + bit / 8] & (1 << (bit % 8))))
        return {};
    const DbfField& f = d->layout.fields[field];
    QVariant out;
    const char* p = record + d->layout.offsets[field];
    if (!dbf::decodeValue(f, p, out))
        d->fail(QStringLiteral("record %1, field %2: bad value \"%3\"")
                    .arg(row + 1)
                    .arg(f.name, QString::fromLatin1(QByteArray(p, f.length).toHex(' '))));
    return out;
}

QVector<QVariant> DbfTable::record(qint64 row) const
{
    QVector<QVariant> values;
    values.reserve(d->layout.fields.size());
    for (int i = 0; i < d->layout.fields.size(); ++i)
        values.append(value(row, i));
    return values;
}

qint64 DbfTable::append(const QVector<QVariant>& values)
{
    refresh();
    const QByteArray record = d->encode(values, ' ');
    if (d->count >= qint64(std::numeric_limits<quint32>::max()))
        d->fail(QStringLiteral("the table is full"));
    // The record (with the end-of-file mark) lands past the counted ones before the count grows.
    d->writeAt(d->layout.headerLength + d->count * d->layout.recordLength, record + dbf::kEndOfFile);
    d->records.append(record);
    const qint64 row = d->count;
    try {
        d->finishWrite(row + 1);
    } catch (...) {
        d->records.chop(record.size());
        throw;
    }
    return row;
}

void DbfTable::update(qint64 row, const QVector<QVariant>& values)
{
    refresh();
    d->checkRow(row);
    const QByteArray record = d->encode(values, *d->recordAt(row));
    d->writeAt(d->layout.headerLength + row * d->layout.recordLength, record);
    d->records.replace(row * d->layout.recordLength, record.size(), record);
    d->finishWrite(d->count);
}

void DbfTable::markDeleted(qint64 row)
{
    refresh();
    d->checkRow(row);
    d->writeAt(d->layout.headerLength + row * d->layout.recordLength, QByteArray(1, '*'));
    d->records[row * d->layout.recordLength] = '*';
    d->finishWrite(d->count);
}

void DbfTable::refresh()
{
    if (d->stampNow() != d->stamp)
        d->load(false);
}

} // namespace kasomir
