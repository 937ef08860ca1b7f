#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <algorithm>
#include <type_traits>
#include <vector>

namespace kasomir::dbf {

// The records of a table file, read when they are asked for: small pages of whole records are
// read with pread and a bounded number of them kept, so that a table of any size holds at most
// kMostPages * kPageBytes of its records in memory. Rows looked up here and there cost a small
// page each; pages asked for one after the other are read kReadAhead at a time. The file is
// never mapped: another program that shortens it makes a read fail with a DbfError, never the
// process.
class RecordPages {
public:
    static constexpr qint64 kPageBytes = 4 * 1024;
    static constexpr int kMostPages = 1024;
    static constexpr int kReadAhead = 16;
    static constexpr qint64 kScanBytes = 1024 * 1024; // what a scan reads at once

    // The file's records begin at `firstByte`, `recordLength` bytes each; every page is forgotten.
    void reset(int fd, qint64 firstByte, int recordLength, const QString& path);

    // The bytes of record `row`, which must be one of the file's first `rowsInFile`. The pointer
    // stays valid until the next call of record(), forget() or written().
    const char* record(qint64 row, qint64 rowsInFile);

    // Records written to the file from row `first` on: the pages held take their new bytes.
    void written(qint64 first, QByteArrayView records);

    // Forgets every page (the file changed under them).
    void forget();

    // Calls `each(row, bytes)` for the rows from..to-1 in order, reading the file in large
    // chunks past the pages kept (a scan of every row leaves the pages as they were). An `each`
    // that returns a bool stops the scan by returning false; the scan then returns false.
    template <class Each>
    bool scan(qint64 from, qint64 to, Each&& each) const
    {
        const qint64 rowsPerChunk = std::max<qint64>(1, kScanBytes / recordLength_);
        QByteArray chunk;
        for (qint64 first = from; first < to; first += rowsPerChunk) {
            const qint64 rows = std::min(rowsPerChunk, to - first);
            read(first, rows, chunk);
            for (qint64 k = 0; k < rows; ++k) {
                if constexpr (std::is_same_v<std::invoke_result_t<Each&, qint64, const char*>, bool>) {
                    if (!each(first + k, chunk.constData() + k * recordLength_))
                        return false;
                } else {
                    each(first + k, chunk.constData() + k * recordLength_);
                }
            }
        }
        return true;
    }

private:
    struct Page {
        qint64 number = -1;
        qint64 rows = 0;
        bool used = false; // asked for since the clock hand last passed
        QByteArray bytes;
    };

    // Reads `rows` records from row `first` into `into`; a short read is a truncated file.
    void read(qint64 first, qint64 rows, QByteArray& into) const;
    // Reads pages from `number` on (kReadAhead of them when the pages before were read one after
    // the other) and returns the slot of page `number`.
    int load(qint64 number, qint64 rowsInFile);
    // A slot for a page: a free one, or the first the clock hand finds not used since it passed.
    int freeSlot();
    [[noreturn]] void fail(const QString& problem) const;

    int fd_ = -1;
    qint64 firstByte_ = 0;
    int recordLength_ = 1;
    qint64 rowsPerPage_ = 1;
    QString path_;
    std::vector<Page> pages_;
    QHash<qint64, int> slotOf_; // page number -> index in pages_
    int last_ = -1;             // the slot of the latest record(), tried first
    int hand_ = 0;
    qint64 nextInSequence_ = -1; // the page after those read last
    QByteArray run_;             // pages read at once, before they are shared out to their slots
};

// A record's print: a hash of its bytes and its row. The sum of the prints of a table's rows
// changes when any row's bytes change (up to hash collisions), and follows a write of one row
// by taking its old print out and its new one in.
quint64 recordPrint(qint64 row, const char* bytes, int length);

} // namespace kasomir::dbf
