#pragma once

#include "data/dbf/DbfError.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>
#include <vector>

namespace kasomir {

namespace dbf {
struct KeyValue;
}

// One field of a table. Types:
//   'C' text, fixed width `length` (1..254), blank padded, Windows-1251; read with trailing blanks trimmed
//   'N' number as right-aligned ASCII, `length` 1..20 with `decimals` (0, or at most length - 2)
//   'I' 32-bit integer     'L' logical        'D' date         'T' date-time
//   'B' double             'Y' currency (four decimals)
// The fixed types (I L D T B Y) take their width from the type; pass length 0 or the right width.
// `nullable` fields may hold no value (null), the others refuse it.
struct DbfField {
    QString name;
    char type = 'C';
    int length = 0;
    int decimals = 0;
    bool nullable = false;

    bool operator==(const DbfField&) const = default;
};

// One end of a range of key values: the value and whether it belongs to the range.
struct DbfKeyBound;

// Rows of an index in key order: positions begin..end-1 of `rows` (record numbers from 0).
struct DbfKeyRange {
    std::shared_ptr<const std::vector<quint32>> rows;
    qint64 begin = 0;
    qint64 end = 0;
};

// The changes of one transaction to one table, as the step journal keeps them: runs of
// consecutive records (their new bytes) and the record count after the transaction.
struct DbfChanges {
    struct Run {
        qint64 first = 0;
        QByteArray bytes; // whole records
    };
    QString path;
    int headerLength = 0;
    int recordLength = 0;
    qint64 count = 0;
    QDate lastUpdate;
    QVector<Run> runs;
};

// A Visual FoxPro free table in one .dbf file (type 0x30, code page mark 0xC9).
//
// Rows are numbered from 0 here; SQL sees row n as rowid n + 1, FoxPro's record number.
// Values as QVariant: null for no value; C -> QString; N -> qint64 without decimals, double with;
// I -> qint64; L -> bool; D -> QDate; T -> QDateTime; B, Y -> double. Date-times are wall-clock
// values carried with Qt::UTC so that no time-zone rule shifts them; only their date() and time()
// are meant. A blank N, L or D and an all-zero T read as null, as FoxPro shows them.
// Writes take the same types; numbers may also come as text ("12.5"), dates as "YYYY-MM-DD",
// date-times as "YYYY-MM-DD HH:MM:SS" (or a QDate, meaning midnight). Numbers are rounded to the
// field's decimals (half away from zero), date-times to whole seconds (the fraction dropped).
// A value that does not fit its field is refused with a DbfError, never cut.
//
// Outside a transaction every write goes straight to the file: the record first, then the
// header's record count and last-update date, so a process killed in between leaves the old count
// and a valid file. Inside one (begin() .. end()) writes change only the records in memory, which
// every read sees; changes() gives what to write, writeChanges() writes it, undoTo() takes the
// latest writes back.
// Records are read from the file when they are used, a bounded number of pages of them kept
// (dbf::RecordPages), so that a table of any size takes little memory; the transaction's writes
// are kept beside them until they are written. refresh() forgets the pages when the file changed
// on disk.
//
// Indexes over some fields (addIndex) are built in one pass over the file the first time they
// are asked for (by their first field alone while the look-ups need no more, else by all their
// fields, built again when one needs more), and kept in step with every write of ours and with
// writes taken back. Rows another program appended join them; any other change by another
// program (told by the file's print, dbf::recordPrint) has them built again when next asked for.
// All failures throw DbfError with a message that names the file.
class DbfTable {
public:
    // Creates a new empty table; refuses a path that exists and invalid field lists.
    static DbfTable create(const QString& path, const QVector<DbfField>& fields);
    // Opens a table, validating its header; a damaged file throws DbfError.
    static DbfTable open(const QString& path);

    DbfTable(DbfTable&&) noexcept;
    DbfTable& operator=(DbfTable&&) noexcept;
    ~DbfTable();

    const QString& path() const;
    const QVector<DbfField>& fields() const;
    int fieldIndex(QStringView name) const; // ignoring case; -1 when there is none
    qint64 recordCount() const;
    QDate lastUpdate() const;
    int headerLength() const;
    int recordLength() const;

    bool isDeleted(qint64 row) const;
    // The rows not marked deleted, and the last of them (-1 when there is none). The first call
    // reads every record (unless an index was built), the later ones none: the count of deleted
    // rows is kept with the indexes.
    qint64 visibleRowCount();
    qint64 lastVisibleRow();
    QVariant value(qint64 row, int field) const;
    QVector<QVariant> record(qint64 row) const;
    // The value as SQL compares it (dbf::KeyValue): text as UTF-8, numbers, or no value.
    dbf::KeyValue key(qint64 row, int field) const;

    // Appends a record (one value per field, in field order) and returns its row.
    qint64 append(const QVector<QVariant>& values);
    void update(qint64 row, const QVector<QVariant>& values);
    void markDeleted(qint64 row);

    // Rereads the header and records when another writer changed the file since the last read.
    // Inside a transaction the records in memory stay as they are.
    void refresh();

    // Declares an index over the fields (in key order); returns its number.
    int addIndex(const QVector<int>& fields);
    int indexCount() const;
    // Begins, on threads of its own, the pass over a large table's rows that its first count or
    // its first index makes, so that the pass is under way or done when first needed; called
    // once the indexes are declared. What it tells is used only if the file is then unchanged.
    void prepare();
    const QVector<int>& indexFields(int index) const;
    // The rows whose first equal.size() key fields equal `equal` and whose next key field lies
    // within the bounds (either may be missing); no row when a value compared is null.
    // The rows come in the order of the key fields compared and of the first `orderedFields`;
    // rows alike in those come by record number or by further key fields.
    DbfKeyRange keyRange(int index, const QVector<dbf::KeyValue>& equal, const DbfKeyBound* lower,
                         const DbfKeyBound* upper, int orderedFields);
    DbfKeyRange wholeIndex(int index, int orderedFields);

    // Starts a transaction on the file as it is now (rereading it when another writer changed it).
    void begin();
    bool inTransaction() const;
    // The number of writes of the transaction so far: a mark for undoTo().
    int changeCount() const;
    void undoTo(int mark);
    // The transaction's changes; no runs when it changed nothing.
    DbfChanges changes() const;
    // Throws DbfError when another program changed the file since it was read.
    void checkUnchangedOnDisk();
    // Writes changes to the file: records, end-of-file mark, then count and date. The count never
    // shrinks, so rows another program appended meanwhile stay.
    void writeChanges(const DbfChanges& changes);
    // Whether the records read hold the changes already (and at least their record count).
    bool holds(const DbfChanges& changes) const;
    void end();

private:
    struct State;
    explicit DbfTable(std::unique_ptr<State> state);
    std::unique_ptr<State> d;
};

} // namespace kasomir
