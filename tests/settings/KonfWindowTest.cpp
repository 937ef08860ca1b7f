/*
 * Drives the real Qt widgets and checks both directions of their tie to the models: what the model
 * holds appears on screen, and what the user does in a widget reaches the model. Widgets are
 * looked up by object name, so those names are part of what the tests rely on. Most tests put a
 * window directly over the fixture's model; one goes through QtDialogService with the windows
 * registered, where showModal blocks and the steps have to be queued in advance. The last one
 * checks that shortening a long line on screen leaves the model's text whole.
 */
#include "KonfFixture.h"

#include "core/Quoted.h"
#include "dialogs/qt/QtDialogService.h"
#include "settings/VlasnikFile.h"
#include "settings/qt/KonfWindow.h"
#include "settings/qt/MemorandumWindow.h"
#include "settings/qt/SettingsWindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace kasomir;

namespace {

using KonfWindowTest = KonfFixture;

// Looks a widget up by type and object name. A miss is recorded with the name, but the function
// still returns null, because the ASSERT macros cannot be used in a function that returns a value.
template <class W>
W* child(QWidget& window, const char* name)
{
    auto* w = window.findChild<W*>(QLatin1String(name));
    EXPECT_TRUE(w) << name;
    return w;
}

QStringList texts(const QList<QLabel*>& labels)
{
    QStringList out;
    for (const QLabel* l : labels)
        out << l->text();
    return out;
}

} // namespace

TEST_F(KonfWindowTest, ShowsTheModelAndForwardsTheUsersChoices)
{
    KonfWindow w(frm);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Podesavanje parametara"));
    QStringList groups;
    for (const QGroupBox* g : w.findChildren<QGroupBox*>())
        groups << g->title();
    // The empty string stands for a group box without a title. The comparison covers the order of
    // the groups as well as their titles.
    EXPECT_EQ(groups, (QStringList{"Parametri veze", QString(), "Parametri programa", "Podaci o firmi"}));
    EXPECT_TRUE(texts(w.findChildren<QLabel*>()).contains(QStringLiteral("Broj kase ")));
    EXPECT_EQ(child<QLineEdit>(w, "EdtBroj")->text(), QStringLiteral("000123"));
    EXPECT_EQ(child<QComboBox>(w, "CBModel")->currentText(), QStringLiteral("Lumar"));
    EXPECT_EQ(child<QComboBox>(w, "cb2red")->count(), 3);

    // TCP/IP for Lumar: the message, and the link falls back to COM PORT on screen too.
    expectDialogMain();
    QTest::mouseClick(child<QRadioButton>(w, "rbIP"), Qt::LeftButton);
    service.verify();
    EXPECT_FALSE(child<QRadioButton>(w, "rbIP")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(w, "rbCom")->isChecked());

    auto* model = child<QComboBox>(w, "CBModel");
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the test emits it by hand to play that part. Row 2 is Dovran, which allows TCP/IP, so the
    // same click that was refused above now holds.
    model->setCurrentIndex(2);
    emit model->activated(2);
    EXPECT_EQ(frm.CBModel.text(), QStringLiteral("Dovran"));
    EXPECT_FALSE(child<QCheckBox>(w, "cbZaokruzi")->isEnabled());
    QTest::mouseClick(child<QRadioButton>(w, "rbIP"), Qt::LeftButton);
    EXPECT_TRUE(frm.rbIP.checked());

    QTest::mouseClick(child<QPushButton>(w, "BitBtn2"), Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(KonfWindowTest, ScreenshotShowsEveryCaption)
{
    frm.prikaziVlasnika({QStringLiteral("Prodavnica Primer d.o.o."), QStringLiteral("Glavna 1"),
                         QStringLiteral("Beograd")});
    KonfWindow w(frm);
    w.show();
    // Saved beside the test program and not in the temporary folder, so the picture is still there
    // after the run.
    const QString file = QCoreApplication::applicationDirPath() + QStringLiteral("/TFrmKonf.png");
    ASSERT_TRUE(w.grab().save(file));
    // Every caption gets the room its text needs.
    for (const QLabel* l : w.findChildren<QLabel*>())
        EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
    for (const QAbstractButton* b : w.findChildren<QAbstractButton*>())
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
}

TEST_F(KonfWindowTest, MemorandumWindowListsTheFolderAndForwardsOk)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("slike")));
    testfiles::writeFile(dir.filePath(QStringLiteral("slike/memo.jpg")), "logo");
    // OK puts the picked logo into this folder, which the last check of the test looks at.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("baza")));

    MemorandumWindow w(frm.frmMemorandum);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Memorandum"));
    // Set on the model, not in a widget: the list in the window has to follow the folder by
    // itself.
    frm.frmMemorandum.DirectoryListBox1.setText(dir.filePath(QStringLiteral("slike")));
    auto* files = child<QListWidget>(w, "FileListBox1");
    ASSERT_EQ(files->count(), 1);
    EXPECT_EQ(files->item(0)->text(), QStringLiteral("memo.jpg"));
    // The selection goes the other way, from the widget to the model's itemIndex.
    files->setCurrentRow(0);
    EXPECT_EQ(frm.frmMemorandum.FileListBox1.itemIndex(), 0);
    QTest::mouseClick(child<QPushButton>(w, "BitBtn1"), Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("baza/memo.jpg"))));
}

TEST(SettingsWindows, TheDialogServiceShowsTheConfigurationAndLogoWindows)
{
    QtDialogService service;
    registerSettingsWindows(service);
    Dialogs dialogs(service, [] { return 1; });
    FakeKonfEnvironment env;
    SetKonfiguracija record;
    QTemporaryDir dir;
    TFrmKonf frm(record, dir.path(), dialogs, env);

    QStringList seen;
    // showModal below does not return until the window closes, so the steps are queued before it.
    // A zero timer fires once the event loop runs, and by then the configuration window should be
    // the active modal one.
    QTimer::singleShot(0, [&] {
        QWidget* konf = QApplication::activeModalWidget();
        if (!konf) {
            ADD_FAILURE() << "the configuration window is not showing";
            // Closing the model lets showModal return; without it a failed lookup would leave the
            // test waiting forever.
            return frm.close();
        }
        seen << konf->windowTitle();
        // Queued before the click on BitBtn3, because that click opens the logo window and does
        // not return until it is closed. This inner step therefore runs while the click is still
        // in progress.
        QTimer::singleShot(0, [&] {
            QWidget* logo = QApplication::activeModalWidget();
            // If the active window is still the configuration one, the logo window did not open on
            // top of it.
            if (!logo || logo == konf) {
                ADD_FAILURE() << "the logo window is not showing";
                return frm.frmMemorandum.close();
            }
            seen << logo->windowTitle();
            child<QPushButton>(*logo, "BitBtn2")->click();
        });
        child<QPushButton>(*konf, "BitBtn3")->click();
        // Reached only after the logo window has closed; this ends the outer showModal.
        child<QPushButton>(*konf, "BitBtn2")->click();
    });
    service.showModal(frm);
    EXPECT_EQ(seen, (QStringList{"Podesavanje parametara", "Memorandum"}));
    EXPECT_FALSE(frm.showing());
}

// An owner file of a megabyte-long line shows at once: the window lays out a readable piece
// of each line, while the block keeps the file's lines until the user edits it.
TEST_F(KonfWindowTest, AnOwnerFileOfAMegabyteLineShowsAReadablePiece)
{
    // 1024 * 1024 letters in the first line and a short second one. The newline at the end adds no
    // third line to the block.
    testfiles::writeFile(dir.filePath(QStringLiteral("vlasnik.ini")), QByteArray(1024 * 1024, 'F') + "\nMesto\n");
    const VlasnikFile::Ucitano owner = VlasnikFile(dir.path()).load();
    ASSERT_EQ(owner.error, QString());
    frm.prikaziVlasnika(owner.lines);
    KonfWindow w(frm);
    w.show();
    auto* block = child<QPlainTextEdit>(w, "reVlasnik");
    ASSERT_TRUE(block);
    // The long line is cut to kShownLineLength on screen, while the short one appears whole. The
    // next check shows that the model still has all of the first line.
    EXPECT_EQ(block->toPlainText(), QString(kShownLineLength, u'F') + QStringLiteral("\nMesto"));
    EXPECT_EQ(frm.reVlasnik.text(), owner.lines.join(u'\n'));
    frm.reVlasnik.setText(QStringLiteral("Firma\nMesto"));
    EXPECT_EQ(block->toPlainText(), QStringLiteral("Firma\nMesto"));
    // Stands for the user's typing: from here the edited text replaces what the model held.
    block->setPlainText(QStringLiteral("Firma d.o.o.\nMesto"));
    EXPECT_EQ(frm.reVlasnik.text(), QStringLiteral("Firma d.o.o.\nMesto"));
}
