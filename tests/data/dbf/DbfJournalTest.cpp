/*
 * Recovers table folders whose journal holds a damaged entry, and checks that such an entry
 * changes no table while intact ones are still carried out. JournalSample supplies a folder with a
 * table and its journal. A test cuts out a payload, lets a Damage alter it, frames it again and
 * writes the journal back. Constructing a DbfJournal on the folder then runs the recovery, so
 * files are hashed and the log capture is started before that point.
 */
#include "data/dbf/DbfJournal.h"

#include "JournalSample.h"
#include "tests/support/LogCapture.h"

#include <QCryptographicHash>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace kasomir::test {
namespace {

// Reads the whole file, so equal hashes before and after a recovery mean the contents did not
// change.
QByteArray hashOf(const QString& path)
{
    return QCryptographicHash::hash(testfiles::readFile(path), QCryptographicHash::Sha256);
}

// One way to spoil an entry: apply() edits the payload in place, and reason is a piece of the text
// the log must then contain.
struct Damage {
    const char* name;
    std::function<void(QByteArray& payload)> apply;
    const char* reason;
};

const Damage kDamages[] = {
    {"a count of 4,000,000,000",
     [](QByteArray& p) { qToLittleEndian<quint32>(4000000000u, p.data() + JournalSample::countOffset(p)); },
     "the count 4000000000 leaves record"},
    {"a file that is not one of the tables",
     [](QByteArray& p) { p.replace(JournalSample::kNameOffset, 11, "vlasnik.ini"); }, "is not a table's file name"},
    {"a table that is not in the folder",
     [](QByteArray& p) { p.replace(JournalSample::kNameOffset, 11, "nemaga1.dbf"); }, "the folder holds no table"},
    {"a name with a path", [](QByteArray& p) { p.replace(JournalSample::kNameOffset, 11, "../rtikli.dbf"); },
     "cannot be decoded"},
    {"runs beyond the count",
     [](QByteArray& p) { qToLittleEndian<quint32>(2, p.data() + JournalSample::countOffset(p)); }, "beyond the count"},
    {"another table's header length",
     [](QByteArray& p) {
         // The header length is a 16-bit little-endian number that starts four bytes before the
         // count. One more than the real value is enough to make it differ from the table's
         // header.
         char* length = p.data() + JournalSample::countOffset(p) - 4;
         qToLittleEndian<quint16>(qFromLittleEndian<quint16>(length) + 1, length);
     },
     "the changes were made for"},
    {"a record without its deletion flag", [](QByteArray& p) { p[JournalSample::countOffset(p) + 20] = 'X'; },
     "no valid deletion flag"},
};

// Each entry is checked whole before its first write: a damaged one writes nothing, is named in
// the log and kept in a copy of the journal, and does not stop the start.
TEST(DbfJournalCheck, DamagedEntryWritesNothingAndIsNamedInTheLog)
{
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.name);
        const JournalSample sample;
        const QByteArray journal = sample.journalBytes();
        QByteArray payload = JournalSample::payloadAt(journal);
        d.apply(payload);
        // The altered payload gets a frame of its own, so the entry has to be refused for what it
        // says, which is what the expected reasons describe.
        testfiles::writeFile(sample.journalPath(), DbfJournal::framed(payload));
        // One of the damages names this file as its target. It has to exist, so that a write to it
        // would show up in its hash.
        const QString other = sample.dir.filePath(QStringLiteral("vlasnik.ini"));
        testfiles::writeFile(other, "Prodavnica\n");
        const QByteArray table = hashOf(sample.tablePath());
        const QByteArray otherHash = hashOf(other);
        const qint64 size = QFileInfo(sample.tablePath()).size();
        LogCapture log;
        // The object lives just for this statement; its construction does the recovery, and a
        // damaged entry must not make it throw.
        EXPECT_NO_THROW(DbfJournal recovered(sample.dir.path()));
        EXPECT_EQ(hashOf(sample.tablePath()), table);
        EXPECT_EQ(QFileInfo(sample.tablePath()).size(), size);
        EXPECT_EQ(hashOf(other), otherHash);
        // The journal holds a single entry, so it is step 1 and begins at byte 0.
        EXPECT_TRUE(LogCapture::all().contains(QLatin1String("step 1 (at byte 0) is damaged and passed over")))
            << LogCapture::all().toStdString();
        EXPECT_TRUE(LogCapture::all().contains(QLatin1String(d.reason))) << LogCapture::all().toStdString();
        EXPECT_EQ(testfiles::readFile(sample.journalPath() + QStringLiteral(".damaged")), DbfJournal::framed(payload));
        EXPECT_NO_THROW(DbfTable::open(sample.tablePath()));
    }
}

TEST(DbfJournalCheck, EntriesAfterADamagedOneAreStillCompleted)
{
    // Recovers an undamaged sample first to learn which table bytes its entry should produce.
    const JournalSample whole;
    { DbfJournal recovered(whole.dir.path()); }
    const QByteArray replayed = whole.tableBytes();
    // If the entry left the table as it was, the comparison further down would hold even when
    // nothing had been replayed.
    ASSERT_NE(replayed, JournalSample().tableBytes()) << "the sample's entry changes the table";

    const JournalSample sample(2);
    const QByteArray journal = sample.journalBytes();
    QByteArray first = JournalSample::payloadAt(journal);
    // The cut is worked out from the payload before it is damaged, so rest begins exactly where
    // the second entry does.
    const QByteArray rest = journal.mid(JournalSample::entryLength(first));
    kDamages[0].apply(first);
    testfiles::writeFile(sample.journalPath(), DbfJournal::framed(first) + rest);
    LogCapture log;
    { DbfJournal recovered(sample.dir.path()); }
    // The second entry alone must lead to the same table as the undamaged sample did.
    EXPECT_EQ(sample.tableBytes(), replayed);
    EXPECT_TRUE(LogCapture::all().contains(QLatin1String("step 1"))) << LogCapture::all().toStdString();
    EXPECT_FALSE(LogCapture::all().contains(QLatin1String("step 2"))) << LogCapture::all().toStdString();
    // A refused entry does not keep the journal from being emptied, so the next start does not
    // meet it again.
    EXPECT_EQ(QFileInfo(sample.journalPath()).size(), 0) << "the journal is emptied";
}

} // namespace
} // namespace kasomir::test
