/*
 * Drives the Qt windows for partial bills and table merges with mouse and keyboard, and compares
 * what they show with what reaches the database. Each test first registers a callback for the
 * expected window, then clicks a button on the restaurant screen; the callback builds the Qt
 * window on the model in w and works in it while that click is still running. Results in the
 * database are read after the click returns. Steps that go to the device need e->settle() before
 * their outcome shows.
 */
#include "tests/e2e/rastavljanje/SplitFixture.h"

#include "frontoffice/rastavljanje/qt/RastaviArtWindow.h"
#include "frontoffice/rastavljanje/qt/RastaviTureWindow.h"
#include "frontoffice/rastavljanje/qt/SpajanjeWindow.h"
#include "dialogs/qt/DialogMainWindow.h"
#include "tests/support/TextFits.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace kasomir::test {

namespace {

// A missing child is a non-fatal failure and gives null, so tests that go on using the pointer
// check it with ASSERT_TRUE first.
template <class W>
W* child(QWidget& window, const char* name)
{
    auto* w = window.findChild<W*>(QLatin1String(name));
    EXPECT_TRUE(w) << name;
    return w;
}

// Keeps a picture of the window where KASOMIR_SCREENSHOTS names a folder.
void picture(QWidget& w, const QString& name)
{
    const QString folder = qEnvironmentVariable("KASOMIR_SCREENSHOTS");
    if (!folder.isEmpty())
        w.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

void doubleClick(QAbstractItemView* view, const QModelIndex& index)
{
    // visualRect() is in viewport coordinates, and the viewport is also the widget that receives
    // an item view's mouse events.
    const QPoint at = view->visualRect(index).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

// Shows the window modally, as the program's dialog service does, and runs the work in it once
// it is active; a window the work left open is hidden so that the test cannot hang.
void shownModally(QDialog& win, const std::function<void()>& work)
{
    // exec() below blocks, so the work is queued beforehand and runs inside the dialog's own event
    // loop. Capturing by reference holds because this function does not return until that loop
    // ends.
    QTimer::singleShot(0, &win, [&] {
        win.activateWindow();
        // Without an active window there is no focus widget, and the keyboard steps in the work
        // depend on one.
        if (QTest::qWaitForWindowActive(&win))
            work();
        else
            ADD_FAILURE() << "the window did not become active";
        if (win.isVisible()) {
            ADD_FAILURE() << "the window stayed open";
            // Hiding a QDialog ends its exec().
            win.hide();
        }
    });
    win.exec();
}

// A key as the keyboard gives it: to the window's focused control.
void pressKey(QWidget& win, Qt::Key k, Qt::KeyboardModifiers modifiers = {})
{
    // Sent to the native window, so Qt itself picks the focused widget. The handle exists only
    // once the window has been shown.
    QTest::keyClick(win.windowHandle(), k, modifiers);
}

class SplitWindowTest : public SplitTest {
protected:
    // To be called before the key that completes the bill, since the message comes up while that
    // bill is being finished.
    void expectFinished()
    {
        if (informs())
            service.expectMessage();
    }
};

} // namespace

// Pays the pizza of table 3 alone, 800,00 split over two kinds of payment, and leaves the other
// three order lines on the table.
TEST_P(SplitWindowTest, ByArticlesMovesLinesByDoubleClickAndBillsWithEnter)
{
    open();
    e->screen.rba.click();
    // A failed ASSERT inside this callback leaves only the callback; the checks after the click
    // still run.
    service.expect("TFrmRastaviArt", [this](ModalModel&) {
        RastaviArtWindow win(w->art);
        win.show();
        EXPECT_EQ(win.windowTitle(), "Rastavljanje racuna po artiklima");
        auto* art = child<QTableWidget>(win, "ListArt");
        auto* stampa = child<QTableWidget>(win, "ListArtStampa");
        auto* unos = child<QLineEdit>(win, "edtUnosRest");
        ASSERT_TRUE(art && stampa && unos);
        EXPECT_EQ(art->horizontalHeaderItem(1)->text(), " KOL  ARTIKAL");
        EXPECT_EQ(art->rowCount(), 4);
        EXPECT_FALSE(child<QPushButton>(win, "BtnNazad")->isEnabled());
        // A long message set on the model must be readable in full in the window's field; it is
        // cleared again before the bill starts.
        w->art.edtStatusRest.setText(QStringLiteral("PROVUCITE KARTICU I SACEKAJTE. UKOLIKO NE ZELITE DA SACEKATE "
                                                    "ODGOVOR TERMINALA PRITISNITE TASTER DEL"));
        expectWholeText(*child<QLineEdit>(win, "edtStatusRest"));
        w->art.edtStatusRest.clear();

        // Row 1 goes before row 0, so the first move does not shift the second. The pizza (800)
        // and 2 x HLEB (100) make 900,00.
        doubleClick(art, art->model()->index(1, 1));
        doubleClick(art, art->model()->index(0, 1));
        EXPECT_EQ(stampa->rowCount(), 2);
        EXPECT_EQ(child<QLabel>(win, "lblUkupno")->text(), "900,00");
        doubleClick(stampa, stampa->model()->index(1, 1));
        EXPECT_EQ(stampa->item(0, 0)->text(), "2");
        EXPECT_EQ(child<QLabel>(win, "lblUkupno")->text(), "800,00");
        picture(win, QStringLiteral("TFrmRastaviArt"));

        // F3 takes 500 and keypad plus the remaining 300, which covers the 800,00 exactly and
        // leaves 0,00 to return.
        QTest::keyClicks(unos, "500");
        QTest::keyClick(unos, Qt::Key_F3);
        EXPECT_EQ(child<QLineEdit>(win, "edtCek")->text(), "500,00");
        QTest::keyClicks(unos, "300");
        QTest::keyClick(unos, Qt::Key_Plus, Qt::KeypadModifier);
        EXPECT_EQ(unos->text(), "");
        EXPECT_EQ(child<QLineEdit>(win, "edtPovracaj")->text(), "0,00");
        expectFinished();
        QTest::keyClick(unos, Qt::Key_Return);
        EXPECT_FALSE(unos->isEnabled());
        // Closing is refused while the device has the bill; after settle() the same call hides the
        // window.
        win.reject();
        EXPECT_TRUE(win.isVisible()) << "the bill is with the device";
        e->settle();
        EXPECT_TRUE(unos->isEnabled());
        EXPECT_EQ(art->rowCount(), 3);
        EXPECT_EQ(stampa->rowCount(), 0);
        win.reject();
        EXPECT_FALSE(win.isVisible());
        EXPECT_EQ(e->start.RastavljanjePoArtiklima, 0);
        w->art.close();
    });
    e->screen.BtnRastavljanje.click();
    // The F3 amount is stored first with NACIN 1, the keypad plus amount after it with NACIN 0.
    EXPECT_EQ(rows("SELECT NACIN, IZNOS FROM RATE ORDER BY RBR"), (QStringList{"1|500", "0|300"}));
    EXPECT_EQ(lines(3).size(), 3);
}

// Round 1 holds 2 x HLEB and the pizza, 900,00 together, and F12 bills it without an amount being
// typed.
TEST_P(SplitWindowTest, ByRoundsLoadsARoundByDoubleClickAndBillsWithF12)
{
    open();
    e->screen.rbt.click();
    service.expect("TfrmRastaviTure", [this](ModalModel&) {
        RastaviTureWindow win(w->ture);
        win.show();
        EXPECT_EQ(win.windowTitle(), "Rastavljanje racuna po turama");
        auto* ture = child<QListWidget>(win, "ListTure");
        auto* stampa = child<QTableWidget>(win, "ListTuraStampa");
        auto* unos = child<QLineEdit>(win, "edtUnosRest");
        ASSERT_TRUE(ture && stampa && unos);
        EXPECT_EQ(ture->count(), 2);
        doubleClick(ture, ture->model()->index(0, 0));
        EXPECT_EQ(stampa->rowCount(), 2);
        EXPECT_EQ(child<QLabel>(win, "lblUkupno")->text(), "900,00");
        picture(win, QStringLiteral("TfrmRastaviTure"));
        expectFinished();
        QTest::keyClick(unos, Qt::Key_F12);
        e->settle();
        EXPECT_EQ(ture->count(), 1) << "round 2 is round 1 now";
        EXPECT_EQ(stampa->rowCount(), 0);
        w->ture.close();
    });
    e->screen.BtnRastavljanje.click();
    // The remaining lines keep their RBR 3 and 4, while their TURA drops from 2 to 1.
    EXPECT_EQ(lines(3), (QStringList{"3|1|1|1", "4|1|-1|1"}));
}

// Tab reaches the lists and the moves: the arrows choose a line, Enter on a list moves it as a
// double click does, Space and Enter on a move press it; each move gives the entry the focus.
TEST_P(SplitWindowTest, ByArticlesTheListsAndMovesWorkFromTheKeyboard)
{
    open();
    e->screen.rba.click();
    service.expect("TFrmRastaviArt", [this](ModalModel&) {
        RastaviArtWindow win(w->art);
        shownModally(win, [&] {
            auto* art = child<QTableWidget>(win, "ListArt");
            auto* stampa = child<QTableWidget>(win, "ListArtStampa");
            auto* unos = child<QLineEdit>(win, "edtUnosRest");
            ASSERT_TRUE(art && stampa && unos);
            ASSERT_EQ(QApplication::focusWidget(), unos);
            pressKey(win, Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), art);
            pressKey(win, Qt::Key_Down);
            pressKey(win, Qt::Key_Return);
            ASSERT_EQ(stampa->rowCount(), 1);
            EXPECT_EQ(stampa->item(0, 0)->text(), "2");
            EXPECT_EQ(child<QLabel>(win, "lblUkupno")->text(), "800,00");
            EXPECT_EQ(QApplication::focusWidget(), unos);

            // The move put the focus back on the entry, so Tabs are counted from there: the list
            // first, then BtnNapred.
            pressKey(win, Qt::Key_Tab);
            pressKey(win, Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), child<QPushButton>(win, "BtnNapred"));
            pressKey(win, Qt::Key_Space);
            EXPECT_EQ(stampa->rowCount(), 2);
            // Counted from the entry again, BtnNazad is the third stop.
            pressKey(win, Qt::Key_Tab);
            pressKey(win, Qt::Key_Tab);
            pressKey(win, Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), child<QPushButton>(win, "BtnNazad"));
            pressKey(win, Qt::Key_Return);
            EXPECT_EQ(stampa->rowCount(), 1);
            // Of four lines two were moved and one came back, so three are left here and one is
            // chosen.
            EXPECT_EQ(art->rowCount(), 3);
            EXPECT_TRUE(e->start.RastavljanjePoArtiklima);
            // Needed before the work returns, or shownModally() reports a window left open.
            w->art.close();
        });
    });
    e->screen.BtnRastavljanje.click();
    EXPECT_EQ(lines(3).size(), 4) << "moving lines changes no order line";
}

// Tab reaches the rounds: the arrows choose one and Enter loads it, which ends the message that
// nothing is chosen; the round's lines show no order-line numbers. Del asks "PREKID", and
// Escape answers it "Otkaz": the card amount is dropped.
TEST_P(SplitWindowTest, ByRoundsTheRoundListWorksFromTheKeyboard)
{
    open();
    e->screen.rbt.click();
    service.expect("TfrmRastaviTure", [this](ModalModel&) {
        RastaviTureWindow win(w->ture);
        shownModally(win, [&] {
            auto* ture = child<QListWidget>(win, "ListTure");
            auto* stampa = child<QTableWidget>(win, "ListTuraStampa");
            auto* status = child<QLineEdit>(win, "edtStatusRest");
            ASSERT_TRUE(ture && stampa && status);
            EXPECT_TRUE(stampa->isColumnHidden(0));
            // The focus is still on the entry and no round is loaded, so Enter only brings up the
            // message.
            pressKey(win, Qt::Key_Return);
            EXPECT_EQ(status->text(), "NIJEDNA STAVKA NIJE IZABRANA ZA RACUN");

            pressKey(win, Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), ture);
            // Down and Up end on round 1 again, which shows that passing over rounds loads none of
            // them.
            pressKey(win, Qt::Key_Down);
            pressKey(win, Qt::Key_Up);
            EXPECT_EQ(stampa->rowCount(), 0) << "choosing does not load";
            pressKey(win, Qt::Key_Return);
            EXPECT_EQ(w->ture.ucitanaTura(), 1);
            EXPECT_EQ(stampa->rowCount(), 2);
            EXPECT_EQ(child<QLabel>(win, "lblUkupno")->text(), "900,00");
            EXPECT_EQ(status->text(), "");
            EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(win, "edtUnosRest"));

            QTest::keyClicks(QApplication::focusWidget(), "300");
            pressKey(win, Qt::Key_F4);
            EXPECT_EQ(child<QLineEdit>(win, "edtKartica")->text(), "300,00");
            // Registered here, inside the outer window's callback, because the Delete key below
            // opens the question at once. Its dialog then runs nested in the partial-bill window.
            service.expect("TDialogMain", [](ModalModel& m) {
                DialogMainWindow question(static_cast<TDialogMain&>(m));
                shownModally(question, [&] {
                    EXPECT_EQ(child<QLabel>(question, "Naslov")->text(), "PREKID");
                    pressKey(question, Qt::Key_Escape);
                });
            });
            pressKey(win, Qt::Key_Delete);
            EXPECT_EQ(child<QLineEdit>(win, "edtKartica")->text(), "0,00");
            w->ture.close();
        });
    });
    e->screen.BtnRastavljanje.click();
}

// Enter in a field presses "SPOJI STOLOVE".
TEST_P(SplitWindowTest, EnterInTheMergeWindowMerges)
{
    // Table 5 is given to waiter 2, who also has table 3, and gets one pizza line to merge. This
    // is done before open().
    holdTable(5, 2);
    addLines(5, {{1, "7", 1, 1}});
    open();
    service.expect("TfrmSpajanje", [this](ModalModel&) {
        SpajanjeWindow win(w->spajanje);
        shownModally(win, [&] {
            // Table 5 is typed first and table 3 second; each Tab takes the focus to the next
            // field, so Enter is pressed from the one after them.
            for (const char* typed : {"5", "3"}) {
                QTest::keyClicks(QApplication::focusWidget(), typed);
                pressKey(win, Qt::Key_Tab);
            }
            // The merge has to close the window itself; nothing here does, and shownModally()
            // would report it.
            pressKey(win, Qt::Key_Return);
        });
    });
    e->screen.BtnSpajanje.click();
    // The four lines of table 3 and the one from table 5.
    EXPECT_EQ(lines(3).size(), 5);
}

// Fills the fields by name, with a code in meKon1, and merges by a mouse click on BtnSpoji instead
// of Enter.
TEST_P(SplitWindowTest, TheMergeWindowHidesTheCodesAndMergesOnItsButton)
{
    holdTable(5, 2);
    addLines(5, {{1, "7", 1, 1}});
    open();
    service.expect("TfrmSpajanje", [this](ModalModel&) {
        SpajanjeWindow win(w->spajanje);
        win.show();
        EXPECT_EQ(win.windowTitle(), "Spajanje stolova");
        auto* kon = child<QLineEdit>(win, "meKon1");
        ASSERT_TRUE(kon);
        EXPECT_EQ(kon->echoMode(), QLineEdit::Password);
        QTest::keyClicks(child<QLineEdit>(win, "edtSto1"), "5");
        QTest::keyClicks(child<QLineEdit>(win, "edtSto2"), "3");
        QTest::keyClicks(kon, "2");
        picture(win, QStringLiteral("TfrmSpajanje"));
        QTest::mouseClick(child<QPushButton>(win, "BtnSpoji"), Qt::LeftButton);
        EXPECT_FALSE(win.isVisible());
    });
    e->screen.BtnSpajanje.click();
    EXPECT_EQ(lines(3).size(), 5);
    // Table 3 stood at 900,00, since its cancelled HLEB adds nothing; the pizza from table 5 adds
    // 800,00.
    EXPECT_EQ(e->screen.lblUkupno.caption(), "1700,00");
}

// The arguments after the suite name are device models, so these tests run on model 1.
KASOMIR_RESTORAN_CASES(SplitWindowTest, 1);

} // namespace kasomir::test
