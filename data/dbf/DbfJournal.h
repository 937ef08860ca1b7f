#pragma once

#include "data/dbf/DbfTable.h"

#include <QSet>
#include <QString>

namespace kasomir {

// The step journal of a folder of tables: the file "kasomir.journal" beside them. Before the
// tables of one transaction are written, its changes (the new bytes of every record it wrote and
// each table's new record count) are appended to the journal as one entry with a checksum and
// synced: that one sync makes the transaction durable. A program killed while it writes the
// tables leaves a complete entry, which recover() writes again at the next start; a program
// killed while it writes the entry leaves an incomplete one, which is ignored, and no table was
// touched yet. So every transaction lands whole or not at all.
//
// The table files themselves are synced only when the journal is emptied: when it has grown
// past a limit, when it is closed, and after recovering.
//
// A complete entry is checked whole against its tables before its first write
// (journalEntryProblem): one that fails (a table that is not in the folder, a count or run the
// table cannot hold) is passed over, named in the program's log, and the journal as it was is
// kept as "kasomir.journal.damaged"; the entries after it are still completed.
//
// Every open journal holds a shared lock on the file's first byte; only a journal that finds
// no other one open (an exclusive lock succeeds) recovers, so a second connection to the folder
// (another program, or a reader of ours) never replays the entries of a living one. Writing an
// entry and its tables holds an exclusive lock on the second byte, one writer at a time.
class DbfJournal {
public:
    // Opens the folder's journal and, when no other connection has it open, completes the steps
    // a killed program left: the complete entries are written into their tables, the tables
    // synced and the journal emptied. Throws DbfError when an entry's table cannot be opened or written.
    explicit DbfJournal(const QString& folder);
    ~DbfJournal();
    DbfJournal(const DbfJournal&) = delete;
    DbfJournal& operator=(const DbfJournal&) = delete;

    // Appends one transaction's changes and syncs the journal; throws DbfError.
    void write(const QVector<DbfChanges>& tables);
    // The tables of the last write() have been written: releases the lock.
    void written();
    // The tables of the last write() could not all be written: releases the lock, and the
    // journal is kept as it is (not emptied at close) for the next start to complete.
    void keepForRecovery();

    static QString fileName();
    // One entry as the journal holds it: a mark, the payload's length, the payload and its
    // checksum. An entry's payload starts 8 bytes in.
    static QByteArray framed(QByteArrayView payload);

private:
    void checkpoint();
    void recover();
    void keepCopy(const QByteArray& bytes) const;
    void open();

    QString path_;
    int fd_ = -1;
    bool keep_ = false;
    QSet<QString> unsynced_;
};

} // namespace kasomir
