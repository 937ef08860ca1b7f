#include "tests/frontoffice/retail/RetailFixture.h"
#include "tests/support/Deadlines.h"

#include "frontoffice/retail/qt/RetailWindow.h"
#include "tests/support/TextFits.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace kasomir::test {
namespace {

template <class W>
W* child(QWidget& window, const char* name)
{
    auto* w = window.findChild<W*>(QLatin1String(name));
    EXPECT_TRUE(w) << name;
    return w;
}

class RetailWindowTest : public RetailTest {
protected:
    // The screen opens and its window is shown and active.
    void showActive(RetailWindow& w)
    {
        open();
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w, kEventDeadlineMs));
    }
};

TEST_F(RetailWindowTest, RendersTheScreenAndHandsItTheKeys)
{
    RetailWindow w(form);
    form.podesiZaModel(1);
    open();
    w.show();
    EXPECT_EQ(w.windowTitle(), "Kasa");
    auto* unos = child<QLineEdit>(w, "edtUnos");
    auto* grid = child<QTableWidget>(w, "sgArtikli");
    ASSERT_TRUE(unos && grid);
    EXPECT_EQ(unos->maxLength(), 18);
    EXPECT_EQ(child<QPushButton>(w, "BtnZbir")->text(), "Zbir (ENTER)");
    EXPECT_FALSE(child<QPushButton>(w, "BtnStornoRacun")->isVisibleTo(&w));

    // A keypad sign runs its command and is never typed.
    QTest::keyClicks(unos, "2");
    QTest::keyClick(unos, Qt::Key_Asterisk, Qt::KeypadModifier);
    EXPECT_EQ(unos->text(), "");
    EXPECT_EQ(child<QLineEdit>(w, "edtKol")->text(), "2,000");
    for (const char* code : {"1", "8601234567899", "3", "2345678012503"}) {
        QTest::keyClicks(unos, code);
        QTest::keyClick(unos, Qt::Key_Return);
        settle();
    }
    // The main keyboard's minus is typed as any character.
    QTest::keyClicks(unos, "-");
    EXPECT_EQ(unos->text(), "-");
    unos->clear();

    EXPECT_EQ(grid->item(1, TForm2::Artikal)->text(), "HLEB");
    EXPECT_EQ(grid->item(4, TForm2::Ukupno)->text(), "   1250,00");
    EXPECT_EQ(grid->item(0, TForm2::Kolicina)->text(), "  KOLICINA");
    EXPECT_TRUE(grid->isColumnHidden(TForm2::Stopa));
    EXPECT_EQ(child<QLabel>(w, "lblUkupno")->text(), "1555,50");

    QTest::keyClick(unos, Qt::Key_F8);
    EXPECT_TRUE(child<QLabel>(w, "lblProvera")->isVisibleTo(&w));

    // The card terminal's prompt and the widest total are shown whole.
    form.edtStatus.setText(QStringLiteral("PROVUCITE KARTICU I SACEKAJTE. UKOLIKO NE ZELITE DA SACEKATE ODGOVOR "
                                             "TERMINALA PRITISNITE TASTER ESC"));
    expectWholeText(*child<QLineEdit>(w, "edtStatus"));
    const QString total = form.lblUkupno.caption();
    form.lblUkupno.setCaption(QStringLiteral("-99999999,99"));
    expectWholeText(*child<QLabel>(w, "lblUkupno"));
    form.lblUkupno.setCaption(total);
    form.edtStatus.clear();

    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/retail_window.png");
    ASSERT_TRUE(w.grab().save(path));

    w.close();
    EXPECT_EQ(link.saleInProgress, 0);
}

// A bill longer than the grid's visible rows: the newest line is the one shown and selected;
// the column titles stay; taking the last line back shows the one before it, and a new bill
// starts at the top.
TEST_F(RetailWindowTest, TheGridFollowsTheNewestLine)
{
    RetailWindow w(form);
    ASSERT_NO_FATAL_FAILURE(showActive(w));
    auto* unos = child<QLineEdit>(w, "edtUnos");
    auto* grid = child<QTableWidget>(w, "sgArtikli");
    ASSERT_TRUE(unos && grid);
    const auto shown = [grid](int row) {
        return grid->viewport()->rect().contains(grid->visualRect(grid->model()->index(row, TForm2::Artikal)));
    };
    for (int line = 1; line <= 20; ++line) {
        QTest::keyClicks(unos, "1");
        QTest::keyClick(unos, Qt::Key_Return);
        settle();
        ASSERT_EQ(grid->currentRow(), line);
        EXPECT_TRUE(shown(line)) << "line " << line;
    }
    EXPECT_FALSE(shown(1));
    EXPECT_EQ(grid->item(20, TForm2::Artikal)->text(), "HLEB");
    // The title row stays in view: it is the grid's column titles.
    EXPECT_TRUE(grid->isRowHidden(0));
    EXPECT_TRUE(grid->horizontalHeader()->isVisible());
    EXPECT_EQ(grid->horizontalHeaderItem(TForm2::Kolicina)->text(), "  KOLICINA");

    books.PovuciStavku();
    EXPECT_EQ(grid->currentRow(), 19);
    EXPECT_TRUE(shown(19));
    books.NoviRacun();
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_TRUE(shown(1));
}

TEST_F(RetailWindowTest, StatusLineShowsTheBeginningOfALongMessage)
{
    RetailWindow w(form);
    showActive(w);
    auto* status = child<QLineEdit>(w, "edtStatus");
    ASSERT_TRUE(status);
    form.edtStatus.setText(QStringLiteral("PROVUCITE KARTICU I SACEKAJTE. UKOLIKO NE ZELITE DA SACEKATE ODGOVOR "
                                          "TERMINALA PRITISNITE TASTER ESC"));
    EXPECT_EQ(status->cursorPosition(), 0);
}

TEST_F(RetailWindowTest, ScannedCodeGoesIntoTheEntryOnlyWhileItHasTheFocus)
{
    RetailWindow w(form);
    ASSERT_NO_FATAL_FAILURE(showActive(w));
    auto* unos = child<QLineEdit>(w, "edtUnos");
    auto* grid = child<QTableWidget>(w, "sgArtikli");
    ASSERT_TRUE(unos && grid);
    ASSERT_TRUE(unos->hasFocus());
    EXPECT_TRUE(form.edtUnosFocused());

    // Elsewhere the code is not typed anywhere.
    child<QLineEdit>(w, "edtKol")->setFocus();
    EXPECT_FALSE(form.edtUnosFocused());
    scanner.BCComPortRxChar("123456\r");
    settle();
    EXPECT_EQ(grid->item(1, TForm2::Artikal)->text(), "");

    unos->setFocus();
    scanner.BCComPortRxChar("123456\r");
    settle();
    EXPECT_EQ(grid->item(1, TForm2::Artikal)->text(), "KOLAC");
    EXPECT_EQ(unos->text(), "");

    w.close();
    EXPECT_FALSE(form.edtUnosFocused());
}

// While a line waits for the device the entry is disabled and the focus has gone on to the
// quantity box; what a keyboard scanner types meanwhile is sold, in order, once the entry is
// free again, and no quantity changes.
TEST_F(RetailWindowTest, KeysTypedWhileALineIsUnansweredWaitForTheEntry)
{
    RetailWindow w(form);
    ASSERT_NO_FATAL_FAILURE(showActive(w));
    auto* unos = child<QLineEdit>(w, "edtUnos");
    auto* kol = child<QLineEdit>(w, "edtKol");
    ASSERT_TRUE(unos && kol);

    QTest::keyClicks(unos, "1");
    QTest::keyClick(unos, Qt::Key_Return);
    ASSERT_FALSE(unos->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), kol);
    for (const char* code : {"8601234567899", "3"}) {
        QTest::keyClicks(kol, code);
        QTest::keyClick(kol, Qt::Key_Return);
    }
    EXPECT_EQ(kol->text(), "1,000");
    EXPECT_EQ(sales.SledeciRed, 2);

    for (int answer = 0; answer < 4; ++answer) {
        settle();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(line(1), "1||HLEB|     1,000|        50|     50,00|0");
    EXPECT_EQ(line(2), "2|8601234567899|MLEKO 1L|     1,000|       120|    120,00|0");
    EXPECT_EQ(line(3).section('|', 0, 0), "3");
    EXPECT_EQ(line(3).section('|', 3, 3), "     1,000");
    EXPECT_EQ(receipt().size(), 3);
    EXPECT_EQ(form.edtKol.text(), "1,000");
    EXPECT_TRUE(unos->isEnabled());
    EXPECT_EQ(unos->text(), "");
    w.close();
}

} // namespace
} // namespace kasomir::test
