// Every reader of outside input, fed mutations of a valid sample: each case must be read or
// refused with the reader's message, never crash, trip a sanitizer or let an exception other
// than the reader's own escape; what is refused leaves the files as they were (by hash), and
// what is read can be written again and reads back the same.

#include "Mutator.h"

#include "backoffice/artikli/ArtbonFile.h"
#include "backoffice/csv/CsvNumbers.h"
#include "core/csv/CSVGet.h"
#include "core/csv/CsvFile.h"
#include "data/dbf/DbfJournal.h"
#include "data/dbf/DbfTable.h"
#include "data/mirror/ArticleMirrorFile.h"
#include "device/Frames.h"
#include "settings/KonfiguracijaFile.h"
#include "tests/data/dbf/JournalSample.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>

namespace kasomir::test {
namespace {

// Takes a digest of the whole contents, so comparing it before and after a read shows whether the
// reader altered a single byte.
QByteArray hashOf(const QString& path)
{
    return QCryptographicHash::hash(testfiles::readFile(path), QCryptographicHash::Sha256);
}

// Reads every value of every record; a value the table cannot give is its DbfError.
void readEveryValue(const DbfTable& t)
{
    // The row limit comes from the table itself, so a mutated header that still opens decides how
    // far this walks.
    for (qint64 row = 0; row < t.recordCount(); ++row)
        for (int field = 0; field < t.fields().size(); ++field) {
            // The try sits inside the inner loop, so one value that cannot be given does not hide
            // the ones after it. An exception of another type passes through and fails the test.
            try {
                (void)t.value(row, field);
            } catch (const DbfError&) {
            }
        }
}

TEST(ReadersFuzz, DbfHeaderAndRecords)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("artikli.dbf"));
    {
        // The scope closes the table before its bytes are read as the sample. The three records
        // cover full, null and deleted rows; markDeleted takes what append returned for the third.
        DbfTable t = DbfTable::create(path, everyTypeFields());
        t.append(fullRow());
        t.append(nullRow());
        t.markDeleted(t.append(fullRow()));
    }
    const QByteArray valid = testfiles::readFile(path);
    Mutator mutator(20261227);
    int opened = 0;
    for (int round = 0; round < 1500; ++round) {
        const QByteArray bytes = mutator.mutate(valid);
        testfiles::writeFile(path, bytes);
        const QByteArray before = hashOf(path);
        // readEveryValue keeps the DbfError of a single value to itself, so the handler below
        // deals with the refusal of the table as a whole, whose message has to begin with the
        // path.
        try {
            const DbfTable t = DbfTable::open(path);
            readEveryValue(t);
            ++opened;
        } catch (const DbfError& e) {
            ASSERT_TRUE(e.message().startsWith(path)) << "round " << round << ": " << e.what();
        }
        // By now the table has gone out of scope, so a write made while closing it would show up
        // here as well.
        ASSERT_EQ(hashOf(path), before) << "round " << round << ": reading changed the file";
    }
    // Guards against a hollow pass: if every mutation were refused, readEveryValue would never
    // have run.
    EXPECT_GT(opened, 0) << "no mutation left a table that opens";
}

TEST(ReadersFuzz, JournalEntries)
{
    const JournalSample sample;
    const QByteArray table = sample.tableBytes();
    const QByteArray journal = sample.journalBytes();
    const QByteArray payload = JournalSample::payloadAt(journal);
    // Confirms that the sample journal is exactly one entry with nothing after it. Otherwise
    // framing a mutated payload below would not rebuild a comparable journal.
    ASSERT_EQ(JournalSample::entryLength(payload), journal.size());
    Mutator mutator(4000000000u);
    int passedOver = 0;
    int replayed = 0;
    for (int round = 0; round < 600; ++round) {
        // Recovery may write the table, so every round gets its own folder with an undamaged table
        // and one journal.
        QTemporaryDir dir;
        const QString tablePath = dir.filePath(QStringLiteral("artikli.dbf"));
        testfiles::writeFile(tablePath, table);
        // Most cases keep the entry's checksum right, so the contents themselves are checked.
        const QByteArray damaged = mutator.below(5) == 0 ? mutator.mutate(journal)
                                                         : DbfJournal::framed(mutator.mutate(payload));
        testfiles::writeFile(dir.filePath(DbfJournal::fileName()), damaged);
        const QByteArray before = hashOf(tablePath);
        // The capture has to exist before recovery starts, because an entry that is passed over is
        // known here only by its log message.
        LogCapture log;
        bool refused = false;
        try {
            // Constructing the journal is what runs recovery. The object ends with the try block,
            // so the table is hashed after the journal has let go of it.
            DbfJournal recovered(dir.path());
        } catch (const DbfError& e) {
            refused = true;
            ASSERT_TRUE(e.message().contains(dir.path())) << "round " << round << ": " << e.what();
        }
        // An entry has three ways to end: refused by an exception, passed over with a log message,
        // or accepted. The first two must leave the table byte for byte as it was.
        const bool skipped = LogCapture::contains(QLatin1String("passed over"));
        passedOver += skipped;
        if (refused || skipped) {
            ASSERT_EQ(hashOf(tablePath), before) << "round " << round << ": a refused entry wrote the table";
        } else {
            // Counts an accepted entry only if the table's bytes changed; one that rewrites what
            // was already there does not prove a replay.
            replayed += hashOf(tablePath) != before;
            try {
                // A damaged value is tolerated inside readEveryValue, but a table that no longer
                // opens after a replay is a failure.
                readEveryValue(DbfTable::open(tablePath));
            } catch (const DbfError& e) {
                FAIL() << "round " << round << ": a replayed entry left a table that does not open: " << e.what();
            }
        }
        // Bounds what a mutated position or length can do: a replay may add at most 1024 bytes to
        // the original table.
        ASSERT_LE(QFileInfo(tablePath).size(), table.size() + 1024) << "round " << round << ": the table grew";
    }
    EXPECT_GT(passedOver, 0);
    EXPECT_GT(replayed, 0) << "no mutation left an entry that replays";
}

QByteArray mirrorSample()
{
    // The sample is made by the mirror file's own save, so it has the real format. Its rows bring
    // a tab and a backslash in a name, Cyrillic letters, an empty barcode and a zero price.
    QTemporaryDir dir;
    ArticleMirror mirror;
    (void)mirror.replaceAll({ArticleMirror::testRow(),
                             {QStringLiteral("0000000000123"), 12, QStringLiteral("8601234567899"),
                              QStringLiteral("HLEB\tBELI\\"), 45.5, 2},
                             {QStringLiteral("77"), 704, QString(), QStringLiteral("Ћевапи"), 0, 8}});
    // EXPECT is used because gtest's ASSERT macros return without a value and cannot stand in a
    // function that returns one.
    EXPECT_EQ(ArticleMirrorFile(dir.path()).save(mirror), QString());
    return testfiles::readFile(QDir(dir.path()).filePath(QLatin1String(ArticleMirrorFile::kFileName)));
}

std::vector<MirrorRow> rowsOf(const ArticleMirror& mirror)
{
    // Copies the rows out, so they can still be compared after the mirror has been loaded again.
    std::vector<MirrorRow> rows;
    for (int i = 0; i < mirror.count(); ++i)
        rows.push_back(mirror.at(i));
    return rows;
}

bool sameRows(const std::vector<MirrorRow>& a, const std::vector<MirrorRow>& b)
{
    // With both end iterators given, std::equal also fails on different lengths. Prices are
    // compared exactly, so a price must survive the text file without losing a bit.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const MirrorRow& x, const MirrorRow& y) {
        return x.KSIFRA == y.KSIFRA && x.SIFRA == y.SIFRA && x.BARKOD == y.BARKOD && x.NAZIV == y.NAZIV
               && x.CENA == y.CENA && x.PORESKA_GRUPA == y.PORESKA_GRUPA;
    });
}

TEST(ReadersFuzz, ArticleMirror)
{
    const QByteArray valid = mirrorSample();
    QTemporaryDir dir;
    const ArticleMirrorFile file(dir.path());
    Mutator mutator(704);
    int loaded = 0;
    for (int round = 0; round < 1500; ++round) {
        testfiles::writeFile(file.path(), mutator.mutate(valid));
        const QByteArray before = hashOf(file.path());
        // The mirror starts with one known row, not empty; otherwise a refused load that cleared
        // it would go unnoticed.
        ArticleMirror mirror;
        (void)mirror.replaceAll({ArticleMirror::testRow()});
        const std::vector<MirrorRow> kept = rowsOf(mirror);
        const ArticleMirrorFile::Rezultat result = file.load(mirror);
        ASSERT_EQ(hashOf(file.path()), before) << "round " << round;
        // Every outcome other than Ucitano counts as a refusal and owes both an error text and an
        // untouched mirror.
        if (result.ishod != ArticleMirrorFile::Ishod::Ucitano) {
            ASSERT_FALSE(result.error.isEmpty()) << "round " << round;
            ASSERT_TRUE(sameRows(rowsOf(mirror), kept)) << "round " << round << ": a refused file changed the mirror";
            continue;
        }
        ++loaded;
        // What was taken is written again and reads back the same.
        const std::vector<MirrorRow> taken = rowsOf(mirror);
        ASSERT_EQ(file.save(mirror), QString());
        // A new, empty mirror makes sure the rows compared come from the file just saved.
        ArticleMirror again;
        ASSERT_EQ(file.load(again).ishod, ArticleMirrorFile::Ishod::Ucitano) << "round " << round;
        ASSERT_TRUE(sameRows(rowsOf(again), taken)) << "round " << round;
    }
    EXPECT_GT(loaded, 0);
}

TEST(ReadersFuzz, ArtbonFile)
{
    ArticleMirror sample;
    (void)sample.replaceAll({{QStringLiteral("123"), 12, QString(), QStringLiteral("HLEB"), 45.5, 2},
                             {QStringLiteral("0000000000007"), 7, QStringLiteral("8601234567899"),
                              QStringLiteral("Ћевапи у лепињи"), 1999.99, 0},
                             {QStringLiteral("9"), 3000, QStringLiteral(" "), QString(), 0, 8}});
    Mutator mutator(2147483647u);
    // The last five widths probe the limits: smallest, zero, negative, one above 36 and the
    // largest int.
    const int widths[] = {36, 20, 1, 0, -5, 37, 2147483647};
    const int models[] = {1, 2, 4, 5};
    int taken = 0;
    for (int round = 0; round < 6000; ++round) {
        const int model = models[mutator.below(4)];
        const int n = mutator.below(4) == 0 ? widths[mutator.below(7)] : 36;
        // The writer is not asked for a width that is refused; the sample is then written at 36.
        // The reader below still gets n, so it meets the refused width together with otherwise
        // sound bytes.
        const QByteArray valid = ArtbonFile::nameWidthRefusal(n).isEmpty() ? ArtbonFile::text(sample, model, n)
                                                                            : ArtbonFile::text(sample, model, 36);
        const QByteArray bytes = mutator.mutate(valid);
        const ArtbonFile::Read read = ArtbonFile::rows(bytes, model, n);
        if (!read.error.isEmpty()) {
            ASSERT_TRUE(read.rows.empty()) << "round " << round;
            // The limit keeps a mutated line from being copied at full length into the message.
            ASSERT_LE(read.error.size(), 200) << "round " << round << ": " << read.error.toStdString();
            continue;
        }
        ++taken;
        ArticleMirror mirror;
        // Rows the reader accepts must also satisfy the mirror's own rules, or a file could be
        // read but never taken over.
        ASSERT_EQ(mirror.replaceAll(read.rows), QString()) << "round " << round;
        // Rows can be readable and still not writable for this model and width; those have no
        // second file to compare, so the round ends here.
        if (!ArtbonFile::writeRefusal(mirror, model, n).isEmpty())
            continue;
        // The file written reads back into rows that write the same file (the writer pads codes
        // with zeros, so the rows themselves may differ from what was read).
        const QByteArray written = ArtbonFile::text(mirror, model, n);
        const ArtbonFile::Read again = ArtbonFile::rows(written, model, n);
        ASSERT_EQ(again.error, QString()) << "round " << round;
        ArticleMirror reread;
        ASSERT_EQ(reread.replaceAll(again.rows), QString()) << "round " << round;
        ASSERT_EQ(ArtbonFile::text(reread, model, n), written) << "round " << round << ": written rows read back otherwise";
    }
    EXPECT_GT(taken, 0);
}

TEST(ReadersFuzz, CsvLinesFieldsAndNumbers)
{
    // The first line has quoted fields, doubled quotes and decimal commas; the second has bare
    // text, empty fields, a decimal point and a negative number.
    const QByteArray valid = "0001;\"HLEB \"\"BELI\"\"\";8601234567899;45,50;2;10,000;\"J\";\"kom\";\"G1\";1\r\n"
                             "0002;Mleko;;99.99;0;-1;;l;;0\r\n";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Prijem.CSV"));
    Mutator mutator(1251);
    for (int round = 0; round < 1500; ++round) {
        testfiles::writeFile(path, mutator.mutate(valid));
        const QByteArray before = hashOf(path);
        const CsvLines read = readCsvLines(path);
        ASSERT_EQ(hashOf(path), before) << "round " << round;
        if (!read.error.isEmpty()) {
            // Reading is all or nothing: an error must not come with the lines read before it.
            ASSERT_TRUE(read.lines.isEmpty()) << "round " << round;
            continue;
        }
        // Fields count from 1 and the sample lines have ten, so asking for the eleventh also tries
        // a field past the end.
        for (const QString& line : read.lines)
            for (int field = 1; field <= 11; ++field) {
                const QString text = CSVGet(line, field, u';');
                if (const auto number = readCsvNumber(text)) {
                    ASSERT_TRUE(std::isfinite(number->value)) << "round " << round << ": " << text.toStdString();
                    ASSERT_GE(number->decimals, 0);
                }
                (void)readCsvWholeNumber(text);
            }
    }
}

TEST(ReadersFuzz, SettingsFile)
{
    QTemporaryDir dir;
    const KonfiguracijaFile file(dir.path());
    ASSERT_EQ(file.save(SetKonfiguracija{}), QString());
    const QByteArray valid = testfiles::readFile(file.path());
    Mutator mutator(36);
    for (int round = 0; round < 1000; ++round) {
        testfiles::writeFile(file.path(), mutator.mutate(valid));
        const QByteArray before = hashOf(file.path());
        const KonfiguracijaFile::Ucitano loaded = file.load();
        ASSERT_EQ(hashOf(file.path()), before) << "round " << round;
        if (!loaded.error.isEmpty()) {
            // A refused file must give exactly the default record, not one filled halfway.
            ASSERT_EQ(loaded.record, SetKonfiguracija{}) << "round " << round;
            continue;
        }
        const SetKonfiguracija& r = loaded.record;
        // From here the ranges of an accepted record are checked. A file that parses but holds,
        // say, Port 9 or Duzina 0 must therefore have come back with an error above.
        ASSERT_TRUE(r.Model == 1 || r.Model == 2 || r.Model == 4 || r.Model == 5) << "round " << round;
        ASSERT_TRUE(r.TipBaze == 1 || r.TipBaze == 2) << "round " << round;
        ASSERT_TRUE(r.Duzina >= 1 && r.Duzina <= 36) << "round " << round;
        ASSERT_TRUE(r.Port >= 1 && r.Port <= 8) << "round " << round;
    }
}

TEST(ReadersFuzz, DeviceFrames)
{
    const QByteArray valid[] = {
        binaryFrame(frameAddress(1), QStringLiteral("123450"), 5, 0x7F, QByteArray::fromHex("0000")),
        binaryFrame(frameAddress(4), QStringLiteral("000001"), 7, 0x21, QByteArray(40, 'x')),
        textFrame(0x02, QByteArray::fromHex("11")),
    };
    Mutator mutator(260);
    for (int round = 0; round < 6000; ++round) {
        const QByteArray bytes = mutator.mutate(valid[mutator.below(3)]);
        // Both parsers get the same bytes, so each is also tried on mutations of the other's
        // frames.
        const ParsedBinaryFrame b = parseBinaryFrame(bytes);
        const ParsedTextFrame t = parseTextFrame(bytes);
        if (b.isComplete()) {
            // A mutated length must not make a frame claim more bytes than were given. The
            // checksums are then fetched so that a read outside the buffer is noticed by a
            // sanitizer.
            ASSERT_LE(b.length(), bytes.size()) << "round " << round;
            (void)b.crc1();
            (void)b.crc2();
        }
        if (t.isComplete()) {
            ASSERT_LE(t.length(), bytes.size()) << "round " << round;
        }
    }
}

} // namespace
} // namespace kasomir::test
