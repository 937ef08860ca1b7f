#include "data/dbf/DbfRecordPages.h"

#include "data/dbf/DbfError.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

namespace kasomir::dbf {

namespace {

// What a scan reads at once.
constexpr qint64 kScanBytes = 1024 * 1024;

} // namespace

void RecordPages::reset(int fd, qint64 firstByte, int recordLength, const QString& path)
{
    fd_ = fd;
    firstByte_ = firstByte;
    recordLength_ = std::max(1, recordLength);
    rowsPerPage_ = std::max<qint64>(1, kPageBytes / recordLength_);
    path_ = path;
    forget();
}

void RecordPages::forget()
{
    pages_.clear();
    slotOf_.clear();
    last_ = -1;
}

void RecordPages::fail(const QString& problem) const { throw DbfError(path_ + QStringLiteral(": ") + problem); }

void RecordPages::read(qint64 first, qint64 rows, QByteArray& into) const
{
    const qint64 length = rows * recordLength_;
    into.resize(length);
    const qint64 offset = firstByte_ + first * recordLength_;
    qint64 done = 0;
    while (done < length) {
        const ssize_t n = ::pread(fd_, into.data() + done, size_t(length - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail(QStringLiteral("cannot read: ") + QString::fromLocal8Bit(strerror(errno)));
        if (n == 0)
            fail(QStringLiteral("the file is truncated: the records end early"));
        done += n;
    }
}

const char* RecordPages::record(qint64 row, qint64 rowsInFile)
{
    const qint64 number = row / rowsPerPage_;
    const qint64 within = row - number * rowsPerPage_;
    if (last_ >= 0 && pages_[size_t(last_)].number == number && within < pages_[size_t(last_)].rows) {
        Page& page = pages_[size_t(last_)];
        page.lastUse = ++uses_;
        return page.bytes.constData() + within * recordLength_;
    }
    int slot = slotOf_.value(number, -1);
    if (slot < 0 || within >= pages_[size_t(slot)].rows) {
        if (slot < 0) {
            if (pages_.size() < size_t(kMostPages)) {
                pages_.emplace_back();
                slot = int(pages_.size()) - 1;
            } else {
                slot = int(std::min_element(pages_.begin(), pages_.end(),
                                            [](const Page& a, const Page& b) { return a.lastUse < b.lastUse; }) -
                           pages_.begin());
                slotOf_.remove(pages_[size_t(slot)].number);
            }
        }
        Page& page = pages_[size_t(slot)];
        page.number = -1;
        const qint64 first = number * rowsPerPage_;
        const qint64 rows = std::min(rowsPerPage_, rowsInFile - first);
        if (within >= rows) {
            slotOf_.remove(number);
            fail(QStringLiteral("there is no record %1 in the file (it holds %2)").arg(row + 1).arg(rowsInFile));
        }
        try {
            read(first, rows, page.bytes);
        } catch (...) {
            slotOf_.remove(number);
            throw;
        }
        page.number = number;
        page.rows = rows;
        slotOf_.insert(number, slot);
    }
    last_ = slot;
    Page& page = pages_[size_t(slot)];
    page.lastUse = ++uses_;
    return page.bytes.constData() + within * recordLength_;
}

void RecordPages::written(qint64 first, QByteArrayView records)
{
    const qint64 rows = records.size() / recordLength_;
    for (auto it = slotOf_.begin(); it != slotOf_.end();) {
        Page& page = pages_[size_t(it.value())];
        const qint64 pageFirst = page.number * rowsPerPage_;
        const qint64 from = std::max(first, pageFirst);
        const qint64 to = std::min(first + rows, pageFirst + rowsPerPage_);
        if (from >= to) {
            ++it;
            continue;
        }
        if (to > pageFirst + page.rows) {
            // The write reaches past the rows the page holds: read again when next asked for.
            page.number = -1;
            if (last_ == it.value())
                last_ = -1;
            it = slotOf_.erase(it);
            continue;
        }
        std::memcpy(page.bytes.data() + (from - pageFirst) * recordLength_,
                    records.data() + (from - first) * recordLength_, size_t((to - from) * recordLength_));
        ++it;
    }
}

void RecordPages::scan(qint64 from, qint64 to, const std::function<void(qint64, const char*)>& each) const
{
    const qint64 rowsPerChunk = std::max<qint64>(1, kScanBytes / recordLength_);
    QByteArray chunk;
    for (qint64 first = from; first < to; first += rowsPerChunk) {
        const qint64 rows = std::min(rowsPerChunk, to - first);
        read(first, rows, chunk);
        for (qint64 k = 0; k < rows; ++k)
            each(first + k, chunk.constData() + k * recordLength_);
    }
}

quint64 recordPrint(qint64 row, const char* bytes, int length)
{
    // Each word's product is independent of the others, so that a table's print costs little
    // more than reading it.
    constexpr quint64 kWord = 0x9e3779b97f4a7c15ULL;
    quint64 h = (quint64(row) + 1) * 0xc2b2ae3d27d4eb4fULL + quint64(length);
    int i = 0;
    for (; i + 8 <= length; i += 8) {
        quint64 word;
        std::memcpy(&word, bytes + i, 8);
        h = std::rotl(h + word * kWord, 31);
    }
    quint64 tail = 0;
    std::memcpy(&tail, bytes + i, size_t(length - i));
    h = std::rotl(h + tail * kWord, 31);
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    return h ^ (h >> 29);
}

} // namespace kasomir::dbf
