// The table bill last sent, kept in the database folder: it reads back as written, the next
// bill replaces it, and a write cut short reads as no bill.

#include "device/books/SentTableBill.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kasomir::test {
namespace {

TEST(SentTableBillTest, ReadsBackTheLastBillAndNothingFromADamagedFile)
{
    QTemporaryDir dir;
    const SentTableBillFile file(dir.path());
    EXPECT_FALSE(file.read()) << "no file";

    const SentTableBill first{2025, 7, 3, {{4, QStringLiteral("1"), 2000, false}, {5, QStringLiteral("1"), -2000, true}}};
    const SentTableBill second{2025, 8, 12,
                               {{9, QStringLiteral("ČAJ\t\\1"), 1250, false}, {0, QStringLiteral("7"), -1000, true}}};
    ASSERT_TRUE(file.write(first).isEmpty());
    EXPECT_EQ(file.read(), first);
    ASSERT_TRUE(file.write(second).isEmpty());
    EXPECT_EQ(file.read(), second) << "the next bill replaces the last";
    ASSERT_TRUE(file.write({2025, 9, 1, {}}).isEmpty());
    EXPECT_EQ(file.read(), (SentTableBill{2025, 9, 1, {}}));

    ASSERT_TRUE(file.write(second).isEmpty());
    QFile f(file.path());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QByteArray whole = f.readAll();
    for (const QByteArray& damaged : {whole.chopped(1), whole.left(whole.size() / 2), QByteArray(whole).replace("1250", "1350")}) {
        ASSERT_TRUE(f.resize(0));
        ASSERT_TRUE(f.seek(0));
        ASSERT_EQ(f.write(damaged), damaged.size());
        ASSERT_TRUE(f.flush());
        EXPECT_FALSE(file.read()) << damaged.toStdString();
    }
}

} // namespace
} // namespace kasomir::test
