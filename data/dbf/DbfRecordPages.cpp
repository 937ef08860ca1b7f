/*
 * Serves single records out of a cache of pages, filled from the file descriptor on a miss, and
 * hashes records into prints. A look-up tries the slot used last, then the map from page number to
 * slot, and only then reads one page or a run of them into slots won by a clock sweep. The map and
 * the page numbers kept in the slots must agree, so whatever evicts or drops a page changes both.
 * A reset has to come before the first read, and each write to the file must be reported, or held
 * pages go on giving the old bytes.
 */
#include "data/dbf/DbfRecordPages.h"

#include "data/dbf/DbfError.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

namespace kasomir::dbf {

void RecordPages::reset(int fd, qint64 firstByte, int recordLength, const QString& path)
{
    fd_ = fd;
    firstByte_ = firstByte;
    recordLength_ = std::max(1, recordLength);
    // A record longer than a page still gets a page to itself; records of 100 bytes go 40 to a
    // page, which then takes 4000 bytes.
    rowsPerPage_ = std::max<qint64>(1, kPageBytes / recordLength_);
    path_ = path;
    forget();
}

void RecordPages::forget()
{
    pages_.clear();
    slotOf_.clear();
    last_ = -1;
    hand_ = 0;
    nextInSequence_ = -1;
}

void RecordPages::fail(const QString& problem) const { throw DbfError(path_ + QStringLiteral(": ") + problem); }

void RecordPages::read(qint64 first, qint64 rows, QByteArray& into) const
{
    const qint64 length = rows * recordLength_;
    into.resize(length);
    const qint64 offset = firstByte_ + first * recordLength_;
    qint64 done = 0;
    while (done < length) {
        // pread may return fewer bytes than asked, hence the loop; it takes its own offset, so
        // scans on several threads can share the descriptor.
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

int RecordPages::freeSlot()
{
    if (pages_.size() < size_t(kMostPages)) {
        pages_.emplace_back();
        return int(pages_.size()) - 1;
    }
    for (;;) {
        Page& page = pages_[size_t(hand_)];
        const int slot = hand_;
        hand_ = (hand_ + 1) % int(pages_.size());
        // A used page gets one more turn. The sweep ends because a full turn clears every mark.
        if (page.used && page.number >= 0) {
            page.used = false;
            continue;
        }
        if (page.number >= 0)
            slotOf_.remove(page.number);
        page.number = -1;
        if (last_ == slot)
            last_ = -1;
        return slot;
    }
}

int RecordPages::load(qint64 number, qint64 rowsInFile)
{
    const qint64 first = number * rowsPerPage_;
    if (first >= rowsInFile)
        fail(QStringLiteral("there is no record %1 in the file (it holds %2)").arg(first + 1).arg(rowsInFile));
    // Rounded up so that a short last page counts: with 40 rows to a page and 100 in the file,
    // page 2 begins at row 80, leaving one page of 20 rows.
    const qint64 pagesLeft = (rowsInFile - first + rowsPerPage_ - 1) / rowsPerPage_;
    const qint64 count = std::min<qint64>(number == nextInSequence_ ? kReadAhead : 1, pagesLeft);
    const qint64 rows = std::min(count * rowsPerPage_, rowsInFile - first);
    // Cleared first, so that a read that throws leaves no sequence behind to trigger read-ahead.
    nextInSequence_ = -1;
    read(first, rows, run_);
    nextInSequence_ = number + count;
    int wanted = -1;
    for (qint64 k = 0; k < count; ++k) {
        const qint64 n = number + k;
        // A page of the run may be held already; reusing its slot keeps each page in one place.
        int slot = slotOf_.value(n, -1);
        if (slot < 0) {
            slot = freeSlot();
            slotOf_.insert(n, slot);
        }
        Page& page = pages_[size_t(slot)];
        page.number = n;
        page.rows = std::min(rowsPerPage_, rows - k * rowsPerPage_);
        // Pages read ahead start unmarked, so the clock takes them first unless they are asked
        // for.
        page.used = k == 0;
        page.bytes.resize(page.rows * recordLength_);
        std::memcpy(page.bytes.data(), run_.constData() + k * rowsPerPage_ * recordLength_, size_t(page.bytes.size()));
        if (k == 0)
            wanted = slot;
    }
    return wanted;
}

const char* RecordPages::record(qint64 row, qint64 rowsInFile)
{
    const qint64 number = row / rowsPerPage_;
    const qint64 within = row - number * rowsPerPage_;
    int slot = last_;
    // A held last page may be shorter than the row needs once the file has grown; it is then
    // loaded again.
    if (slot < 0 || pages_[size_t(slot)].number != number || within >= pages_[size_t(slot)].rows) {
        slot = slotOf_.value(number, -1);
        if (slot < 0 || within >= pages_[size_t(slot)].rows)
            slot = load(number, rowsInFile);
        if (within >= pages_[size_t(slot)].rows)
            fail(QStringLiteral("there is no record %1 in the file (it holds %2)").arg(row + 1).arg(rowsInFile));
    }
    last_ = slot;
    Page& page = pages_[size_t(slot)];
    page.used = true;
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
        // With rows 80 to 99 held as a short page, a write of row 100 gives 101 > 100, and the
        // page is dropped.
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

quint64 recordPrint(qint64 row, const char* bytes, int length)
{
    // Two chains over alternate words, each word's product independent of the others, so that a
    // table's print costs little more than reading it; the last bytes of a record whose length
    // is no multiple of eight are read as its last whole word.
    constexpr quint64 kWord = 0x9e3779b97f4a7c15ULL;
    // The row goes into the seed, so equal bytes in different rows give different starting values.
    quint64 h = (quint64(row) + 1) * 0xc2b2ae3d27d4eb4fULL + quint64(length);
    quint64 g = 0;
    const auto word = [bytes](int at) {
        quint64 w;
        std::memcpy(&w, bytes + at, 8);
        return w;
    };
    int i = 0;
    for (; i + 16 <= length; i += 16) {
        h = std::rotl(h + word(i) * kWord, 31);
        g = std::rotl(g + word(i + 8) * kWord, 31);
    }
    if (i + 8 <= length) {
        h = std::rotl(h + word(i) * kWord, 31);
        i += 8;
    }
    if (i < length) {
        quint64 tail = 0;
        // For 20 bytes the loop takes 0 to 15 and this word 12 to 19; the overlap avoids reading
        // past the record.
        if (length >= 8)
            tail = word(length - 8);
        else
            for (int k = 0; k < length; ++k)
                tail |= quint64(static_cast<unsigned char>(bytes[k])) << (8 * k);
        g = std::rotl(g + tail * kWord, 31);
    }
    h ^= std::rotl(g, 17) * 0x94d049bb133111ebULL;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    return h ^ (h >> 29);
}

} // namespace kasomir::dbf
