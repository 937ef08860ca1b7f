/*
 * Checks how ArticleMirrorFile keeps an ArticleMirror in a tab-separated text file and reads it
 * back. A save writes the rows whole or, when the file already holds them, adds just the changes
 * recorded in the mirror's save state; a load replaces the mirror's rows and then applies those
 * changes. Calls that return a text use an empty one for success, and load results carry an Ishod
 * with an error text. A refused load must leave both the mirror and the file as they were.
 */
#include "data/mirror/ArticleMirrorFile.h"
#include "tests/support/TestFiles.h"

#include <QFileInfo>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kasomir;

namespace {

using Ishod = ArticleMirrorFile::Ishod;

class ArticleMirrorFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Built from dir's path, so dir has to be declared first.
    ArticleMirrorFile file{dir.path()};

    void write(const QByteArray& bytes) const { testfiles::writeFile(file.path(), bytes); }
    QByteArray read() const { return testfiles::readFile(file.path()); }
};

// Copies the rows in mirror order, so comparing two results checks the order as well as the
// contents.
std::vector<MirrorRow> rowsOf(const ArticleMirror& m)
{
    std::vector<MirrorRow> out;
    for (int i = 0; i < m.count(); ++i)
        out.push_back(m.at(i));
    return out;
}

const QByteArray kHeader = "KASOMIR ARTIKLI 1\nKSIFRA\tSIFRA\tBARKOD\tNAZIV\tCENA\tPORESKA_GRUPA\n";

} // namespace

TEST_F(ArticleMirrorFileTest, FirstStartWithoutFileHoldsTheTestRow)
{
    ArticleMirror m;
    EXPECT_EQ(file.loadAtStart(m).ishod, Ishod::NemaFajla);
    ASSERT_EQ(m.count(), 1);
    EXPECT_EQ(m.at(0), ArticleMirror::testRow());
    EXPECT_EQ(m.current().NAZIV, QStringLiteral("TEST ARTIKAL 1"));
    // The test row lives in memory only; starting without a file does not create one.
    EXPECT_FALSE(file.exists());
}

TEST_F(ArticleMirrorFileTest, SavedRowsLoadBackExactly)
{
    ArticleMirror m;
    m.append(ArticleMirror::testRow());
    m.append({"0000000000123", 45000, "8600000000017", "Čaj \\ \"menta\"\tx\ny\r", 0.1, 8});
    m.append({"", 7, "", "isti broj 1", 1234.56, 2});
    m.append({" ", 7, " ", "isti broj 2", 1e-7, 0});
    ASSERT_EQ(file.save(m), QString());

    // Rows are written in SIFRA order, equal numbers in order of arrival. Backslash, tab, newline
    // and carriage return are escaped because they would break the columns or lines, while quotes
    // stay as they are. An empty code and a single space remain different. The literal is split
    // after \x8c because the following "a" would be read as one more hex digit.
    EXPECT_EQ(read(), kHeader + "0000000000000\t1\t \tTEST ARTIKAL 1\t1\t0\n"
                                "\t7\t\tisti broj 1\t1234.56\t2\n"
                                " \t7\t \tisti broj 2\t1e-07\t0\n"
                                "0000000000123\t45000\t8600000000017\t\xc4\x8c"
                                "aj \\\\ \"menta\"\\tx\\ny\\r\t0.1\t8\n");

    ArticleMirror loaded;
    // A row already in the mirror shows that load replaces the contents instead of adding to them.
    loaded.append(ArticleMirror::testRow());
    const auto result = file.load(loaded);
    EXPECT_EQ(result.ishod, Ishod::Ucitano);
    EXPECT_EQ(rowsOf(loaded), rowsOf(m));
    EXPECT_EQ(loaded.position(), 0);
    // The lookup by code has to work on loaded rows too, not only on appended ones.
    EXPECT_EQ(loaded.matches("0000000000123", "").size(), 1u);
}

TEST_F(ArticleMirrorFileTest, EmptyMirrorIsSavedAndLoadedEmpty)
{
    ArticleMirror m;
    ASSERT_EQ(file.save(m), QString());
    ArticleMirror loaded;
    loaded.append(ArticleMirror::testRow());
    // A file with no rows is a valid state, unlike a missing file, so no test row is put in.
    EXPECT_EQ(file.loadAtStart(loaded).ishod, Ishod::Ucitano);
    EXPECT_TRUE(loaded.isEmpty());
    EXPECT_TRUE(loaded.eof());
}

TEST_F(ArticleMirrorFileTest, DamagedFileChangesNoRowAndStaysOnDisk)
{
    // In order: an empty file, another version, a missing column line, a missing column, a SIFRA
    // that is a word and one with a fraction, a price with a comma and one that is no number, a
    // tax group above 8, a SIFRA above 60000, an unknown escape, a blank line at the end, and a
    // byte that is not valid UTF-8.
    const QByteArray cases[] = {
        "",
        "KASOMIR ARTIKLI 2\n",
        kHeader.left(18),
        kHeader + "1\t1\t\tX\t1\n",
        kHeader + "1\tjedan\t\tX\t1\t0\n",
        kHeader + "1\t1.5\t\tX\t1\t0\n",
        kHeader + "1\t1\t\tX\t1,5\t0\n",
        kHeader + "1\t1\t\tX\tnan\t0\n",
        kHeader + "1\t1\t\tX\t1\t9\n",
        kHeader + "1\t70000\t\tX\t1\t0\n",
        kHeader + "1\t1\t\tX\\q\t1\t0\n",
        kHeader + "1\t1\t\tX\t1\t0\n\n",
        kHeader + "1\t1\t\t\xc8\t1\t0\n",
    };
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toStdString());
        write(bytes);
        ArticleMirror m;
        m.append({"", 3, "", "u memoriji", 2.0, 1});
        const auto result = file.load(m);
        EXPECT_EQ(result.ishod, Ishod::Neispravan);
        EXPECT_TRUE(result.error.contains(QStringLiteral("artikli.dat"))) << result.error.toStdString();
        ASSERT_EQ(m.count(), 1);
        EXPECT_EQ(m.at(0).NAZIV, QStringLiteral("u memoriji"));
        // The damaged file is kept byte for byte, so its contents can still be recovered by hand.
        EXPECT_EQ(read(), bytes);

        ArticleMirror atStart;
        EXPECT_EQ(file.loadAtStart(atStart).ishod, Ishod::Neispravan);
        EXPECT_TRUE(atStart.isEmpty()) << "no test row in front of an unknown device table";
        EXPECT_EQ(read(), bytes);
    }
}

TEST_F(ArticleMirrorFileTest, AFileLargerThanAnyMirrorIsRefusedBeforeItIsRead)
{
    // 100 GiB; the LL suffix is needed because the shift would overflow an int.
    const qint64 size = 100LL << 30;
    testfiles::writeSparseFile(file.path(), kHeader, size);
    ArticleMirror m;
    m.append({"", 3, "", "u memoriji", 2.0, 1});
    const auto result = file.load(m);
    EXPECT_EQ(result.ishod, Ishod::Neispravan);
    // The word for bytes in the message shows that the size was the reason, not a bad line found
    // while reading.
    EXPECT_TRUE(result.error.contains(QStringLiteral("artikli.dat")) && result.error.contains(QStringLiteral("bajtova")))
        << result.error.toStdString();
    EXPECT_EQ(m.count(), 1);
    EXPECT_EQ(QFileInfo(file.path()).size(), size);
    // Only the start is compared, since reading the whole file back would need 100 GiB of memory.
    EXPECT_EQ(testfiles::readStart(file.path(), kHeader.size()), kHeader);
}

TEST_F(ArticleMirrorFileTest, LineNumberOfTheDamagedRowIsReported)
{
    write(kHeader + "1\t1\t\tA\t1\t0\n2\t2\t\tB\t1\t11\n");
    ArticleMirror m;
    EXPECT_TRUE(file.load(m).error.contains(QStringLiteral("red 4")));
}

TEST(ArticleMirrorFileSave, FailureIsReported)
{
    // The folder does not exist, so the file cannot be written and save has to return a text.
    ArticleMirrorFile file(QStringLiteral("/nonexistent/kasomir/folder"));
    ArticleMirror empty;
    EXPECT_FALSE(file.save(empty).isEmpty());
}

// A save after changes adds only them to the file, however many rows it holds; a new start
// reads the rows with the changes in them, and its first save writes the file whole again.
TEST_F(ArticleMirrorFileTest, ChangesAreAddedToTheFileAndReadBackInOrder)
{
    ArticleMirror m;
    std::vector<MirrorRow> rows;
    for (int i = 1; i <= 3000; ++i)
        rows.push_back({QString::number(i), i, {}, QStringLiteral("ARTIKAL %1").arg(i), 1.5, 1});
    ASSERT_EQ(m.replaceAll(rows), QString());
    ASSERT_EQ(file.save(m), QString());
    const qint64 whole = read().size();

    m.setPosition(m.findSifra(10));
    ASSERT_EQ(m.setCurrent({"10", 10, "8600000000017", "NOVO\tIME", 2.25, 3}), QString());
    m.setPosition(m.findSifra(20));
    // Going from 20 to 4000 moves the row behind all the others and shifts those in between, so
    // the changes give the right rows only when replayed in the order they were made.
    ASSERT_EQ(m.setCurrent({"20", 4000, {}, "PREMESTEN", 1.0, 0}), QString());
    m.setPosition(m.findSifra(30));
    m.deleteCurrent();
    ASSERT_EQ(m.append({"x", 7, {}, "ISTI BROJ", 9.0, 2}), QString());
    ASSERT_EQ(file.save(m), QString());
    const qint64 afterFirst = read().size();
    // Four changes take less than 300 bytes, far below what 3000 rows need, so the rows were not
    // written again.
    EXPECT_LT(afterFirst - whole, 300);
    ASSERT_EQ(m.append({"y", 3001, {}, "NOVI", 1.0, 0}), QString());
    ASSERT_EQ(file.save(m), QString());
    const QByteArray afterSecond = read();
    EXPECT_LT(afterSecond.size() - afterFirst, 100);
    EXPECT_EQ(file.save(m), QString());
    EXPECT_EQ(read(), afterSecond) << "a save without changes writes nothing";

    ArticleMirror loaded;
    ASSERT_EQ(file.load(loaded).ishod, Ishod::Ucitano);
    EXPECT_EQ(rowsOf(loaded), rowsOf(m));
    EXPECT_EQ(loaded.position(), 0);
    ASSERT_EQ(file.save(loaded), QString());
    EXPECT_FALSE(read().contains("KASOMIR IZMENE")) << "the first save after the load writes the rows whole";
    ArticleMirror again;
    ASSERT_EQ(file.load(again).ishod, Ishod::Ucitano);
    EXPECT_EQ(rowsOf(again), rowsOf(m));
}

// A save cut off at any byte leaves a file that reads back as before that save or, once the
// save is all there, as after it; the next save after such a load writes the file whole.
TEST_F(ArticleMirrorFileTest, ASaveCutShortReadsBackWholeOrAsBefore)
{
    ArticleMirror m;
    ASSERT_EQ(m.replaceAll({{"1", 1, {}, "HLEB", 50.0, 0}, {"7", 7, {}, "PICA", 800.0, 0}}), QString());
    ASSERT_EQ(file.save(m), QString());
    // This deletion puts one complete set of changes into the file before the save that gets cut.
    // A cut must lose only the last set, so HLEB may not come back.
    m.first();
    m.deleteCurrent();
    ASSERT_EQ(file.save(m), QString());
    const QByteArray before = read();
    const std::vector<MirrorRow> rowsBefore = rowsOf(m);

    m.first();
    ASSERT_EQ(m.setCurrent({"7", 7, {}, "Ćevapi", 900.0, 1}), QString());
    ASSERT_EQ(m.append({"2", 2, {}, "SOK", 120.0, 2}), QString());
    ASSERT_EQ(file.save(m), QString());
    const QByteArray after = read();
    const std::vector<MirrorRow> rowsAfter = rowsOf(m);

    // Runs from nothing of the last save to all of it. Even with only the final byte missing, the
    // whole save is ignored: its two changes are never applied by halves.
    for (qsizetype cut = before.size(); cut <= after.size(); ++cut) {
        SCOPED_TRACE(cut);
        write(after.first(cut));
        ArticleMirror loaded;
        ASSERT_EQ(file.load(loaded).ishod, Ishod::Ucitano);
        EXPECT_EQ(rowsOf(loaded), cut == after.size() ? rowsAfter : rowsBefore);
    }
    QByteArray garbled = after;
    // The length stays right and one byte is wrong, so only a check over the contents can notice
    // it.
    garbled[garbled.size() - 3] = 'x';
    write(garbled);
    ArticleMirror loaded;
    ASSERT_EQ(file.load(loaded).ishod, Ishod::Ucitano);
    EXPECT_EQ(rowsOf(loaded), rowsBefore);
    // If this change were added behind the garbled part, the next load would stop before reaching
    // it; writing the file whole gets rid of that part.
    ASSERT_EQ(loaded.append({"3", 3, {}, "NOVI", 1.0, 0}), QString());
    ASSERT_EQ(file.save(loaded), QString());
    ArticleMirror reloaded;
    ASSERT_EQ(file.load(reloaded).ishod, Ishod::Ucitano);
    EXPECT_EQ(rowsOf(reloaded), rowsOf(loaded));
}

// Changes that carry a right check but cannot be applied are a damaged file: nothing changes.
TEST_F(ArticleMirrorFileTest, ChangesThatNameNoRowAreADamagedFile)
{
    ArticleMirror m;
    ASSERT_EQ(m.replaceAll({{"1", 1, {}, "HLEB", 50.0, 0}}), QString());
    ASSERT_EQ(file.save(m), QString());
    m.first();
    m.deleteCurrent();
    ASSERT_EQ(file.save(m), QString());
    // Forges a save state that no mirror call would produce: changes to be added to the file,
    // deleting a row while the mirror and the file are both empty.
    m.saveState().whole = false;
    m.saveState().changes = {{MirrorChange::Kind::Delete, 0, {}}};
    ASSERT_EQ(file.save(m), QString());
    ArticleMirror loaded;
    loaded.append({"", 3, "", "u memoriji", 2.0, 1});
    const auto result = file.load(loaded);
    EXPECT_EQ(result.ishod, Ishod::Neispravan);
    EXPECT_TRUE(result.error.contains(QStringLiteral("red 6"))) << result.error.toStdString();
    ASSERT_EQ(loaded.count(), 1);
}

// A row set again as it was is no change: the save after it writes nothing.
TEST_F(ArticleMirrorFileTest, ARowSetAsItWasIsNoChange)
{
    ArticleMirror m;
    ASSERT_EQ(m.replaceAll({{"1", 1, {}, "HLEB", 50.0, 0}}), QString());
    ASSERT_EQ(file.save(m), QString());
    const QByteArray saved = read();
    m.first();
    ASSERT_EQ(m.setCurrent(m.current()), QString());
    // Looked at before the save, to show that setCurrent itself recorded nothing.
    EXPECT_TRUE(m.saveState().changes.empty());
    ASSERT_EQ(file.save(m), QString());
    EXPECT_EQ(read(), saved);
}
