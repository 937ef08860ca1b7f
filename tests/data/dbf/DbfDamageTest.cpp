/*
 * Builds a small valid table file, damages copies of its bytes and checks that DbfTable reports
 * the damage as a DbfError. The fixture writes the table anew for each test and keeps its bytes in
 * memory; a test changes a copy, writes it back to the same path and opens that. Damage to the
 * header or to the file's length must be refused by open, while a malformed value inside a record
 * surfaces only when value reads that field. Fixed cases pin the wording of the message, and
 * seeded random damage covers combinations nobody listed.
 */
#include "data/dbf/DbfTable.h"

#include "DbfTestSupport.h"
#include "tests/support/TestFiles.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace kasomir;
using namespace kasomir::test;

namespace {

// 648 bytes: the 32-byte prefix, eleven 32-byte field descriptors, one terminator byte and 263
// more. The eleventh descriptor is the null flags column, so changing everyTypeFields changes this
// sum too.
constexpr int kHeaderLength = 32 + 32 * 11 + 1 + 263;

class DbfDamageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DbfTable t = DbfTable::create(path, everyTypeFields());
        t.append(fullRow());
        t.append(nullRow());
        t.append(fullRow());
        // Read while t is still open, so the appends must already have reached the file by now.
        valid = testfiles::readFile(path);
    }

    // Declared before path, whose initializer calls it; members are initialized in the order of
    // declaration.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("stost.dbf"));
    QByteArray valid;
};

// Field 11 is one past the last descriptor and lands on the terminator byte at offset 384, which
// the "terminator missing" case uses.
char* descriptor(QByteArray& b, int field) { return b.data() + 32 + 32 * field; }

} // namespace

TEST_F(DbfDamageTest, DamagedFileIsRefusedNamingTheFile)
{
    struct Case {
        const char* name;
        std::function<void(QByteArray&)> damage;
        // Part of the message that must appear, so a case fails if the file is refused for some
        // other reason.
        const char* says;
    };
    const Case cases[] = {
        {"empty file", [](QByteArray& b) { b.clear(); }, "truncated"},
        {"cut in the prefix", [](QByteArray& b) { b.truncate(20); }, "truncated"},
        {"cut in the field list", [](QByteArray& b) { b.truncate(200); }, "truncated"},
        {"cut in the records", [](QByteArray& b) { b.chop(50); }, "record count"},
        {"header length one more", [](QByteArray& b) { qToLittleEndian<quint16>(kHeaderLength + 1, b.data() + 8); },
         "header length"},
        {"header length one field less",
         [](QByteArray& b) { qToLittleEndian<quint16>(kHeaderLength - 32, b.data() + 8); }, "header length"},
        {"header length past the file", [](QByteArray& b) { qToLittleEndian<quint16>(0xFFFF, b.data() + 8); },
         "header"},
        {"record count one more", [](QByteArray& b) { qToLittleEndian<quint32>(4, b.data() + 4); }, "record count"},
        {"record count huge", [](QByteArray& b) { qToLittleEndian<quint32>(0xFFFFFFFF, b.data() + 4); },
         "record count"},
        {"record length", [](QByteArray& b) { qToLittleEndian<quint16>(84, b.data() + 10); }, "record length"},
        {"unknown field type", [](QByteArray& b) { descriptor(b, 0)[11] = 'M'; }, "field descriptor"},
        {"text width 0", [](QByteArray& b) { descriptor(b, 0)[16] = 0; }, "field descriptor"},
        {"wrong field position", [](QByteArray& b) { descriptor(b, 2)[12] = 3; }, "field descriptor"},
        {"name without end", [](QByteArray& b) { memset(descriptor(b, 1), 'A', 11); }, "field descriptor"},
        {"duplicate name", [](QByteArray& b) { memcpy(descriptor(b, 1), "NAZIV\0\0", 7); }, "field descriptor"},
        {"nullable flag lost", [](QByteArray& b) { descriptor(b, 0)[18] = 0; }, "field descriptor"},
        {"null flags too short", [](QByteArray& b) { descriptor(b, 10)[16] = 1; }, "field descriptor"},
        {"terminator missing", [](QByteArray& b) { descriptor(b, 11)[0] = 0; }, "field descriptor"},
        {"not a FoxPro table", [](QByteArray& b) { b[0] = 0x03; }, "Visual FoxPro"},
        {"other code page", [](QByteArray& b) { b[29] = 0x03; }, "code page"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case keeps damage from adding up; writing to the copy detaches it,
        // so valid stays as it was.
        QByteArray bytes = valid;
        c.damage(bytes);
        testfiles::writeFile(path, bytes);
        try {
            DbfTable::open(path);
            ADD_FAILURE() << "opened";
        } catch (const DbfError& e) {
            EXPECT_TRUE(e.message().startsWith(path + QStringLiteral(": "))) << e.what();
            EXPECT_TRUE(e.message().contains(QLatin1String(c.says))) << e.what();
        }
    }
}

TEST_F(DbfDamageTest, BadValueInARecordIsReportedWhenRead)
{
    QByteArray bytes = valid;
    // 85 bytes: the deletion mark, the ten fields' widths in order, then two bytes of null flags.
    const int recordLength = 1 + 20 + 7 + 10 + 8 + 4 + 1 + 8 + 8 + 8 + 8 + 2;
    // CENA of the third row: 648 + 2 * 85 + 28 = offset 846.
    char* cena = bytes.data() + kHeaderLength + 2 * recordLength + 1 + 20 + 7;
    // Overwrites nine of the field's ten bytes with a number broken by a letter; the header is
    // untouched, so open still succeeds.
    memcpy(cena, "   12x.00", 9);
    testfiles::writeFile(path, bytes);
    const DbfTable t = DbfTable::open(path);
    EXPECT_EQ(t.value(0, 2), 1234.56);
    try {
        // Rows count from 0 here but records count from 1 in the message, hence "record 3".
        t.value(2, 2);
        ADD_FAILURE() << "read";
    } catch (const DbfError& e) {
        EXPECT_TRUE(e.message().startsWith(path)) << e.what();
        EXPECT_TRUE(e.message().contains(QLatin1String("record 3, field CENA"))) << e.what();
    }
    // One past the last row, and below it one past the last field: the null flags column cannot be
    // read as a field.
    EXPECT_THROW(t.value(3, 0), DbfError);
    EXPECT_THROW(t.value(0, 10), DbfError);
}

TEST(DbfMissingFile, IsAnErrorNamingTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nema.dbf"));
    try {
        DbfTable::open(path);
        ADD_FAILURE() << "opened";
    } catch (const DbfError& e) {
        EXPECT_TRUE(e.message().startsWith(path)) << e.what();
    }
    // A failed open must not leave a new empty file behind.
    EXPECT_FALSE(QFile::exists(path));
}

// Seeded random damage to a valid file: each must open or throw DbfError, and each opened table
// must read every value or throw DbfError, never crash or throw anything else.
TEST_F(DbfDamageTest, RandomDamageOpensCleanlyOrIsRefused)
{
    // The fixed seed gives the same damage on each run, so a failing round can be repeated.
    std::mt19937 random(20240229);
    // Gives 0 to n - 1; n must be above zero.
    auto below = [&](int n) { return int(random() % unsigned(n)); };
    int opened = 0;
    int refused = 0;
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes = valid;
        switch (below(4)) {
        case 0: // a few bytes of the header
            for (int i = below(4) + 1; i > 0; --i)
                bytes[below(kHeaderLength)] = char(below(256));
            break;
        case 1: // cut anywhere
            bytes.truncate(below(int(bytes.size())));
            break;
        case 2: { // a count or length near its true value, or anything
            const int at = std::array{4, 8, 10}[below(3)];
            const quint32 now = at == 4 ? qFromLittleEndian<quint32>(bytes.constData() + 4)
                                        : qFromLittleEndian<quint16>(bytes.constData() + at);
            // Half the time the number moves by -32 to 32, wrapping below zero: a count of 3 less
            // 5 becomes 4294967294. Otherwise it is any 32-bit number, cut to 16 bits for the two
            // lengths.
            const quint32 next = below(2) ? now + quint32(below(65) - 32) : quint32(random());
            if (at == 4)
                qToLittleEndian<quint32>(next, bytes.data() + 4);
            else
                qToLittleEndian<quint16>(quint16(next), bytes.data() + at);
            break;
        }
        default: // bytes anywhere, records included
            for (int i = below(8) + 1; i > 0; --i)
                bytes[below(int(bytes.size()))] = char(below(256));
        }
        testfiles::writeFile(path, bytes);
        try {
            const DbfTable t = DbfTable::open(path);
            ++opened;
            for (qint64 row = 0; row < t.recordCount(); ++row) {
                t.isDeleted(row);
                for (int field = 0; field < t.fields().size(); ++field) {
                    // Caught for each value, so one unreadable field does not keep the rest of the
                    // table from being read.
                    try {
                        t.value(row, field);
                    } catch (const DbfError&) {
                    }
                }
            }
        } catch (const DbfError& e) {
            ++refused;
            ASSERT_TRUE(e.message().startsWith(path)) << e.what();
        }
    }
    // Both outcomes must occur, or the loop would have tested only one of them.
    EXPECT_GT(opened, 0);
    EXPECT_GT(refused, 0);
}

// A header that counts more records than the file holds, in a sparse file of the length the
// count needs: refused before any memory is taken for the records, the file left as it was.
TEST_F(DbfDamageTest, RecordsInAHoleOfTheFileAreRefusedBeforeTheyAreRead)
{
    const qint64 recordLength = qFromLittleEndian<quint16>(valid.constData() + 10);
    // The second count is above the signed 32-bit limit of 2147483647, so arithmetic in int would
    // go wrong.
    for (const quint32 count : {50'000'000u, 4'000'000'000u}) {
        SCOPED_TRACE(count);
        QByteArray bytes = valid;
        qToLittleEndian<quint32>(count, bytes.data() + 4);
        testfiles::writeFile(path, bytes);
        QFile file(path);
        // Makes the length agree with the count, so a check of size alone cannot refuse the file:
        // 50000000 records need 648 + 4250000000 + 1 bytes.
        ASSERT_TRUE(file.resize(kHeaderLength + qint64(count) * recordLength + 1));
        const QDateTime modified = QFileInfo(path).lastModified();
        try {
            DbfTable::open(path);
            ADD_FAILURE() << "opened";
        } catch (const DbfError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("holds no data where record"))) << e.what();
        }
        EXPECT_EQ(QFileInfo(path).size(), kHeaderLength + qint64(count) * recordLength + 1);
        EXPECT_EQ(QFileInfo(path).lastModified(), modified);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Compares only the bytes written above; the rest is a hole far too large to read.
        EXPECT_EQ(file.read(bytes.size()), bytes);
    }
}
