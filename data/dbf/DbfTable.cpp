#include "data/dbf/DbfTable.h"

#include "data/dbf/DbfKey.h"
#include "data/dbf/DbfLayout.h"
#include "data/dbf/DbfRecordPages.h"
#include "data/dbf/DbfRecordsCheck.h"
#include "data/dbf/DbfValue.h"

#include <QFile>
#include <QtEndian>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <future>
#include <limits>
#include <numeric>
#include <optional>
#include <tuple>
#include <unordered_map>

namespace kasomir {

namespace {

// What the file looked like when it was last read or written by us.
struct Stamp {
    qint64 size = -1;
    qint64 seconds = 0;
    qint64 nanoseconds = 0;
    bool operator==(const Stamp&) const = default;
};

// Past this many rows appended by another program, the indexes are built again instead.
constexpr qint64 kMostRowsAddedToIndexes = 1000;

// An index: its fields and, once built, the record numbers in the order of its first `depth`
// fields, ties by record number: its first field alone until a look-up needs more (a day's
// lines by date alone, as they were appended), else all of them.
struct Index {
    QVector<int> fields;
    std::shared_ptr<std::vector<quint32>> rows;
    int depth = 0;
};

// What one pass over the records tells, kept in step with every write of ours: the sum of the
// file's rows' prints (dbf::recordPrint), which tells rows another program only appended from
// rows it changed, and how many of the rows this table shows are marked deleted.
struct Tally {
    quint64 print = 0;
    qint64 deleted = 0;
};

bool deletedFlag(const char* record) { return *record == '*'; }

// A write of a transaction: the record's bytes before it, empty for an appended record.
struct Undo {
    qint64 row = 0;
    QByteArray before;
};

// A table of at least twice this many rows is read in parts at once, at most kMostParts.
constexpr qint64 kRowsPerPart = 65536;
constexpr qint64 kMostParts = 4;

// Past this many ascending runs, items are sorted afresh instead of merged.
constexpr size_t kMostRunsMerged = 256;

// Sorts the items by `less`, a strict total order. Items that come in a few ascending runs
// (rows appended in the order of another key: one year's payments by bill number, then the
// next year's) have their runs merged, each item moved about log2(runs) times.
template <class Iterator, class Less>
void sortByRuns(Iterator begin, Iterator end, const Less& less)
{
    std::vector<Iterator> starts{begin};
    for (Iterator i = begin; i != end && std::next(i) != end; ++i)
        if (less(*std::next(i), *i)) {
            if (starts.size() == kMostRunsMerged) {
                std::sort(begin, end, less);
                return;
            }
            starts.push_back(std::next(i));
        }
    starts.push_back(end);
    while (starts.size() > 2) {
        const size_t runs = starts.size() - 1;
        std::vector<Iterator> merged;
        for (size_t i = 0; i + 1 < runs; i += 2) {
            std::inplace_merge(starts[i], starts[i + 1], starts[i + 2], less);
            merged.push_back(starts[i]);
        }
        if (runs % 2 == 1)
            merged.push_back(starts[runs - 1]);
        merged.push_back(end);
        starts = std::move(merged);
    }
}

bool nullIn(const dbf::Layout& layout, const char* record, int field)
{
    const int bit = layout.nullBits[field];
    return bit >= 0 && (record[layout.nullFlagsOffset + bit / 8] & (1 << (bit % 8)));
}

quint64 headIn(const dbf::Layout& layout, const char* record, int field, bool& whole)
{
    whole = true;
    if (nullIn(layout, record, field))
        return 0;
    return dbf::headOf(layout.fields[field], record + layout.offsets[field], whole);
}

// `part(from, to)` for a few parts of the file's first `rows` rows at once, each but the first
// on a thread of its own, so that a large file is read in a fraction of the time; the results
// in row order. A part that throws makes this throw once every part has ended.
template <class Part>
auto inParts(qint64 rows, const Part& part)
{
    using Result = decltype(part(qint64(0), qint64(0)));
    const qint64 parts = std::clamp<qint64>(rows / kRowsPerPart, 1, kMostParts);
    std::vector<std::future<Result>> others;
    for (qint64 p = 1; p < parts; ++p)
        others.push_back(std::async(std::launch::async, part, rows * p / parts, rows * (p + 1) / parts));
    std::vector<Result> results;
    results.push_back(part(0, rows / parts));
    for (std::future<Result>& other : others)
        results.push_back(other.get());
    return results;
}

// What a pass over a file's rows tells of an index: whether they come in the order of its
// first `depth` fields, every key held whole, and (when asked for and the pass reached the end)
// the tally.
struct OrderPass {
    bool inOrder = false;
    std::optional<Tally> tally;
};

// Tells whether the file's first `rows` rows already come in the order of the fields, as rows
// appended day by day come by date or bill: in one pass that keeps no keys and stops at the
// first row out of order.
OrderPass orderPass(const dbf::RecordPages& pages, const dbf::Layout& layout, qint64 rows, const QVector<int>& fields,
                    int depth, bool tallying)
{
    const qsizetype k = depth;
    // Each part tells whether its rows are in order, and its first and last keys.
    struct Part {
        bool ordered = true;
        std::vector<quint64> first;
        std::vector<quint64> last;
        Tally sum;
    };
    std::atomic<bool> outOfOrder{false};
    const auto inOrder = [&](qint64 from, qint64 to) {
        Part part;
        part.last.resize(size_t(k));
        std::vector<quint64> current(static_cast<size_t>(k));
        part.ordered = pages.scan(from, to, [&](qint64 row, const char* record) {
            if (outOfOrder.load(std::memory_order_relaxed))
                return false;
            int order = row == from ? -1 : 0;
            for (qsizetype i = 0; i < k; ++i) {
                bool whole = true;
                current[size_t(i)] = headIn(layout, record, fields[i], whole);
                if (!whole)
                    order = 1;
                else if (order == 0 && current[size_t(i)] != part.last[size_t(i)])
                    order = current[size_t(i)] < part.last[size_t(i)] ? 1 : -1;
            }
            if (order > 0) {
                outOfOrder = true;
                return false;
            }
            if (row == from)
                part.first = current;
            std::swap(part.last, current);
            if (tallying) {
                part.sum.print += dbf::recordPrint(row, record, layout.recordLength);
                part.sum.deleted += deletedFlag(record);
            }
            return true;
        });
        return part;
    };
    const std::vector<Part> parts = inParts(rows, inOrder);
    OrderPass pass;
    Tally sum;
    for (size_t p = 0; p < parts.size(); ++p) {
        if (!parts[p].ordered || (p > 0 && parts[p].first < parts[p - 1].last))
            return pass;
        sum.print += parts[p].sum.print;
        sum.deleted += parts[p].sum.deleted;
    }
    pass.inOrder = true;
    if (tallying)
        pass.tally = sum;
    return pass;
}

} // namespace

struct DbfTable::State {
    QString path;
    QFile file;
    bool writable = false;
    dbf::Layout layout;
    qint64 count = 0;     // the rows this table shows: the file's and those the transaction appended
    qint64 fileCount = 0; // the rows of the file, as last read or written
    QDate lastUpdate;
    mutable dbf::RecordPages pages; // reading a record fills them
    // The records the transaction wrote, which the file does not hold yet.
    std::unordered_map<qint64, QByteArray> pending;
    // Taken with the first index built or the first count, forgotten with the indexes.
    std::optional<Tally> tally;
    Stamp stamp;
    QVector<Index> indexes;
    bool inTransaction = false;
    QVector<Undo> undo;
    bool changesWritten = false; // the transaction's writes reached the file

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
        QByteArray bytes(length, '\0');
        qint64 done = 0;
        while (done < length) {
            const ssize_t n = ::pread(file.handle(), bytes.data() + done, size_t(length - done), off_t(offset + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                fail(QStringLiteral("cannot read: ") + QString::fromLocal8Bit(strerror(errno)));
            if (n == 0)
                break;
            done += n;
        }
        bytes.truncate(done);
        return bytes;
    }

    void writeAt(qint64 offset, const QByteArray& bytes)
    {
        if (!writable)
            fail(QStringLiteral("the file is read-only"));
        qint64 done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::pwrite(file.handle(), bytes.constData() + done, size_t(bytes.size() - done),
                                       off_t(offset + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                fail(QStringLiteral("cannot write: ") + QString::fromLocal8Bit(strerror(errno)));
            done += n;
        }
    }

    // Reads the header; the records are read when they are used. A changed field list is
    // refused once the table is open.
    void load(bool first)
    {
        const Stamp now = stampNow();
        const QByteArray head = readAt(0, qMin<qint64>(now.size, dbf::kMaxHeaderLength));
        const dbf::Header header = dbf::parseHeader(head, now.size, path);
        if (!first && header.layout.fields != layout.fields)
            fail(QStringLiteral("the table's fields changed on disk"));
        dbf::checkRecordsHeld(file.handle(), header, path);
        const qint64 before = count;
        layout = header.layout;
        count = fileCount = header.recordCount;
        lastUpdate = header.lastUpdate;
        stamp = now;
        pages.reset(file.handle(), layout.headerLength, layout.recordLength, path);
        if (first || !tally)
            return;
        // Rows another program only appended join the indexes; any other change rebuilds them.
        if (count < before || count - before > kMostRowsAddedToIndexes || fileTally(0, before).print != tally->print) {
            dropIndexes();
            return;
        }
        const Tally added = fileTally(before, count);
        tally->print += added.print;
        tally->deleted += added.deleted;
        for (qint64 row = before; row < count; ++row)
            addToIndexes(row);
    }

    Tally fileTally(qint64 from, qint64 to) const
    {
        Tally sum;
        pages.scan(from, to, [&](qint64 row, const char* p) {
            sum.print += dbf::recordPrint(row, p, layout.recordLength);
            sum.deleted += deletedFlag(p);
        });
        return sum;
    }

    // The tally of every row, taken in one pass over the file unless it is held. The pass
    // builds the first index too when the rows come in its order, which costs it little more.
    const Tally& tallied()
    {
        takePrepared();
        if (!tally && !indexes.isEmpty() && !indexes.first().rows)
            holdInKeyOrder(indexes.first(), int(indexes.first().fields.size()));
        if (tally)
            return *tally;
        Tally sum;
        if (pending.empty() && count == fileCount) {
            for (const Tally& part : inParts(fileCount, [&](qint64 from, qint64 to) { return fileTally(from, to); })) {
                sum.print += part.print;
                sum.deleted += part.deleted;
            }
        } else {
            scanRows([&](qint64, const char* record) { sum.deleted += deletedFlag(record); },
                     [&](qint64 row, const char* p) { sum.print += dbf::recordPrint(row, p, layout.recordLength); });
        }
        tally = sum;
        return *tally;
    }

    void dropIndexes()
    {
        for (Index& ix : indexes)
            ix.rows.reset();
        tally.reset();
    }

    bool isNull(const char* record, int field) const { return nullIn(layout, record, field); }

    dbf::KeyValue keyAt(qint64 row, int field) const
    {
        const char* record = recordAt(row);
        if (isNull(record, field))
            return {};
        return dbf::keyOf(layout.fields[field], record + layout.offsets[field]);
    }

    quint64 headIn(const char* record, int field, bool& whole) const { return kasomir::headIn(layout, record, field, whole); }

    // Orders two records as the index does: by the fields it is sorted by, then by record number.
    int compareRows(const Index& ix, qint64 a, qint64 b) const
    {
        for (int i = 0; i < ix.depth; ++i)
            if (const int c = dbf::compare(keyAt(a, ix.fields[i]), keyAt(b, ix.fields[i])))
                return c;
        return a < b ? -1 : (a > b ? 1 : 0);
    }

    // Calls `each(row, bytes)` for every row as this table shows it, the file read in one pass;
    // `fileBytes` gets the file's own bytes of each row it holds.
    template <class Each, class FileBytes>
    void scanRows(Each&& each, FileBytes&& fileBytes)
    {
        pages.scan(0, fileCount, [&](qint64 row, const char* p) {
            fileBytes(row, p);
            if (!pending.empty())
                if (const auto it = pending.find(row); it != pending.end())
                    p = it->second.constData();
            each(row, p);
        });
        for (qint64 row = fileCount; row < count; ++row)
            each(row, pending.at(row).constData());
    }

    // The index holds the rows as they are stored when they come in the order of its first
    // `depth` fields: told in one pass, which takes the tally as well when it is not held.
    bool holdInKeyOrder(Index& ix, int depth)
    {
        if (!pending.empty() || count != fileCount)
            return false;
        const OrderPass pass = orderPass(pages, layout, fileCount, ix.fields, depth, !tally);
        if (pass.tally)
            tally = pass.tally;
        if (!pass.inOrder)
            return false;
        holdAsStored(ix, depth);
        return true;
    }

    void holdAsStored(Index& ix, int depth)
    {
        auto rows = std::make_shared<std::vector<quint32>>(size_t(count));
        std::iota(rows->begin(), rows->end(), 0u);
        ix.rows = std::move(rows);
        ix.depth = depth;
    }

    // The pass the first count or the first index of a large table makes, over its first index,
    // begun on threads of its own as the table is opened; what it tells is taken at the first
    // count or index built if the file and the table are then as they were when it began.
    struct Prepared {
        Stamp stamp;
        qint64 rows = 0;
        QVector<int> fields;
        OrderPass pass;
    };
    std::future<Prepared> prepared;

    void prepare()
    {
        if (prepared.valid() || tally || indexes.isEmpty() || indexes.first().rows || fileCount < 2 * kRowsPerPart ||
            !pending.empty() || count != fileCount)
            return;
        // A handle of its own, which the table's own reopening or closing does not touch.
        const int fd = ::dup(file.handle());
        if (fd < 0)
            return;
        Prepared job{stamp, fileCount, indexes.first().fields, {}};
        prepared = std::async(std::launch::async, [fd, shape = layout, name = path, job]() mutable {
            const struct Closer {
                int fd;
                ~Closer() { ::close(fd); }
            } closer{fd};
            dbf::RecordPages own;
            own.reset(closer.fd, shape.headerLength, shape.recordLength, name);
            job.pass = orderPass(own, shape, job.rows, job.fields, int(job.fields.size()), true);
            return job;
        });
    }

    void takePrepared()
    {
        if (!prepared.valid())
            return;
        Prepared done;
        try {
            done = prepared.get();
        } catch (const DbfError&) {
            // The pass made now tells the error again, if it lasts.
            return;
        }
        Index* first = indexes.isEmpty() ? nullptr : &indexes.first();
        if (tally || !done.pass.tally || !pending.empty() || count != fileCount || done.rows != fileCount ||
            !(done.stamp == stamp) || !first || first->rows || first->fields != done.fields)
            return;
        tally = done.pass.tally;
        if (done.pass.inOrder)
            holdAsStored(*first, int(first->fields.size()));
    }

    // Sorts the records by the index's first `depth` fields, by compact keys (dbf::headOf) read
    // from the record bytes in one pass over the file, comparing the values themselves only
    // where keys that do not hold their values whole are alike.
    void build(Index& ix, int depth)
    {
        takePrepared();
        if (ix.rows && ix.depth >= depth)
            return;
        if (holdInKeyOrder(ix, depth))
            return;
        const qsizetype k = depth;
        std::vector<quint64> heads(size_t(count * k));
        std::vector<bool> partial(size_t(count), false);
        // The tally is taken once, with the first index built or the first count.
        const bool tallying = !tally;
        Tally sum;
        scanRows(
            [&](qint64 r, const char* record) {
                for (qsizetype i = 0; i < k; ++i) {
                    bool whole = true;
                    heads[size_t(r * k + i)] = headIn(record, ix.fields[i], whole);
                    if (!whole)
                        partial[size_t(r)] = true;
                }
                if (tallying)
                    sum.deleted += deletedFlag(record);
            },
            [&](qint64 r, const char* p) {
                if (tallying)
                    sum.print += dbf::recordPrint(r, p, layout.recordLength);
            });
        if (tallying)
            tally = sum;
        const auto before = [&](quint32 a, quint32 b) {
            for (qsizetype i = 0; i < k; ++i) {
                const quint64 x = heads[size_t(a * k + i)];
                const quint64 y = heads[size_t(b * k + i)];
                if (x != y)
                    return x < y;
                if (partial[a] || partial[b])
                    if (const int c = dbf::compare(keyAt(a, ix.fields[i]), keyAt(b, ix.fields[i])))
                        return c < 0;
            }
            return a < b;
        };
        auto rows = std::make_shared<std::vector<quint32>>(size_t(count));
        std::iota(rows->begin(), rows->end(), 0u);
        bool ordered = true;
        for (qint64 r = 1; ordered && r < count; ++r)
            ordered = before(quint32(r - 1), quint32(r));
        if (!ordered) {
            // Sorted with the first two fields' keys beside the record number, which decide
            // most comparisons without looking further. Rows already in the order of their first
            // key (appended day by day, by date) are sorted only among those of one first key.
            struct Entry {
                quint64 first;
                quint64 second;
                quint32 row;
            };
            std::vector<Entry> entries(static_cast<size_t>(count));
            for (qint64 r = 0; r < count; ++r)
                entries[size_t(r)] = {heads[size_t(r * k)], k > 1 ? heads[size_t(r * k + 1)] : 0, quint32(r)};
            const auto less = [&](const Entry& a, const Entry& b) {
                if (a.first != b.first)
                    return a.first < b.first;
                if (a.second != b.second && !partial[a.row] && !partial[b.row])
                    return a.second < b.second;
                return before(a.row, b.row);
            };
            // Keys of at most two fields, every one held whole: the entries alone decide.
            const bool whole = k <= 2 && std::find(partial.begin(), partial.end(), true) == partial.end();
            const auto wholeLess = [](const Entry& a, const Entry& b) {
                return std::tie(a.first, a.second, a.row) < std::tie(b.first, b.second, b.row);
            };
            const auto sortWithin = [&](auto from, auto to, auto&& sorter) {
                if (whole)
                    sorter(from, to, wholeLess);
                else
                    sorter(from, to, less);
            };
            bool firstOrdered = true;
            for (size_t r = 1; firstOrdered && r < entries.size(); ++r)
                firstOrdered = entries[r - 1].first <= entries[r].first;
            if (!firstOrdered)
                sortWithin(entries.begin(), entries.end(), [](auto from, auto to, const auto& by) { sortByRuns(from, to, by); });
            for (auto from = entries.begin(); firstOrdered && from != entries.end();) {
                const auto to = std::find_if(from, entries.end(), [&](const Entry& e) { return e.first != from->first; });
                sortWithin(from, to, [](auto f, auto t, const auto& by) { std::sort(f, t, by); });
                from = to;
            }
            for (qint64 r = 0; r < count; ++r)
                (*rows)[size_t(r)] = entries[size_t(r)].row;
        }
        ix.rows = std::move(rows);
        ix.depth = depth;
    }

    // The index sorted by at least its first `depth` fields. Sorting by the first field alone
    // costs little more than reading it (rows are mostly appended in its order: by date, by
    // year); further fields need decoding and sorting, so an index asked for more is sorted by
    // all its fields at once, and once only.
    Index& built(int index, int depth)
    {
        if (index < 0 || index >= indexes.size())
            fail(QStringLiteral("there is no index %1").arg(index));
        Index& ix = indexes[index];
        depth = depth <= 1 ? std::min(1, int(ix.fields.size())) : int(ix.fields.size());
        if (!ix.rows || ix.depth < depth)
            build(ix, depth);
        return ix;
    }

    std::vector<quint32>::iterator positionOf(Index& ix, qint64 row)
    {
        return std::partition_point(ix.rows->begin(), ix.rows->end(),
                                    [&](quint32 r) { return compareRows(ix, r, row) < 0; });
    }

    void addToIndexes(qint64 row)
    {
        for (Index& ix : indexes)
            if (ix.rows)
                ix.rows->insert(positionOf(ix, row), quint32(row));
    }

    // Takes the row out of the indexes it is in where its key says; an index that does not
    // hold it there is built again when next asked for.
    void removeFromIndexes(qint64 row, const std::function<bool(const Index&)>& affected, QVector<Index*>* removed)
    {
        for (Index& ix : indexes) {
            if (!ix.rows || !affected(ix))
                continue;
            const auto at = positionOf(ix, row);
            if (at == ix.rows->end() || *at != quint32(row)) {
                ix.rows.reset();
                continue;
            }
            ix.rows->erase(at);
            if (removed)
                removed->append(&ix);
        }
    }

    // Whether a write of `record` over the row changes the fields the index is sorted by.
    bool keyChanges(const Index& ix, qint64 row, const QByteArray& record) const
    {
        const char* old = recordAt(row);
        for (int i = 0; i < ix.depth; ++i) {
            const int f = ix.fields[i];
            if (memcmp(old + layout.offsets[f], record.constData() + layout.offsets[f], size_t(layout.fields[f].length)))
                return true;
            const int bit = layout.nullBits[f];
            if (bit >= 0 && ((old[layout.nullFlagsOffset + bit / 8] ^ record[layout.nullFlagsOffset + bit / 8]) &
                             (1 << (bit % 8))))
                return true;
        }
        return false;
    }

    // Whole records from row `first` on into the file (and the end-of-file mark behind them),
    // the pages held and the print following.
    void writeRecords(qint64 first, const QByteArray& records, bool endOfFile = false)
    {
        const qint64 length = layout.recordLength;
        quint64 change = 0;
        if (tally)
            for (qint64 k = 0; k * length < records.size(); ++k) {
                const qint64 row = first + k;
                if (row < fileCount)
                    change -= dbf::recordPrint(row, pages.record(row, fileCount), int(length));
                change += dbf::recordPrint(row, records.constData() + k * length, int(length));
            }
        try {
            writeAt(layout.headerLength + first * length, endOfFile ? records + dbf::kEndOfFile : records);
        } catch (...) {
            // What the file holds now is not known: read again, indexes built again.
            dropIndexes();
            pages.forget();
            throw;
        }
        if (tally)
            tally->print += change;
        pages.written(first, records);
    }

    // The record's new bytes: kept for the transaction, or written to the file.
    void put(qint64 row, const QByteArray& record)
    {
        if (tally)
            tally->deleted += qint64(deletedFlag(record.constData())) - qint64(deletedFlag(recordAt(row)));
        if (inTransaction)
            pending[row] = record;
        else
            writeRecords(row, record);
    }

    // Puts the record's bytes in place, the indexes following.
    void replaceRecord(qint64 row, const QByteArray& record)
    {
        QVector<Index*> moved;
        removeFromIndexes(row, [&](const Index& ix) { return keyChanges(ix, row, record); }, &moved);
        try {
            put(row, record);
        } catch (...) {
            dropIndexes();
            throw;
        }
        for (Index* ix : moved)
            ix->rows->insert(positionOf(*ix, row), quint32(row));
    }

    void remember(qint64 row)
    {
        if (inTransaction)
            undo.append({row, row < count ? QByteArray(recordAt(row), layout.recordLength) : QByteArray()});
    }

    void checkRow(qint64 row) const
    {
        if (row < 0 || row >= count)
            fail(QStringLiteral("there is no record %1 (the table has %2)").arg(row + 1).arg(count));
    }

    // The record as this table shows it; the pointer stays valid until the next read of a record.
    const char* recordAt(qint64 row) const
    {
        if (!pending.empty())
            if (const auto it = pending.find(row); it != pending.end())
                return it->second.constData();
        return pages.record(row, fileCount);
    }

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
        count = fileCount = newCount;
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
int DbfTable::headerLength() const { return d->layout.headerLength; }
int DbfTable::recordLength() const { return d->layout.recordLength; }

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

dbf::KeyValue DbfTable::key(qint64 row, int field) const
{
    d->checkRow(row);
    if (field < 0 || field >= d->layout.fields.size())
        d->fail(QStringLiteral("there is no field %1").arg(field));
    return d->keyAt(row, field);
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
    const qint64 row = d->count;
    if (d->inTransaction) {
        d->remember(row);
        d->pending[row] = record;
        d->count = row + 1;
    } else {
        // The record (with the end-of-file mark) lands past the counted ones before the count grows.
        d->writeRecords(row, record, true);
        try {
            d->finishWrite(row + 1);
        } catch (...) {
            d->dropIndexes();
            d->pages.forget();
            throw;
        }
    }
    d->addToIndexes(row);
    return row;
}

void DbfTable::update(qint64 row, const QVector<QVariant>& values)
{
    refresh();
    d->checkRow(row);
    const QByteArray record = d->encode(values, *d->recordAt(row));
    d->remember(row);
    d->replaceRecord(row, record);
    if (!d->inTransaction)
        d->finishWrite(d->count);
}

void DbfTable::markDeleted(qint64 row)
{
    refresh();
    d->checkRow(row);
    QByteArray record(d->recordAt(row), d->layout.recordLength);
    record[0] = '*';
    d->remember(row);
    d->put(row, record);
    if (!d->inTransaction)
        d->finishWrite(d->count);
}

void DbfTable::prepare() { d->prepare(); }

void DbfTable::refresh()
{
    if (!d->inTransaction && d->stampNow() != d->stamp)
        d->load(false);
}

qint64 DbfTable::visibleRowCount()
{
    return d->count - d->tallied().deleted;
}

qint64 DbfTable::lastVisibleRow()
{
    qint64 row = d->count - 1;
    if (d->tallied().deleted > 0)
        while (row >= 0 && deletedFlag(d->recordAt(row)))
            --row;
    return row;
}

int DbfTable::addIndex(const QVector<int>& fields)
{
    for (int f : fields)
        if (f < 0 || f >= d->layout.fields.size())
            d->fail(QStringLiteral("there is no field %1 to index").arg(f));
    d->indexes.append({fields, nullptr});
    return int(d->indexes.size()) - 1;
}

int DbfTable::indexCount() const { return int(d->indexes.size()); }

const QVector<int>& DbfTable::indexFields(int index) const { return d->indexes.at(index).fields; }

DbfKeyRange DbfTable::wholeIndex(int index, int orderedFields)
{
    const Index& ix = d->built(index, orderedFields);
    return {ix.rows, 0, qint64(ix.rows->size())};
}

DbfKeyRange DbfTable::keyRange(int index, const QVector<dbf::KeyValue>& equal, const DbfKeyBound* lower,
                               const DbfKeyBound* upper, int orderedFields)
{
    const int compared = int(equal.size()) + (lower || upper ? 1 : 0);
    const Index& ix = d->built(index, qMax(compared, orderedFields));
    if (equal.size() > ix.fields.size() || ((lower || upper) && equal.size() >= ix.fields.size()))
        d->fail(QStringLiteral("index %1 has %2 fields").arg(index).arg(ix.fields.size()));
    const auto isNull = [](const dbf::KeyValue& v) { return v.kind == dbf::KeyValue::Kind::Null; };
    if (std::any_of(equal.begin(), equal.end(), isNull) || (lower && isNull(lower->value)) ||
        (upper && isNull(upper->value)))
        return {ix.rows, 0, 0};
    // A range with only an upper end still leaves out the rows without a value.
    const DbfKeyBound notNull{{}, false};
    if (upper && !lower)
        lower = &notNull;
    const qsizetype e = equal.size();
    const auto prefix = [&](quint32 row) {
        for (qsizetype i = 0; i < e; ++i)
            if (const int c = dbf::compare(d->keyAt(row, ix.fields[i]), equal[i]))
                return c;
        return 0;
    };
    const auto before = [&](quint32 row) {
        const int c = prefix(row);
        if (c != 0 || !lower)
            return c < 0;
        const int b = dbf::compare(d->keyAt(row, ix.fields[e]), lower->value);
        return b < 0 || (b == 0 && !lower->inclusive);
    };
    const auto within = [&](quint32 row) {
        const int c = prefix(row);
        if (c != 0 || !upper)
            return c <= 0;
        const int b = dbf::compare(d->keyAt(row, ix.fields[e]), upper->value);
        return b < 0 || (b == 0 && upper->inclusive);
    };
    const auto first = std::partition_point(ix.rows->begin(), ix.rows->end(), before);
    const auto last = std::partition_point(first, ix.rows->end(), within);
    return {ix.rows, first - ix.rows->begin(), last - ix.rows->begin()};
}

void DbfTable::begin()
{
    refresh();
    d->inTransaction = true;
    d->undo.clear();
    d->changesWritten = false;
}

bool DbfTable::inTransaction() const { return d->inTransaction; }

int DbfTable::changeCount() const { return int(d->undo.size()); }

void DbfTable::undoTo(int mark)
{
    while (d->undo.size() > mark) {
        const Undo u = d->undo.takeLast();
        if (u.before.isEmpty()) {
            d->removeFromIndexes(u.row, [](const Index&) { return true; }, nullptr);
            if (d->tally)
                d->tally->deleted -= deletedFlag(d->pending.at(u.row).constData());
            d->pending.erase(u.row);
            d->count = u.row;
        } else {
            d->replaceRecord(u.row, u.before);
        }
    }
}

DbfChanges DbfTable::changes() const
{
    DbfChanges out{d->path, d->layout.headerLength, d->layout.recordLength, d->count, QDate::currentDate(), {}};
    QVector<qint64> rows;
    for (const Undo& u : std::as_const(d->undo))
        rows.append(u.row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (qsizetype i = 0; i < rows.size();) {
        qsizetype j = i + 1;
        while (j < rows.size() && rows[j] == rows[j - 1] + 1)
            ++j;
        DbfChanges::Run run{rows[i], {}};
        run.bytes.reserve((j - i) * d->layout.recordLength);
        for (; i < j; ++i)
            run.bytes.append(d->recordAt(rows[i]), d->layout.recordLength);
        out.runs.append(std::move(run));
    }
    return out;
}

void DbfTable::checkUnchangedOnDisk()
{
    if (d->stampNow() != d->stamp)
        d->fail(QStringLiteral("another program changed the file while this one was writing it"));
}

void DbfTable::writeChanges(const DbfChanges& changes)
{
    if (changes.headerLength != d->layout.headerLength || changes.recordLength != d->layout.recordLength)
        d->fail(QStringLiteral("the table's layout is not the one the changes were made for"));
    const QByteArray onDisk = d->readAt(0, dbf::kPrefixLength);
    const qint64 countOnDisk = onDisk.size() == dbf::kPrefixLength ? qFromLittleEndian<quint32>(onDisk.constData() + 4) : 0;
    for (const DbfChanges::Run& run : changes.runs)
        d->writeRecords(run.first, run.bytes);
    const qint64 newCount = qMax(countOnDisk, changes.count);
    if (changes.count >= countOnDisk)
        d->writeAt(d->layout.headerLength + newCount * d->layout.recordLength, QByteArray(1, dbf::kEndOfFile));
    d->writeAt(dbf::kDateAndCountOffset, dbf::dateAndCount(quint32(newCount), changes.lastUpdate));
    d->fileCount = qMax(d->fileCount, changes.count);
    d->lastUpdate = changes.lastUpdate;
    d->stamp = d->stampNow();
    d->changesWritten = true;
}

bool DbfTable::holds(const DbfChanges& changes) const
{
    if (d->count < changes.count)
        return false;
    const int length = d->layout.recordLength;
    for (const DbfChanges::Run& run : changes.runs)
        for (qint64 k = 0; k * length < run.bytes.size(); ++k) {
            const qint64 row = run.first + k;
            if (row >= d->count || std::memcmp(d->recordAt(row), run.bytes.constData() + k * length, size_t(length)) != 0)
                return false;
        }
    return true;
}

void DbfTable::end()
{
    // Writes neither written nor taken back leave the file unlike what was shown: what was
    // learnt from the rows shown is learnt again.
    if (!d->undo.isEmpty() && !d->changesWritten)
        d->dropIndexes();
    d->inTransaction = false;
    d->undo.clear();
    d->pending.clear();
    d->count = d->fileCount;
}

} // namespace kasomir
