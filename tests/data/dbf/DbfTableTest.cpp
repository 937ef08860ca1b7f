/*
 * Exercises DbfTable on real files in a temporary folder: the tests create a table, append, update
 * or mark records, then open the file again or read its raw bytes to see what reached the disk.
 * Rows are lists of QVariant in field order, and an invalid QVariant stands for null. Where a call
 * must be refused, a snapshot of the bytes taken before it shows that nothing was written. The
 * rounding test at the end needs no file and checks the decimal text on its own.
 */
#include "data/dbf/DbfTable.h"
#include "data/dbf/DbfValue.h"

#include "DbfTestSupport.h"
#include "tests/support/TestFiles.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace kasomir;
using namespace kasomir::test;

namespace {

class DbfTableTest : public ::testing::Test {
protected:
    // Must stay declared before path, whose initializer calls it. Each test gets its own fixture
    // object and so its own folder, which is removed with the object.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("artikli.dbf"));
};

// Validity is compared apart from the value, so a null read back as an empty string or a zero is
// reported as such. The size check returns from this helper only, not from the calling test, and
// keeps the loop inside both rows.
void expectRow(const QVector<QVariant>& actual, const QVector<QVariant>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].isValid(), expected[i].isValid()) << "field " << i;
        if (expected[i].isValid()) {
            EXPECT_EQ(actual[i], expected[i]) << "field " << i << ": " << actual[i].toString().toStdString();
        }
    }
}

} // namespace

TEST_F(DbfTableTest, EveryTypeAndNullsSurviveReopening)
{
    {
        // The inner scope destroys the writing table first, so the checks below see only what the
        // file holds.
        DbfTable t = DbfTable::create(path, everyTypeFields());
        EXPECT_EQ(t.append(fullRow()), 0);
        EXPECT_EQ(t.append(nullRow()), 1);
    }
    const DbfTable t = DbfTable::open(path);
    QVector<DbfField> expected = everyTypeFields();
    // A length of 0 in a definition means the natural width of the type, and the reopened table
    // reports the real one: 4 for I, 1 for L, and 8 for D, T, B and Y.
    for (DbfField& f : expected)
        if (f.length == 0)
            f.length = f.type == 'I' ? 4 : f.type == 'L' ? 1 : 8;
    EXPECT_EQ(t.fields(), expected);
    ASSERT_EQ(t.recordCount(), 2);
    expectRow(t.record(0), fullRow());
    expectRow(t.record(1), nullRow());
    // QVariant compares numbers across types, so expectRow would accept a double here. These two
    // checks pin the type: N without decimals (KOL) reads as a 64-bit integer, N with decimals
    // (CENA) as a double.
    EXPECT_EQ(t.value(0, 3).typeId(), QMetaType::LongLong);
    EXPECT_EQ(t.value(0, 2).typeId(), QMetaType::Double);
    // QDateTime equality compares moments, which may match in different time zones; this makes
    // sure the clock reading itself comes back unshifted.
    EXPECT_EQ(t.value(0, 7).toDateTime().time(), QTime(13, 14, 15));
    EXPECT_FALSE(t.isDeleted(0));
    EXPECT_EQ(t.lastUpdate(), QDate::currentDate());
}

TEST_F(DbfTableTest, HeaderIsAVisualFoxProFreeTable)
{
    DbfTable::create(path, everyTypeFields());
    const QByteArray bytes = testfiles::readFile(path);
    const int fields = 10 + 1; // and the hidden null flags
    // With 11 descriptors of 32 bytes this is 32 + 352 + 1 + 263 = 648. An empty table is one byte
    // longer, for the end mark checked last.
    const int headerLength = 32 + 32 * fields + 1 + 263;
    ASSERT_EQ(bytes.size(), headerLength + 1);
    // Plain char may be signed, so bytes above 0x7F are cast before they are compared.
    EXPECT_EQ(quint8(bytes[0]), 0x30);
    EXPECT_EQ(quint8(bytes[29]), 0xC9);
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 4), 0u);
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 8), headerLength);
    // The hidden field follows the ten visible ones, so its descriptor starts at 32 + 320 = 352.
    // Within a descriptor the name comes first, the type is at offset 11 and the length at 16.
    const char* nullFlags = bytes.constData() + 32 + 32 * 10;
    EXPECT_EQ(QByteArray(nullFlags, 10), "_NULLFLAGS");
    EXPECT_EQ(nullFlags[11], '0');
    EXPECT_EQ(nullFlags[16], 2); // nine nullable fields
    EXPECT_EQ(nullFlags[18], 0x05);
    EXPECT_EQ(bytes[32 + 32 * fields], 0x0D);
    EXPECT_EQ(bytes.back(), 0x1A);
}

TEST_F(DbfTableTest, UpdateAndDeleteWriteInPlace)
{
    {
        DbfTable t = DbfTable::create(path, everyTypeFields());
        t.append(fullRow());
        t.append(nullRow());
        t.update(1, fullRow());
        t.markDeleted(0);
    }
    const DbfTable t = DbfTable::open(path);
    EXPECT_EQ(t.recordCount(), 2);
    // Deleting only marks the record: it still counts, keeps its index and can be read in full.
    EXPECT_TRUE(t.isDeleted(0));
    EXPECT_FALSE(t.isDeleted(1));
    expectRow(t.record(0), fullRow());
    expectRow(t.record(1), fullRow());
}

// A write stops between the record and the count: the file keeps the old count and stays readable,
// and the next append takes the place of the stray record.
TEST_F(DbfTableTest, RecordBeyondTheCountIsIgnoredAndOverwritten)
{
    {
        DbfTable t = DbfTable::create(path, everyTypeFields());
        t.append(fullRow());
        t.append(fullRow());
    }
    QByteArray bytes = testfiles::readFile(path);
    // The record count is the little-endian 32-bit number at offset 4. Lowering it from 2 to 1
    // leaves the second record's bytes in the file but outside the table.
    qToLittleEndian<quint32>(1, bytes.data() + 4);
    testfiles::writeFile(path, bytes);

    DbfTable t = DbfTable::open(path);
    EXPECT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.append(nullRow()), 1);
    const DbfTable again = DbfTable::open(path);
    EXPECT_EQ(again.recordCount(), 2);
    expectRow(again.record(1), nullRow());
    // Records have a fixed length, so an equal size shows that the new record replaced the stray
    // one instead of landing behind it.
    EXPECT_EQ(testfiles::readFile(path).size(), bytes.size());
}

TEST_F(DbfTableTest, AnotherWriterIsSeenAfterRefresh)
{
    DbfTable mine = DbfTable::create(path, everyTypeFields());
    DbfTable other = DbfTable::open(path);
    other.append(fullRow());
    // A table works from the count it has read, so the other object's append stays unseen until
    // refresh.
    EXPECT_EQ(mine.recordCount(), 0);
    mine.refresh();
    EXPECT_EQ(mine.recordCount(), 1);
    // An append first takes in what others wrote, so it never overwrites their record.
    EXPECT_EQ(mine.append(nullRow()), 1);
    other.refresh();
    expectRow(other.record(0), fullRow());
    expectRow(other.record(1), nullRow());
}

TEST_F(DbfTableTest, CreateRefusesAnExistingFileAndBadFields)
{
    DbfTable::create(path, everyTypeFields());
    EXPECT_THROW(DbfTable::create(path, everyTypeFields()), DbfError);

    // In order: no fields, a name starting with a digit, a name of 13 characters, names equal but
    // for case, text widths 0 and 255, a number 21 wide, a number whose 3 decimals and point fill
    // all 4 places, an integer width other than 4, an unsupported type, and the reserved name of
    // the null flags in other letter case.
    const QVector<QVector<DbfField>> bad = {
        {},
        {{QStringLiteral("1ABC"), 'C', 5, 0, false}},
        {{QStringLiteral("NAZIV_DUGACAK"), 'C', 5, 0, false}},
        {{QStringLiteral("A"), 'C', 5, 0, false}, {QStringLiteral("a"), 'C', 5, 0, false}},
        {{QStringLiteral("A"), 'C', 0, 0, false}},
        {{QStringLiteral("A"), 'C', 255, 0, false}},
        {{QStringLiteral("A"), 'N', 21, 0, false}},
        {{QStringLiteral("A"), 'N', 4, 3, false}},
        {{QStringLiteral("A"), 'I', 5, 0, false}},
        {{QStringLiteral("A"), 'M', 10, 0, false}},
        {{QStringLiteral("_NullFlags"), 'C', 1, 0, false}},
    };
    for (qsizetype i = 0; i < bad.size(); ++i) {
        const QString other = dir.filePath(QStringLiteral("bad%1.dbf").arg(i));
        EXPECT_THROW(DbfTable::create(other, bad[i]), DbfError) << i;
        // Fields are checked before the file is made, so a refused definition leaves nothing
        // behind that would block a later create.
        EXPECT_FALSE(QFile::exists(other)) << i;
    }
}

// Values as given and as stored; an empty expectation means the value is refused.
TEST_F(DbfTableTest, ValuesAreConvertedToTheirFieldOrRefused)
{
    struct Case {
        DbfField field;
        QVariant given;
        QVariant stored;
    };
    const DbfField price{QStringLiteral("CENA"), 'N', 10, 2, false};
    const DbfField whole{QStringLiteral("KOL"), 'N', 5, 0, false};
    const DbfField text{QStringLiteral("SIFRA"), 'C', 7, 0, false};
    const DbfField integer{QStringLiteral("STOPA"), 'I', 4, 0, false};
    const DbfField date{QStringLiteral("DATUM"), 'D', 8, 0, false};
    const DbfField stamp{QStringLiteral("VREME"), 'T', 8, 0, false};
    const DbfField flag{QStringLiteral("ADMIN"), 'L', 1, 0, false};
    const DbfField money{QStringLiteral("SALDO"), 'Y', 8, 0, false};
    const QVariant refused;
    // Numbers must fit their width as text: 1234567.50 fills the 10 places of CENA, 12345678.00
    // needs 11, and the minus sign takes a place too. Text loses trailing spaces before its length
    // is checked and takes one byte per letter, so seven Cyrillic letters fit SIFRA. A date
    // accepts a time only at midnight, where nothing is lost, and a timestamp drops fractions of a
    // second without rounding up.
    const Case cases[] = {
        {price, 2.675, 2.68},
        {price, -2.675, -2.68},
        {price, QStringLiteral(" 12.5 "), 12.5},
        {price, qint64(7), 7.0},
        {price, 1234567.5, 1234567.5},
        {price, 12345678.0, refused},
        {price, QStringLiteral("12,5"), refused},
        {whole, 2.5, qint64(3)},
        {whole, -9999, qint64(-9999)},
        {whole, -99999, refused},
        {whole, 100000, refused},
        {text, QStringLiteral("ЋИРИЛИЦ"), QStringLiteral("ЋИРИЛИЦ")},
        {text, QStringLiteral("  A  "), QStringLiteral("  A")},
        {text, QStringLiteral("ABCDEFG   "), QStringLiteral("ABCDEFG")},
        {text, QStringLiteral(""), QStringLiteral("")},
        {text, qint64(42), QStringLiteral("42")},
        {text, QStringLiteral("ABCDEFGH"), refused},
        {integer, 2.5, qint64(3)},
        {integer, QStringLiteral("-17"), qint64(-17)},
        {integer, qint64(2147483648), refused},
        {integer, QStringLiteral("x"), refused},
        {date, QStringLiteral("2024-02-29"), QDate(2024, 2, 29)},
        {date, QStringLiteral("2024-02-29 00:00:00"), QDate(2024, 2, 29)},
        {date, QStringLiteral("2023-02-29"), refused},
        {date, QStringLiteral("2024-02-29 10:00:00"), refused},
        {date, QStringLiteral("29.02.2024"), refused},
        {stamp, QStringLiteral("2024-02-29 13:14:15"), wallClock(2024, 2, 29, 13, 14, 15)},
        {stamp, QStringLiteral("2024-02-29T13:14:15.999"), wallClock(2024, 2, 29, 13, 14, 15)},
        {stamp, QDate(2024, 3, 1), wallClock(2024, 3, 1, 0, 0, 0)},
        {stamp, QStringLiteral("2024-02-29 25:00:00"), refused},
        {flag, qint64(1), true},
        {flag, false, false},
        {flag, QStringLiteral("T"), refused},
        {money, 3.14159, 3.1416},
        {money, qint64(-5), -5.0},
        {money, 1e300, refused},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Reads n before the next line increments it, so the case number in a failure is also the
        // number in the file name.
        SCOPED_TRACE(QStringLiteral("case %1: %2").arg(n).arg(c.given.toString()).toStdString());
        const QString file = dir.filePath(QStringLiteral("t%1.dbf").arg(n++));
        DbfTable t = DbfTable::create(file, {c.field});
        if (c.stored.isValid()) {
            t.append({c.given});
            EXPECT_EQ(DbfTable::open(file).value(0, 0), c.stored);
            continue;
        }
        const QByteArray before = testfiles::readFile(file);
        // Caught by hand instead of with EXPECT_THROW because the message matters: it has to begin
        // with the file's path and name the field.
        try {
            t.append({c.given});
            ADD_FAILURE() << "accepted";
        } catch (const DbfError& e) {
            EXPECT_TRUE(e.message().startsWith(file)) << e.what();
            EXPECT_TRUE(e.message().contains(c.field.name)) << e.what();
        }
        EXPECT_EQ(t.recordCount(), 0);
        EXPECT_EQ(testfiles::readFile(file), before);
    }
}

TEST_F(DbfTableTest, RequiredFieldRefusesNoValueAndLeavesTheRecord)
{
    DbfTable t = DbfTable::create(path, everyTypeFields());
    t.append(fullRow());
    QVector<QVariant> row = fullRow();
    // Field 1 is SIFRA, the one field of the set that does not allow null.
    row[1] = QVariant();
    const QByteArray before = testfiles::readFile(path);
    EXPECT_THROW(t.append(row), DbfError);
    EXPECT_THROW(t.update(0, row), DbfError);
    EXPECT_THROW(t.update(0, {QStringLiteral("too few")}), DbfError);
    // Only record 0 exists, so index 1 is just past the end; update never appends.
    EXPECT_THROW(t.update(1, fullRow()), DbfError);
    EXPECT_EQ(testfiles::readFile(path), before);
    expectRow(t.record(0), fullRow());
}

TEST(DbfRounding, HalfAwayFromZeroOnFifteenDigits)
{
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // The double nearest to 2.675 lies slightly below it, so rounding its exact value would give
    // 2.67; taken to fifteen digits first it is a true half and goes up to 2.68. 0.0049 must not
    // be rounded twice, by way of 0.005 to 0.01, and a negative value that rounds to zero loses
    // its sign.
    const Case cases[] = {
        {2.675, 2, "2.68"},      {-2.675, 2, "-2.68"},       {1.005, 2, "1.01"},
        {0.005, 2, "0.01"},      {0.0049, 2, "0.00"},        {-0.001, 2, "0.00"},
        {9.995, 2, "10.00"},     {999.5, 0, "1000"},         {0.5, 0, "1"},
        {0.0, 3, "0.000"},       {123456789.125, 2, "123456789.13"},
        {1e20, 0, "100000000000000000000"},                  {1e-300, 2, "0.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dbf::roundedText(c.value, c.decimals).value_or("none"), QByteArray(c.text)) << c.value;
    EXPECT_FALSE(dbf::roundedText(std::nan(""), 2));
}
