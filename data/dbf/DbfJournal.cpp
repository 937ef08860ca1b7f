/*
 * Makes a step over several DBF tables repeatable after a crash by writing its changes to a
 * journal first. write() appends the step as one checksummed entry, syncs it and returns holding
 * the writer lock, so each successful call must be followed by written() or keepForRecovery(),
 * which release it. checkpoint() syncs the tables noted in unsynced_ and then empties the journal.
 * When a connection opens an existing journal that no other connection holds, recover() writes the
 * complete entries into the tables again.
 */
#include "data/dbf/DbfJournal.h"

#include "data/dbf/DbfJournalCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <optional>

namespace kasomir {

namespace {

constexpr char kMagic[4] = {'K', 'S', 'J', '1'};
// Past this size the journal is emptied after the transaction that grew it.
constexpr qint64 kCheckpointSize = 1 << 20;

[[noreturn]] void fail(const QString& path, const QString& problem)
{
    throw DbfError(path + QStringLiteral(": ") + problem);
}

QString systemError() { return QString::fromLocal8Bit(strerror(errno)); }

// Both constants are part of the journal's format: with either changed, entries already on disk
// fail the comparison in recover() and are not replayed.
quint64 checksum(QByteArrayView bytes)
{
    quint64 h = 1469598103934665603ull;
    for (char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

template <typename T> void put(QByteArray& out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian<T>(value, bytes);
    out.append(bytes, sizeof(T));
}

// Reads little-endian values from an entry; ok turns false when the entry ends early.
struct Reader {
    // The first failed read makes ok false for good, and later reads return zero or nothing.
    // decode() can therefore read several fields in a row and test ok once.
    QByteArrayView bytes;
    qsizetype at = 0;
    bool ok = true;

    template <typename T> T get()
    {
        if (!ok || at + qsizetype(sizeof(T)) > bytes.size()) {
            ok = false;
            return T{};
        }
        const T v = qFromLittleEndian<T>(bytes.data() + at);
        at += sizeof(T);
        return v;
    }
    QByteArrayView take(qsizetype n)
    {
        if (!ok || n < 0 || at + n > bytes.size()) {
            ok = false;
            return {};
        }
        const QByteArrayView v = bytes.sliced(at, n);
        at += n;
        return v;
    }
};

QByteArray encode(const QVector<DbfChanges>& tables)
{
    QByteArray payload;
    put<quint16>(payload, quint16(tables.size()));
    for (const DbfChanges& t : tables) {
        // Only the file name is stored; decode() joins it to the folder where the journal lies, so
        // the folder can be moved with its journal.
        const QByteArray name = QFileInfo(t.path).fileName().toUtf8();
        put<quint16>(payload, quint16(name.size()));
        payload += name;
        put<quint16>(payload, quint16(t.headerLength));
        put<quint16>(payload, quint16(t.recordLength));
        put<quint32>(payload, quint32(t.count));
        put<quint16>(payload, quint16(t.lastUpdate.year()));
        put<quint8>(payload, quint8(t.lastUpdate.month()));
        put<quint8>(payload, quint8(t.lastUpdate.day()));
        put<quint32>(payload, quint32(t.runs.size()));
        for (const DbfChanges::Run& run : t.runs) {
            put<quint32>(payload, quint32(run.first));
            // The run's length is stored in records, so 300 bytes with a recordLength of 100 are
            // stored as 3. recordLength must not be zero here.
            put<quint32>(payload, quint32(run.bytes.size() / t.recordLength));
            payload += run.bytes;
        }
    }
    return DbfJournal::framed(payload);
}

// The changes of one complete entry, or nothing when it is cut off or damaged.
std::optional<QVector<DbfChanges>> decode(QByteArrayView payload, const QString& folder)
{
    Reader r{payload};
    QVector<DbfChanges> tables;
    const int n = r.get<quint16>();
    for (int i = 0; r.ok && i < n; ++i) {
        DbfChanges t;
        const QByteArrayView name = r.take(r.get<quint16>());
        t.path = QDir(folder).filePath(QString::fromUtf8(name));
        t.headerLength = r.get<quint16>();
        t.recordLength = r.get<quint16>();
        t.count = r.get<quint32>();
        const int year = r.get<quint16>();
        const int month = r.get<quint8>();
        const int day = r.get<quint8>();
        t.lastUpdate = QDate(year, month, day);
        const quint32 runs = r.get<quint32>();
        for (quint32 k = 0; r.ok && k < runs; ++k) {
            const qint64 first = r.get<quint32>();
            // Held in 64 bits so that the multiplication by recordLength cannot overflow; take()
            // then refuses a length beyond the end of the payload.
            const qint64 records = r.get<quint32>();
            t.runs.append({first, r.take(records * t.recordLength).toByteArray()});
        }
        // A slash in the name could lead to another folder, and a record length of zero cannot
        // describe records. Either one rejects the whole entry, not just this table.
        if (t.recordLength <= 0 || name.contains('/'))
            r.ok = false;
        tables.append(t);
    }
    // Bytes left over after the last table count as damage, just as missing ones do.
    if (!r.ok || r.at != payload.size())
        return std::nullopt;
    return tables;
}

void syncFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        fail(path, QStringLiteral("cannot open to sync: ") + systemError());
    const int rc = ::fdatasync(fd);
    // Taken before close(), which may change errno.
    const QString error = systemError();
    ::close(fd);
    if (rc != 0)
        fail(path, QStringLiteral("cannot sync: ") + error);
}

qint64 sizeOf(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? qint64(st.st_size) : 0;
}

void writeAll(int fd, const QByteArray& bytes, qint64 offset, const QString& path)
{
    // pwrite may write fewer bytes than asked, so the loop goes on from where it stopped. A result
    // of zero counts as failure, or the loop might never end.
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(offset + done));
        if (n <= 0)
            fail(path, QStringLiteral("cannot write: ") + systemError());
        done += n;
    }
}

// Locks of the open file description (not of the process), so that two connections of one
// program exclude each other as two programs do.
constexpr off_t kOpenByte = 0;
// The open byte is held shared by connections that have the journal open, and exclusively during
// recovery. The writer byte is held exclusively by the one connection that is writing or emptying
// the journal.
constexpr off_t kWriterByte = 1;

// False when the lock is held by another connection. A file system that has no such locks
// (some network shares) grants every one: the folder then has one writer, as it must.
bool setLock(int fd, off_t byte, short type, bool wait)
{
    // The zeroed structure matters: locks of an open file description require l_pid to be 0.
    struct flock l {};
    l.l_type = type;
    l.l_whence = SEEK_SET;
    l.l_start = byte;
    l.l_len = 1;
    while (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &l) != 0) {
        // A signal interrupted the call, so the lock is asked for again.
        if (errno == EINTR)
            continue;
        return errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP;
    }
    return true;
}

void lock(int fd, const QString& path)
{
    if (!setLock(fd, kWriterByte, F_WRLCK, true))
        fail(path, QStringLiteral("cannot lock the step journal: ") + systemError());
}

void unlock(int fd) { setLock(fd, kWriterByte, F_UNLCK, false); }

} // namespace

QString DbfJournal::fileName() { return QStringLiteral("kasomir.journal"); }

QByteArray DbfJournal::framed(QByteArrayView payload)
{
    // An entry is 4 bytes of magic, 4 of payload length, the payload and 8 of checksum: a payload
    // of 10 bytes makes an entry of 26. recover() steps through the journal by the same sizes.
    QByteArray entry(kMagic, 4);
    put<quint32>(entry, quint32(payload.size()));
    entry += payload;
    put<quint64>(entry, checksum(payload));
    return entry;
}

DbfJournal::DbfJournal(const QString& folder) : path_(QDir(folder).filePath(fileName()))
{
    // The journal is made by the first write; a folder only read never gets one.
    if (!QFileInfo::exists(path_))
        return;
    open();
    // open() has taken the shared lock; where locks are supported, it becomes exclusive only if no
    // other connection has the journal open. Otherwise the entries may belong to a step in
    // progress, so they are left alone and the shared lock stays.
    if (setLock(fd_, kOpenByte, F_WRLCK, false)) {
        try {
            // The destructor does not run when the constructor throws, so the descriptor is closed
            // here, which also drops its locks.
            recover();
        } catch (const DbfError&) {
            ::close(fd_);
            fd_ = -1;
            throw;
        }
        setLock(fd_, kOpenByte, F_RDLCK, false);
    }
}

void DbfJournal::open()
{
    fd_ = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0)
        fail(path_, QStringLiteral("cannot open the step journal: ") + systemError());
    setLock(fd_, kOpenByte, F_RDLCK, false);
}

DbfJournal::~DbfJournal()
{
    try {
        // After keepForRecovery() the entries have to outlive this connection, so the journal is
        // not emptied.
        if (fd_ >= 0 && !keep_) {
            lock(fd_, path_);
            checkpoint();
        }
    } catch (const DbfError&) {
        // The entries stay in the journal and the next start writes them again.
    }
    if (fd_ >= 0)
        ::close(fd_);
}

void DbfJournal::write(const QVector<DbfChanges>& tables)
{
    if (fd_ < 0)
        open();
    // Taken before the size is read, as the entry goes to the end of the file and another writer
    // could move that end.
    lock(fd_, path_);
    try {
        // A failed write leaves no complete entry; the next entry is written over it.
        writeAll(fd_, encode(tables), sizeOf(fd_), path_);
        // The entry has to be on disk before any table is changed; otherwise a power cut could
        // leave a half-written table with nothing to repair it from.
        if (::fdatasync(fd_) != 0)
            fail(path_, QStringLiteral("cannot sync the step journal: ") + systemError());
    } catch (const DbfError&) {
        unlock(fd_);
        throw;
    }
    for (const DbfChanges& t : tables)
        unsynced_.insert(t.path);
}

void DbfJournal::written()
{
    if (keep_) {
        unlock(fd_);
        return;
    }
    try {
        // At exactly 1,048,576 bytes the journal still stays; one byte more empties it.
        if (sizeOf(fd_) > kCheckpointSize)
            checkpoint();
    } catch (const DbfError&) {
        unlock(fd_);
        throw;
    }
    unlock(fd_);
}

void DbfJournal::keepForRecovery()
{
    // From here on, written() and the destructor leave the entries where they are.
    keep_ = true;
    unlock(fd_);
}

// The caller must hold the writer lock, or an entry being added by another connection could be cut
// off.
void DbfJournal::checkpoint()
{
    if (fd_ < 0 || sizeOf(fd_) == 0)
        return;
    // The tables are synced before the journal is cut to zero, since until then it may hold the
    // only durable copy of their changes. If a sync throws, both unsynced_ and the journal stay as
    // they were.
    for (const QString& table : std::as_const(unsynced_))
        syncFile(table);
    unsynced_.clear();
    if (::ftruncate(fd_, 0) != 0 || ::fdatasync(fd_) != 0)
        fail(path_, QStringLiteral("cannot empty the step journal: ") + systemError());
}

// Failure is only logged, so that recovery can go on without the copy. A copy kept earlier is
// overwritten.
void DbfJournal::keepCopy(const QByteArray& bytes) const
{
    const QString copy = path_ + QStringLiteral(".damaged");
    QFile file(copy);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
        qWarning("%s: the damaged journal could not be kept: %s", qUtf8Printable(copy),
                 qUtf8Printable(file.errorString()));
    else
        qWarning("%s: a copy of the damaged journal is kept there", qUtf8Printable(copy));
}

void DbfJournal::recover()
{
    lock(fd_, path_);
    const qint64 size = sizeOf(fd_);
    QByteArray bytes;
    try {
        bytes = QByteArray(size, Qt::Uninitialized);
    } catch (const std::bad_alloc&) {
        // Turned into a DbfError because that is the type the constructor catches to close the
        // descriptor.
        fail(path_, QStringLiteral("the step journal of %1 bytes does not fit in memory").arg(size));
    }
    if (::pread(fd_, bytes.data(), size_t(size), 0) != ssize_t(size))
        fail(path_, QStringLiteral("cannot read the step journal: ") + systemError());
    const QString folder = QFileInfo(path_).path();
    QSet<QString> touched;
    qsizetype at = 0;
    int number = 0;
    bool passedOver = false;
    // Stops at the first bytes that do not form a complete entry, such as the tail of an
    // interrupted write. With a length of 100 at byte 0, the next entry is looked for at byte 116.
    while (at + 8 <= bytes.size() && QByteArrayView(bytes).sliced(at, 4) == QByteArrayView(kMagic, 4)) {
        const qsizetype length = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        if (at + 8 + length + 8 > bytes.size())
            break;
        const QByteArrayView payload = QByteArrayView(bytes).sliced(at + 8, length);
        if (qFromLittleEndian<quint64>(bytes.constData() + at + 8 + length) != checksum(payload))
            break;
        ++number;
        const auto tables = decode(payload, folder);
        std::vector<DbfTable> opened;
        // The problem text is also set when decoding failed, so the branch that writes can rely on
        // tables having a value and on opened matching it index by index.
        const QString problem = tables ? journalEntryProblem(*tables, opened)
                                       : QStringLiteral("its contents cannot be decoded");
        // The checksum matched, so the entry's length can be relied on to find the next one, and
        // only this step is skipped.
        if (!problem.isEmpty()) {
            qWarning("%s: step %d (at byte %lld) is damaged and passed over, nothing of it is written: %s",
                     qUtf8Printable(path_), number, qlonglong(at), qUtf8Printable(problem));
            passedOver = true;
        } else {
            // Entries are replayed from oldest to newest. An older one may put back earlier
            // records, which the later ones then bring forward again, so the order must be kept.
            for (qsizetype i = 0; i < tables->size(); ++i) {
                const DbfChanges& t = (*tables)[i];
                if (!opened[size_t(i)].holds(t)) {
                    opened[size_t(i)].writeChanges(t);
                    touched.insert(t.path);
                }
            }
        }
        at += 8 + length + 8;
    }
    // Has to come before checkpoint(), which empties the journal.
    if (passedOver)
        keepCopy(bytes);
    unsynced_ = touched;
    checkpoint();
    unlock(fd_);
}

} // namespace kasomir
