/*
 * Checks how an owner block, a list of text lines, is cut, saved to vlasnik.ini and loaded back.
 * Saving keeps the block up to its first empty line and writes UTF-8, while loading returns the
 * lines of the file together with an existence flag and an error text. An empty string means
 * success for both directions. The fixture points the object at its own temporary folder, where no
 * file exists until a test writes one.
 */
#include "settings/VlasnikFile.h"
#include "tests/support/TestFiles.h"

#include <QFileInfo>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kasomir;

namespace {

class VlasnikFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Declared after dir because its initializer needs the folder's path.
    VlasnikFile file{dir.path()};

    void write(const QByteArray& bytes) const { testfiles::writeFile(file.path(), bytes); }
    QByteArray read() const { return testfiles::readFile(file.path()); }
};

} // namespace

TEST(VlasnikLinesToKeep, BlockIsKeptUpToItsFirstEmptyLine)
{
    struct Case {
        QStringList block;
        QStringList kept;
    };
    // The closing empty line is part of the result and is added when the block has none, but a
    // block that starts with an empty line keeps nothing at all. A line holding a single blank
    // does not count as empty.
    const Case cases[] = {
        {{"Firma", "Adresa", "", "ostatak", ""}, {"Firma", "Adresa", ""}},
        {{"Firma", "", "Mesto"}, {"Firma", ""}},
        {{"Firma", "Mesto"}, {"Firma", "Mesto", ""}},
        {{"", "Firma"}, {}},
        {{}, {}},
        {{" ", "Mesto"}, {" ", "Mesto", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block.join(QLatin1Char('|')).toStdString());
        EXPECT_EQ(VlasnikFile::linesToKeep(c.block), c.kept);
    }
}

TEST_F(VlasnikFileTest, SavedBlockIsUtf8LinesAndLoadsBack)
{
    ASSERT_EQ(file.save({QStringLiteral("Šljivić d.o.o."), QStringLiteral("Čačak")}), QString());
    // The literal is split so that the letter a is not read as another hex digit of the escape
    // before it. The last two line ends are that of the second line and the empty closing line.
    EXPECT_EQ(read(), QByteArray("\xc5\xa0ljivi\xc4\x87 d.o.o.\n\xc4\x8c"
                                 "a\xc4\x8d"
                                 "ak\n\n"));
    const auto loaded = file.load();
    EXPECT_EQ(loaded.error, QString());
    EXPECT_EQ(loaded.lines,
              (QStringList{QStringLiteral("Šljivić d.o.o."), QStringLiteral("Čačak"), QString()}));
}

TEST_F(VlasnikFileTest, EmptyFirstLineRewritesTheFileEmpty)
{
    write("Stara firma\n\n");
    ASSERT_EQ(file.save({QString(), QStringLiteral("Nova")}), QString());
    EXPECT_EQ(read(), QByteArray());
    const auto loaded = file.load();
    EXPECT_TRUE(loaded.postoji);
    EXPECT_EQ(loaded.error, QString());
    EXPECT_TRUE(loaded.lines.isEmpty());
}

TEST_F(VlasnikFileTest, WindowsLineEndsAndALastLineWithoutLineEndAreRead)
{
    write("Firma\r\nMesto\r\n\r\nkraj");
    // Loading does not stop at the empty line as saving does: kraj after it is still returned.
    EXPECT_EQ(file.load().lines, (QStringList{"Firma", "Mesto", "", "kraj"}));
}

TEST_F(VlasnikFileTest, MissingOrUndecodableFileIsReported)
{
    auto loaded = file.load();
    EXPECT_FALSE(loaded.postoji);
    EXPECT_TRUE(loaded.error.contains(QStringLiteral("vlasnik.ini")));

    // 0xE8 starts a three-byte UTF-8 sequence, and a line end cannot continue it.
    write("Firma \xe8\n");
    loaded = file.load();
    EXPECT_TRUE(loaded.postoji);
    EXPECT_TRUE(loaded.error.contains(QStringLiteral("UTF-8")));
    EXPECT_TRUE(loaded.lines.isEmpty());

    // Larger than any owner block: refused before it is read.
    testfiles::writeSparseFile(file.path(), "Firma\n", 100LL << 30);
    loaded = file.load();
    EXPECT_TRUE(loaded.error.contains(QStringLiteral("bajtova"))) << loaded.error.toStdString();
    EXPECT_TRUE(loaded.lines.isEmpty());
    // The refused file must keep its full length of 100 GiB.
    EXPECT_EQ(QFileInfo(file.path()).size(), 100LL << 30);
}

TEST(VlasnikFileSave, FailureIsReported)
{
    VlasnikFile file(QStringLiteral("/nonexistent/kasomir/folder"));
    EXPECT_FALSE(file.save({QStringLiteral("Firma")}).isEmpty());
}
