/*
 * Drives the Qt order window with simulated keys and clicks, and checks both what its widgets show
 * and what reaches the model and the database. Each test opens the form through inWindow and
 * builds the NarudzbinaWindow inside the body, so the widget exists only while the form is open
 * for its table. Input goes into the entry field, the form turns it into rows of the round, and
 * the grid is then read back through its Qt model.
 */
#include "tests/frontoffice/narudzbina/NarudzbinaFixture.h"

#include "frontoffice/narudzbina/qt/NarudzbinaWindow.h"
#include "frontoffice/retail/RetailWindows.h"
#include "tests/support/GridColumns.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace kasomir::test {
namespace {

// A miss is recorded as a failure and gives null; ASSERT_TRUE cannot be used here, as it needs a
// function returning void.
template <class W>
W* child(QWidget& window, const char* name)
{
    auto* w = window.findChild<W*>(QLatin1String(name));
    EXPECT_TRUE(w) << name;
    return w;
}

TEST_F(NarudzbinaTest, WindowShowsTheRoundAndHandsItsKeysToTheModel)
{
    struct Picker : ArticlePicker {
        QString IzaberiSifru() override { return QStringLiteral("4"); }
    } picker;
    form.artikli = &picker;
    bool previewed = false;
    inWindow(8, 0, [&] {
        NarudzbinaWindow w(form);
        w.show();
        EXPECT_EQ(w.windowTitle(), "Narudzbine");
        auto* unos = child<QLineEdit>(w, "edtUnosRest");
        auto* kol = child<QLineEdit>(w, "edtKol");
        auto* grid = child<QTableView>(w, "DBGridTure");
        auto* ture = child<QListWidget>(w, "ListTure");
        ASSERT_TRUE(unos && kol && grid && ture);
        EXPECT_EQ(child<QLabel>(w, "LblNar")->text(), "NARUDZBINE NA STOLU BROJ 8");
        EXPECT_EQ(ture->count(), 1);
        EXPECT_TRUE(child<QCheckBox>(w, "cbGost")->isChecked());

        // Keypad * takes the quantity; its sign is never typed.
        QTest::keyClicks(unos, "2");
        // The keypad modifier is what makes this a command; the same sign from the main keyboard
        // is ordinary text, as the minus further down shows.
        QTest::keyClick(unos, Qt::Key_Asterisk, Qt::KeypadModifier);
        EXPECT_EQ(unos->text(), "");
        EXPECT_EQ(kol->text(), "2,000");
        QTest::keyClicks(unos, "6");
        QTest::keyClick(unos, Qt::Key_Return);
        EXPECT_EQ(kol->text(), "1,000");
        // F5 orders the picked article; keypad - then a position cancels it.
        QTest::keyClick(unos, Qt::Key_F5);
        QTest::keyClick(unos, Qt::Key_Minus, Qt::KeypadModifier);
        EXPECT_EQ(unos->text(), "");
        EXPECT_TRUE(child<QLabel>(w, "lblPonistavanje")->isVisibleTo(&w));
        QTest::keyClicks(unos, "2");
        // Position 2 is the coffee just picked with F5, so this adds a third row with quantity -1
        // and leaves row 2 as it was.
        QTest::keyClick(unos, Qt::Key_Enter, Qt::KeypadModifier);
        // Releasing keypad + empties the entry; the main keyboard's minus is typed.
        QTest::keyClicks(unos, "5");
        QTest::keyClick(unos, Qt::Key_Plus, Qt::KeypadModifier);
        EXPECT_EQ(unos->text(), "");
        QTest::keyClicks(unos, "-");
        EXPECT_EQ(unos->text(), "-");
        unos->clear();

        ASSERT_EQ(grid->model()->rowCount(), 3);
        EXPECT_TRUE(grid->isColumnHidden(0)); // RBR
        // Finds a column by its field name and returns the cell's text with the column's hidden
        // flag. The index in columns() serves as the grid's column number, so the two must keep
        // the same order. An unknown field gives an empty text and true.
        const auto cell = [&](int row, const char* field) {
            const QVector<DBGridColumn>& columns = form.DBGridTure.columns();
            for (int col = 0; col < columns.size(); ++col)
                if (columns[col].field == QLatin1String(field))
                    return std::pair(grid->model()->index(row, col).data().toString(), grid->isColumnHidden(col));
            return std::pair(QString(), true);
        };
        EXPECT_EQ(cell(2, "NAZIV"), std::pair(QStringLiteral("KAFA ESPRESO"), false));
        // Quantities with three decimals, amounts with two.
        EXPECT_EQ(cell(2, "KOLICINA").first, "-1,000");
        EXPECT_EQ(cell(2, "CENA").first, "150,00");
        EXPECT_EQ(cell(2, "IZNOS").first, "-150,00");
        EXPECT_TRUE(cell(2, "STORNO").second);
        expectNoColumnCut(*grid, form.DBGridTure);

        const QString folder = QStringLiteral(KASOMIR_SCREENSHOT_DIR);
        QDir().mkpath(folder);
        EXPECT_TRUE(w.grab().save(folder + QStringLiteral("/narudzbina.png")));

        // "Stampa narudzbine" opens the print preview over the window.
        child<QCheckBox>(w, "cbKuhinja")->click();
        // With kitchen and bar both off, the guest ticket alone is left, so one preview opens and
        // one timer is enough.
        child<QCheckBox>(w, "cbBar")->click();
        // Has to be queued before the click, which blocks while the preview is open; the timer
        // then runs inside the preview's event loop, notes the title and rejects the dialog.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            previewed = dialog && dialog->windowTitle() == "NEFISKALAN ISECAK";
            if (dialog)
                dialog->reject();
        });
        child<QPushButton>(w, "BtnStampa")->click();
    });
    EXPECT_TRUE(previewed);
    // SetUp had pointed viewer at the recorder; once the window has come and gone it is null.
    EXPECT_EQ(form.viewer, nullptr);
    EXPECT_EQ(rows(8), (QStringList{"1|6|2|900|0|1", "2|4|1|150|0|1", "3|4|-1|-150|1|1"}));
    // 900 for two of article 6, plus 150 and minus 150 for the cancelled coffee.
    EXPECT_EQ(restoran.totals, QList<double>{900});
}

// A round longer than the grid's visible rows: the newest line is the one shown and selected.
TEST_F(NarudzbinaTest, TheRoundsGridFollowsTheNewestLine)
{
    inWindow(8, 0, [&] {
        NarudzbinaWindow w(form);
        w.show();
        auto* unos = child<QLineEdit>(w, "edtUnosRest");
        auto* grid = child<QTableView>(w, "DBGridTure");
        ASSERT_TRUE(unos && grid);
        // True when the whole cell lies inside the viewport; a row cut by the edge does not count.
        // Column 2 is measured because column 0 is hidden and has no visible rectangle.
        const auto shown = [grid](int row) {
            return grid->viewport()->rect().contains(grid->visualRect(grid->model()->index(row, 2)));
        };
        for (int line = 1; line <= 20; ++line) {
            QTest::keyClicks(unos, "6");
            QTest::keyClick(unos, Qt::Key_Return);
            ASSERT_EQ(grid->currentIndex().row(), line - 1);
            EXPECT_TRUE(shown(line - 1)) << "line " << line;
        }
        // Shows that 20 lines really overflow the grid; if they all fitted, the checks in the loop
        // would pass without any scrolling.
        EXPECT_FALSE(shown(0));
    });
}

} // namespace
} // namespace kasomir::test
