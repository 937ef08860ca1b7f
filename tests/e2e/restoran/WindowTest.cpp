/*
 * Puts the Qt windows over the same screen objects the other tests drive directly, and works them
 * with simulated keys and mouse clicks. Input goes into a widget found by its object name; the
 * result is checked both in the widgets and in the engine's state, so a break in either direction
 * of the binding shows. The restaurant window is built before open(), so it has to follow the
 * changes the opening makes. The last suite checks the geometry of the buttons and saves a picture
 * of the window.
 */
#include "tests/e2e/restoran/RestoranFixture.h"

#include "frontoffice/TForm4.h"
#include "frontoffice/restoran/qt/OtvStoWindow.h"
#include "frontoffice/restoran/qt/RestoranWindow.h"
#include "tests/support/GridColumns.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace kasomir::test {
namespace {

// A missing widget is recorded as a failure, yet null is still returned: googletest's fatal
// assertions cannot be used in a function that returns a value. Where a test goes on to use
// several widgets, it stops itself with ASSERT_TRUE.
template <class W>
W* child(QWidget& window, const char* name)
{
    auto* w = window.findChild<W*>(QLatin1String(name));
    EXPECT_TRUE(w) << name;
    return w;
}

using RestoranWindowTest = RestoranTest;

TEST_P(RestoranWindowTest, RendersTheScreenAndHandsItTheKeys)
{
    RestoranWindow w(e->screen);
    open();
    w.show();
    EXPECT_EQ(w.windowTitle(), "Restoran");
    auto* unos = child<QLineEdit>(w, "edtUnosRest");
    auto* stolovi = child<QTableView>(w, "DBGridStolovi");
    auto* stavke = child<QTableView>(w, "DBGridStoStavke");
    ASSERT_TRUE(unos && stolovi && stavke);
    EXPECT_EQ(child<QLabel>(w, "lblUkupno")->text(), "900,00");
    EXPECT_EQ(stavke->model()->rowCount(), 4);
    EXPECT_TRUE(stavke->isColumnHidden(1)) << "BRSTOLA";
    // No column cut, the names taking the room the others leave: nothing to scroll sideways.
    expectNoColumnCut(*stolovi, e->screen.DBGridStolovi);
    expectNoColumnCut(*stavke, e->screen.DBGridStoStavke);
    // The header's length is the sum of the visible column widths; if it exceeds the viewport, the
    // grid has to scroll sideways.
    for (const QTableView* grid : {stolovi, stavke})
        EXPECT_LE(grid->horizontalHeader()->length(), grid->viewport()->width()) << grid->objectName().toStdString();
    EXPECT_EQ(stolovi->model()->headerData(0, Qt::Horizontal).toString(), "BR");
    // isVisibleTo asks whether the button would show along with the window, so the answer does not
    // depend on the window being on the screen.
    EXPECT_FALSE(child<QPushButton>(w, "BtnSlobodanTekst")->isVisibleTo(&w));
    // The ampersand is part of Qt's button text and marks the shortcut letter, here Alt+I.
    EXPECT_EQ(child<QPushButton>(w, "BtnIsprazni")->text(), "&ISPRAZNI STO");

    // F8 with a number takes the table; the keypad's plus is cash and is never typed.
    QTest::keyClicks(unos, "5");
    QTest::keyClick(unos, Qt::Key_F8);
    EXPECT_EQ(e->front.sales.BrojStola, 5);
    EXPECT_EQ(stolovi->model()->rowCount(), 2);
    // The waiter now has tables 3 and 5, so the newly taken one is row 1, and it has no order
    // lines yet.
    EXPECT_EQ(stolovi->currentIndex().row(), 1);
    EXPECT_EQ(stavke->model()->rowCount(), 0);
    // A click on the first table shows it again.
    QTest::mouseClick(stolovi->viewport(), Qt::LeftButton, {}, stolovi->visualRect(stolovi->model()->index(0, 0)).center());
    EXPECT_EQ(e->front.sales.BrojStola, 3);
    EXPECT_EQ(stavke->model()->rowCount(), 4);
    QTest::keyClicks(unos, "1000");
    QTest::keyClick(unos, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(unos->text(), "");
    EXPECT_EQ(child<QLineEdit>(w, "edtGotovina")->text(), "1000,00");

    // Enter on the empty entry sends the bill: until the device has it the screen stays.
    service.expectMessage();
    // The message box is expected without asking informs(), since this suite runs on model 1 only.
    // It was queued before Enter because the bill ends with it.
    QTest::keyClick(unos, Qt::Key_Return);
    EXPECT_FALSE(unos->isEnabled());
    // The same reject() is tried twice: ignored while the bill is under way, obeyed once settle()
    // has let the device finish.
    w.reject();
    EXPECT_TRUE(w.isVisible()) << "a bill is with the device";
    e->settle();
    EXPECT_TRUE(unos->isEnabled());
    EXPECT_EQ(child<QLabel>(w, "lblUkupno")->text(), "0,00");
    w.reject();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(e->start.RezimRestoran, 0);
    // Closing must also lift the filter that limits the tables to the waiter's own, as the dataset
    // outlives the window.
    EXPECT_FALSE(e->dm.stolovi.filtered());
}

// Shown modally as the program shows it: Tab reaches the two kinds of partial bill and Space
// chooses one; the keys of the screen still work from there.
TEST_P(RestoranWindowTest, ThePartialBillKindIsChosenFromTheKeyboard)
{
    RestoranWindow w(e->screen);
    open();
    // exec() blocks until the window is hidden, so the steps are queued first and run inside its
    // event loop.
    QTimer::singleShot(0, &w, [&] {
        w.activateWindow();
        if (QTest::qWaitForWindowActive(&w)) {
            EXPECT_TRUE(e->screen.rbt.checked());
            // Keys are sent to the window and not to a chosen widget, so they land wherever the
            // focus is and the Tab order itself is tested: rbt, rba, then back to the entry.
            QTest::keyClick(w.windowHandle(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), child<QRadioButton>(w, "rbt"));
            QTest::keyClick(w.windowHandle(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), child<QRadioButton>(w, "rba"));
            QTest::keyClick(w.windowHandle(), Qt::Key_Space);
            EXPECT_TRUE(e->screen.rba.checked());
            EXPECT_FALSE(e->screen.rbt.checked());
            EXPECT_FALSE(child<QRadioButton>(w, "rbt")->isChecked());
            QTest::keyClick(w.windowHandle(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(w, "edtUnosRest"));
        } else {
            ADD_FAILURE() << "the restaurant screen did not become active";
        }
        // Hiding ends exec(); it stands outside the branches so that the test also returns when
        // the window never became active.
        w.hide();
    });
    w.exec();
}

TEST_P(RestoranWindowTest, EscapeIsTheWaiterSwitchWhoseOtkazClosesTheScreen)
{
    TForm4 form4(e->dm, e->dialogs, e->front, e->screen, [] { return false; });
    // The screen keeps only a pointer, so the form has to live through the key click below.
    e->screen.promenaKonobara = &form4;
    RestoranWindow w(e->screen);
    open();
    w.show();
    service.expect("TForm4", ScriptedDialogService::press(&TForm4::BitBtn2));
    QTest::keyClick(child<QLineEdit>(w, "edtUnosRest"), Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(e->start.RezimRestoran, 0);
}

TEST_P(RestoranWindowTest, ThePickerTakesATypedNumberOrARow)
{
    TfrmOtvSto& picker = e->otvSto;
    // The restaurant screen is not opened in this test, so the query behind the picker's grid is
    // opened here.
    e->dm.QSlobodniStolovi.open();
    for (const bool typed : {true, false}) {
        OtvStoWindow w(picker);
        w.show();
        EXPECT_EQ(w.windowTitle(), "Slobodni stolovi");
        auto* grid = child<QTableView>(w, "DBGrid1");
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), "BR.STOLA");
        EXPECT_EQ(grid->columnWidth(0), 75);
        // Both rounds share one picker, which still holds the previous round's choice.
        picker.IzabraniSto.clear();
        if (typed) {
            auto* broj = child<QLineEdit>(w, "Edit1");
            QTest::keyClicks(broj, "8");
            QTest::keyClick(broj, Qt::Key_Return);
            EXPECT_EQ(picker.IzabraniSto, "8");
        } else {
            grid->setFocus();
            // Table 3 is taken, so the rows are 1, 2, 4 and so on, and row 2 is table 4.
            grid->setCurrentIndex(grid->model()->index(2, 0));
            QTest::keyClick(grid, Qt::Key_Return);
            EXPECT_EQ(picker.IzabraniSto, "4");
        }
        EXPECT_FALSE(w.isVisible());
    }
}

KASOMIR_RESTORAN_CASES(RestoranWindowTest, 1);

using RestoranLayout = RestoranTest;

// The fiscal printer's screen has every button, free text among them: all of them are
// inside the window and none overlaps another. The picture is kept for a look.
TEST_P(RestoranLayout, EveryButtonFitsTheWindow)
{
    RestoranWindow w(e->screen);
    open();
    w.show();
    QList<QPushButton*> buttons;
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->isVisibleTo(&w))
            buttons << b;
    EXPECT_EQ(buttons.size(), 13);
    for (QPushButton* b : buttons) {
        EXPECT_TRUE(w.rect().contains(b->geometry())) << b->objectName().toStdString();
        // The shortcut mark is not drawn and is left out of the measure; 8 pixels are added for
        // the margins, so a text 60 pixels wide needs a button of at least 68. text() returns a
        // copy, so the button keeps its mark.
        EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text().remove(u'&')) + 8) << b->objectName().toStdString();
        for (QPushButton* other : buttons)
            EXPECT_TRUE(b == other || !b->geometry().intersects(other->geometry())) << b->objectName().toStdString();
    }
    const QString folder = QStringLiteral(KASOMIR_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    // Both database kinds write the same file name, so the later run replaces the picture. A
    // picture that cannot be saved fails the test.
    EXPECT_TRUE(w.grab().save(folder + QStringLiteral("/restoran-model4.png")));
}

KASOMIR_RESTORAN_CASES(RestoranLayout, 4);

} // namespace
} // namespace kasomir::test
