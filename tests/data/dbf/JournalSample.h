#pragma once

#include "DbfTestSupport.h"

#include "data/dbf/DbfJournal.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>

namespace kasomir::test {

// A folder whose step journal holds complete entries that its table "artikli.dbf" does not
// hold yet, as a program killed before it wrote the table leaves it: each entry changes the
// first record and appends two.
class JournalSample {
public:
    explicit JournalSample(int entries = 1)
    {
        DbfTable t = DbfTable::create(tablePath(), everyTypeFields());
        t.append(fullRow());
        t.append(nullRow());
        DbfJournal journal(dir.path());
        for (int i = 0; i < entries; ++i) {
            t.begin();
            t.update(0, nullRow());
            t.append(fullRow());
            t.append(fullRow());
            const DbfChanges changes = t.changes();
            t.undoTo(0);
            t.end();
            journal.write({changes});
            journal.written();
        }
        journal.keepForRecovery();
    }
    QString tablePath() const { return dir.filePath(QStringLiteral("artikli.dbf")); }
    QString journalPath() const { return dir.filePath(DbfJournal::fileName()); }
    QByteArray tableBytes() const { return testfiles::readFile(tablePath()); }
    QByteArray journalBytes() const { return testfiles::readFile(journalPath()); }

    // The payload of the journal's entry that starts at byte `at`, and where the next begins.
    static QByteArray payloadAt(const QByteArray& journal, qsizetype at = 0)
    {
        return journal.mid(at + 8, qFromLittleEndian<quint32>(journal.constData() + at + 4));
    }
    static qsizetype entryLength(const QByteArray& payload) { return payload.size() + 16; }

    // Where the first table's record count stands in a payload.
    static qsizetype countOffset(const QByteArray& payload) { return 8 + qFromLittleEndian<quint16>(payload.constData() + 2); }
    // Where the first table's name stands in a payload.
    static constexpr qsizetype kNameOffset = 4;

    QTemporaryDir dir;
};

} // namespace kasomir::test
