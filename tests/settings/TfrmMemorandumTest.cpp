/*
 * Checks that the window copies the chosen logo picture into the database folder as memo.jpg and
 * closes whatever the outcome. Setting the text of the folder box fills the file list, pick
 * selects an entry, and a button click then copies and closes or just closes. The fixture builds a
 * temporary tree for each test, with pictures in slike and an empty baza as the target.
 */
#include "settings/TfrmMemorandum.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kasomir;

namespace {

class Memorandum : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString databaseFolder;
    // The explicit length keeps the embedded zero bytes; measured as a C string, the data would
    // stop after four bytes. The 17th byte is the literal's own terminator.
    const QByteArray logo = QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\r\n\x1A\xFF\xD9", 17);

    void SetUp() override
    {
        QDir(dir.path()).mkpath(QStringLiteral("slike"));
        QDir(dir.path()).mkpath(QStringLiteral("baza"));
        // One name that belongs in the list and two near misses, one by extension and one by base
        // name.
        write(QStringLiteral("slike/MEMO.JPG"), logo);
        write(QStringLiteral("slike/memo.jpeg"), "x");
        write(QStringLiteral("slike/logo.jpg"), "x");
        databaseFolder = dir.filePath(QStringLiteral("baza"));
    }
    void write(const QString& name, const QByteArray& bytes) const { testfiles::writeFile(dir.filePath(name), bytes); }
    QByteArray read(const QString& name) const { return testfiles::readFile(dir.filePath(name)); }
    bool exists(const QString& name) const { return QFile::exists(dir.filePath(name)); }
    std::unique_ptr<TfrmMemorandum> window()
    {
        // The lambda reads databaseFolder at the moment it is called, so a test must set that
        // member before it clicks OK.
        return std::make_unique<TfrmMemorandum>([this] { return databaseFolder; }, dir.path());
    }
};

} // namespace

TEST_F(Memorandum, ListsOnlyTheLogoFilesOfTheChosenFolder)
{
    auto frm = window();
    EXPECT_TRUE(frm->FileListBox1.items().isEmpty());
    frm->DirectoryListBox1.setText(dir.filePath(QStringLiteral("slike")));
    EXPECT_EQ(frm->FileListBox1.items(), QStringList{QStringLiteral("MEMO.JPG")});
    EXPECT_EQ(frm->FileListBox1.itemIndex(), -1);
    frm->DirectoryListBox1.setText(dir.filePath(QStringLiteral("nema")));
    EXPECT_TRUE(frm->FileListBox1.items().isEmpty());
}

TEST_F(Memorandum, OkCopiesTheSelectedFileByteForByteIntoTheDatabaseFolder)
{
    const QString base = dir.filePath(QStringLiteral("baza"));
    const QString blanks = QStringLiteral(" %1/ ").arg(base);
    for (const QString& folder : {base, base + QLatin1Char('/'), base + QLatin1Char('\\'), blanks}) {
        SCOPED_TRACE(folder.toStdString());
        // The old file has 26 bytes against the logo's 17, so a copy that did not truncate would
        // leave a tail. Writing it again on each pass keeps one folder spelling's success from
        // hiding the next one's failure.
        write(QStringLiteral("baza/memo.jpg"), "an older, longer logo file");
        databaseFolder = folder;
        auto frm = window();
        bool closed = false;
        QObject::connect(frm.get(), &ModalModel::closeRequested, [&closed] { closed = true; });
        frm->DirectoryListBox1.setText(dir.filePath(QStringLiteral("slike")));
        frm->FileListBox1.pick(0);
        frm->BitBtn1.click();
        EXPECT_EQ(read(QStringLiteral("baza/memo.jpg")), logo);
        EXPECT_TRUE(closed);
    }
}

TEST_F(Memorandum, OkIgnoresEveryErrorAndCloses)
{
    struct Case {
        const char* what;
        bool select;
        QString folder;
    };
    const Case cases[] = {
        {"nothing selected", false, dir.filePath(QStringLiteral("baza"))},
        {"database folder missing", true, dir.filePath(QStringLiteral("nema"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        databaseFolder = c.folder;
        auto frm = window();
        bool closed = false;
        QObject::connect(frm.get(), &ModalModel::closeRequested, [&closed] { closed = true; });
        frm->DirectoryListBox1.setText(dir.filePath(QStringLiteral("slike")));
        if (c.select)
            frm->FileListBox1.pick(0);
        frm->BitBtn1.click();
        EXPECT_TRUE(closed);
        EXPECT_FALSE(exists(QStringLiteral("baza/memo.jpg")));
        // The window must not create the missing folder either.
        EXPECT_FALSE(exists(QStringLiteral("nema")));
    }
}

TEST_F(Memorandum, OtkazClosesWithoutCopying)
{
    auto frm = window();
    bool closed = false;
    QObject::connect(frm.get(), &ModalModel::closeRequested, [&closed] { closed = true; });
    frm->DirectoryListBox1.setText(dir.filePath(QStringLiteral("slike")));
    frm->FileListBox1.pick(0);
    frm->BitBtn2.click();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(exists(QStringLiteral("baza/memo.jpg")));
}
