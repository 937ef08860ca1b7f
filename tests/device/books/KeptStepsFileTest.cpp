// The file of acknowledged steps the database has not taken yet: what is kept reads back whole,
// and what a killed or damaged write left is passed over.

#include "core/CheckedLine.h"
#include "device/books/KeptStepsFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kasomir::test {
namespace {

// A payment that strains the text format: an amount without a short decimal form, a name with a
// tab, a backslash, a line break and a non-ASCII letter, times with milliseconds, and the largest
// number a quint32 holds. `vreme` stays unset on purpose of the check for an invalid time.
KeptStep cardPayment()
{
    racun line;
    line.vrsta = 300;
    line.operater = 3;
    line.nacinPlacanja = 2;
    line.iznosPlacanja = 0.1 + 0.2;
    line.gotovina = -12.5;
    line.datum = QDateTime(QDate(2025, 12, 31), QTime(23, 59, 58, 7));
    line.naziv = QStringLiteral("ČAJ\tod \\ nane\r\n");
    line.tipKartice = QStringLiteral("VISA");
    line.brojKartice = QStringLiteral("4111 1111");
    line.brojTransakcije = QStringLiteral("ž-77");
    return KeptStep{KeptStep::Kind::CompletingPayment, 5,
                    StepBill{42, 2025, QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59, 999)), true, 7, 12}, line,
                    4294967295u};
}

// The opposite case: neither a record nor a number, so both optionals must come back empty and not
// as zeros.
KeptStep closingWithoutRecord()
{
    return KeptStep{KeptStep::Kind::Closing, 3, StepBill{1, 2026, QDateTime(QDate(2026, 1, 1), QTime(0, 0)), false, 2, 0},
                    std::nullopt, std::nullopt};
}

class KeptStepsFileTest : public ::testing::Test {
protected:
    // Opening with WriteOnly truncates, so nothing of an earlier case remains. A failed ASSERT
    // leaves only this helper; the calling test goes on.
    void write(const QByteArray& bytes) const
    {
        QFile file(kept.path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QTemporaryDir dir;
    KeptStepsFile kept{dir.path()};
};

TEST_F(KeptStepsFileTest, StepsReadBackAsTheyWereKeptInOrder)
{
    ASSERT_TRUE(kept.append(cardPayment()).isEmpty());
    ASSERT_TRUE(kept.append(closingWithoutRecord()).isEmpty());
    const KeptStepsFile::Read read = kept.read();
    EXPECT_TRUE(read.error.isEmpty());
    EXPECT_TRUE(read.passedOver.isEmpty()) << read.passedOver.join(u'\n').toStdString();
    ASSERT_EQ(read.steps.size(), 2);

    const KeptStep& payment = read.steps[0];
    EXPECT_EQ(payment.kind, KeptStep::Kind::CompletingPayment);
    EXPECT_EQ(payment.bill, cardPayment().bill);
    EXPECT_EQ(payment.brojFiskalnog, std::optional<quint32>(4294967295u));
    ASSERT_TRUE(payment.line);
    // Compared exactly: the sum is 0.30000000000000004, which needs 17 significant digits, so a
    // shorter text would read back as another double.
    EXPECT_EQ(payment.line->iznosPlacanja, 0.1 + 0.2);
    EXPECT_EQ(payment.line->naziv, cardPayment().line->naziv);
    EXPECT_EQ(payment.line->datum, cardPayment().line->datum);
    EXPECT_FALSE(payment.line->vreme.isValid());
    // Comparing the written forms also covers the written fields that are not checked one by one
    // above.
    EXPECT_EQ(KeptStepsFile::line(payment), KeptStepsFile::line(cardPayment()));

    EXPECT_EQ(read.steps[1].kind, KeptStep::Kind::Closing);
    EXPECT_FALSE(read.steps[1].line);
    EXPECT_FALSE(read.steps[1].brojFiskalnog);

    // Keeping one step rewrites the file with that step alone; keeping none removes the file, and
    // a missing file then reads as no steps without being an error to the caller.
    ASSERT_TRUE(kept.keepOnly({read.steps[1]}).isEmpty());
    ASSERT_EQ(kept.read().steps.size(), 1);
    ASSERT_TRUE(kept.keepOnly({}).isEmpty());
    EXPECT_FALSE(kept.exists());
    EXPECT_TRUE(kept.read().steps.isEmpty());
}

// Each line stands on its own: a damaged one is passed over and named, the others are read.
TEST_F(KeptStepsFileTest, LinesThatCannotBeReadArePassedOverAndNamed)
{
    const QByteArray good = KeptStepsFile::line(closingWithoutRecord());
    QByteArray wrongCheck = KeptStepsFile::line(cardPayment());
    // Puts in a digit that is sure to differ from what stood there. Length and line end stay the
    // same, so the line looks whole and only its check can give it away.
    wrongCheck[10] = wrongCheck[10] == '9' ? '8' : '9';
    // Whole and checked, but not a step: a kind this program does not know.
    const QByteArray unknownKind = checkedLine(QString::fromUtf8(good.left(good.lastIndexOf('\t'))).replace(
        QStringLiteral("1\t3\t"), QStringLiteral("1\t9\t")));
    // `named` must appear in the report and `read` is the number of steps still returned.
    // Positions count from 1 and include bad lines: in good, blank, good the blank one is step 2,
    // yet two steps are read.
    const struct {
        QByteArray bytes;
        const char* named;
        int read;
    } cases[] = {
        {good + good.left(good.size() - 1), "step 2 is cut short", 1},
        {good + good + good.left(3), "step 3 is cut short", 2},
        {wrongCheck + good, "step 1 is damaged", 1},
        {good + "\n" + good, "step 2 is damaged", 2},
        {unknownKind + good, "step 1 is not a step this program reads", 1},
    };
    for (const auto& c : cases) {
        write(c.bytes);
        const KeptStepsFile::Read read = kept.read();
        ASSERT_EQ(read.passedOver.size(), 1) << c.named;
        EXPECT_TRUE(read.passedOver[0].contains(QLatin1String(c.named))) << read.passedOver[0].toStdString();
        EXPECT_EQ(read.steps.size(), c.read) << c.named;
    }
}

} // namespace
} // namespace kasomir::test
