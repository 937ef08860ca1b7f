/*
 * Fills a temporary folder with spellings of one name and checks which of them the lookups by name
 * return.
 */
#include "core/CaseInsensitiveFiles.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kasomir {
namespace {

TEST(CaseInsensitiveFiles, FindsEveryLetterCaseAndPrefersTheExactSpelling)
{
    QTemporaryDir dir;
    // memo.jpeg and xmemo.jpg differ in more than case and must stay out of the result.
    for (const char* name : {"memo.JPG", "MEMO.jpg", "memo.jpeg", "xmemo.jpg"})
        testfiles::writeFile(dir.filePath(QLatin1String(name)), "x");
    // A directory whose name matches apart from case: the list below has to leave it out.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Memo.jpg")));

    EXPECT_EQ(filesNamedAlike(dir.path(), QStringLiteral("memo.jpg")), (QStringList{"MEMO.jpg", "memo.JPG"}));
    EXPECT_TRUE(filesNamedAlike(dir.path(), QStringLiteral("nema.jpg")).isEmpty());
    EXPECT_TRUE(filesNamedAlike(dir.filePath(QStringLiteral("nema")), QStringLiteral("memo.jpg")).isEmpty());

    EXPECT_EQ(caseInsensitivePath(dir.path(), QStringLiteral("memo.JPG")), dir.filePath(QStringLiteral("memo.JPG")));
    // No file has exactly this spelling, so the first name of the sorted list is taken, MEMO.jpg;
    // a name without a match comes back joined to the folder as asked.
    EXPECT_EQ(caseInsensitivePath(dir.path(), QStringLiteral("Memo.Jpg")), dir.filePath(QStringLiteral("MEMO.jpg")));
    EXPECT_EQ(caseInsensitivePath(dir.path(), QStringLiteral("Nema.jpg")), dir.filePath(QStringLiteral("Nema.jpg")));
}

} // namespace
} // namespace kasomir
