// The back office's windows on the offscreen platform: they show their models, forward real
// keys and clicks, and leave pictures under the build tree for a look by eye.

#include "backoffice/qt/CeneWindow.h"
#include "backoffice/qt/DBGridView.h"
#include "backoffice/qt/KatalogWindow.h"
#include "backoffice/qt/SastavnicaWindow.h"
#include "backoffice/qt/SifarniciWindow.h"
#include "tests/app/ProgramFixture.h"
#include "tests/support/GridColumns.h"
#include "tests/support/Screenshots.h"

#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace kasomir::test {
namespace {

// Drives the back office's Qt windows over the models of a running program, which the constructor
// starts anew for each test. A test brings a model to its opening state, builds the window on it,
// shows it and lets pending events run before it sends keys and clicks to child widgets found by
// object name. The results are read back from the model, the datasets and the scripted dialog
// service, so a check covers the way from widget to data. Dialogs are announced to the service
// before the key or click that raises them.
class BackofficeWindowsTest : public ProgramTest {
protected:
    BackofficeWindowsTest()
    {
        writeSettings(settingsFor(1));
        start(1);
        program->frmPocetna.FormActivate();
        clock.advance(200);
    }
    // Finds a widget by type and object name. ASSERT cannot be used in a function that returns a
    // value, so a wrong name is reported as a failure and null goes back to the caller.
    template <class W>
    W* child(QWidget& window, const char* name)
    {
        auto* w = window.findChild<W*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Lets the events queued by show() or a page change be handled before visibility, columns or
    // pictures are looked at.
    static void settle() { QCoreApplication::processEvents(); }
};

TEST_F(BackofficeWindowsTest, CatalogueFiltersAsTypedSortsByTitleAndPicksWithEnter)
{
    KatalogArtikala& m = program->backoffice.frmArtMain;
    m.onShow();
    {
        KatalogWindow window(m);
        window.show();
        settle();
        auto* grid = child<DBGridView>(window, "DBGrid1");
        EXPECT_EQ(grid->model()->rowCount(), 10);
        EXPECT_EQ(grid->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("CENA"));
        EXPECT_TRUE(child<QPushButton>(window, "BtnPrenesi")->isVisible());
        expectNoColumnCut(*grid, m.DBGrid1);
        saveScreenshot(window, QStringLiteral("katalog-edit"));

        QTest::keyClicks(child<QLineEdit>(window, "EditTrazi"), QStringLiteral("ml"));
        EXPECT_EQ(grid->model()->rowCount(), 1);
        // The grid is not read-only here, which means edit mode, so Return must leave the window
        // open.
        QTest::keyClick(child<QLineEdit>(window, "EditTrazi"), Qt::Key_Return);
        EXPECT_TRUE(window.isVisible()) << "Enter does not pick in edit mode";
        // Two Backspaces take back the two letters typed, and the emptied box gives the ten rows
        // again.
        QTest::keyClick(child<QLineEdit>(window, "EditTrazi"), Qt::Key_Backspace);
        QTest::keyClick(child<QLineEdit>(window, "EditTrazi"), Qt::Key_Backspace);
        EXPECT_EQ(grid->model()->rowCount(), 10);
        // Delete in the group column empties the article's group.
        grid->setFocus();
        // Making the cell current also moves the dataset to that row, which the check for code 1
        // below relies on.
        grid->setCurrentIndex(grid->model()->index(0, m.DBGrid1.columnOf(QStringLiteral("SIFGRUPA"))));
        QTest::keyClick(grid, Qt::Key_Delete);
        EXPECT_EQ(program->data.artikli.field(QStringLiteral("sifra")).asString(), QStringLiteral("1"));
        EXPECT_TRUE(program->data.artikli.field(QStringLiteral("SIFGRUPA")).isNull());
        // Qt signals are public, so the header's click can be raised directly; section 3 is the
        // CENA column checked above.
        grid->horizontalHeader()->sectionClicked(3);
        EXPECT_EQ(program->data.artikli.sort(), QStringLiteral("cena ASC"));
        EXPECT_EQ(grid->model()->index(0, 2).data().toString(), QStringLiteral("KESA"));
        window.reject();
        EXPECT_FALSE(window.isVisible());
    }
    // Closing must leave no edit open. The list has been sorted by price since the Delete, so the
    // article is located again before its field is read.
    EXPECT_EQ(program->data.artikli.state(), DataSetState::Browse);
    ASSERT_TRUE(program->data.artikli.locate(QStringLiteral("sifra"), QStringLiteral("1")));
    EXPECT_TRUE(program->data.artikli.field(QStringLiteral("SIFGRUPA")).isNull());

    // A read-only grid turns the catalogue into a picker. The sort goes back to the name, because
    // the price order left from above would change which row follows SIR.
    m.DBGrid1.setReadOnly(true);
    program->data.artikli.setSort(QStringLiteral("NAZIV ASC"));
    m.onShow();
    KatalogWindow window(m);
    window.show();
    settle();
    EXPECT_FALSE(child<QPushButton>(window, "BtnPrenesi")->isVisible());
    EXPECT_FALSE(child<QWidget>(window, "nbInsert")->isVisible());
    saveScreenshot(window, QStringLiteral("katalog-picker"));
    QTest::keyClicks(child<QLineEdit>(window, "EditTrazi"), QStringLiteral("s"));
    // Down pressed in the search box moves the grid on by one row while the box keeps the focus,
    // so the Return after it picks code 5.
    QTest::keyClick(child<QLineEdit>(window, "EditTrazi"), Qt::Key_Down);
    QTest::keyClick(child<QLineEdit>(window, "EditTrazi"), Qt::Key_Return);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(m.IzabranaSifra, QStringLiteral("5")) << "SIR located, then Down to SOK OD NARANDZE";

    // Enter in the grid picks its row too.
    m.onShow();
    // The same window is shown again: picking closed it but did not destroy it.
    window.show();
    settle();
    auto* grid = child<DBGridView>(window, "DBGrid1");
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 0));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(m.IzabranaSifra, program->data.artikli.field(QStringLiteral("sifra")).asString());
    // Without this, the comparison above would also hold for two empty codes.
    EXPECT_FALSE(m.IzabranaSifra.isEmpty());
}

TEST_F(BackofficeWindowsTest, BillOfMaterialsAndPriceChangeWindows)
{
    // The lines shown belong to the current article, so 7 has to be current before the window is
    // built.
    ASSERT_TRUE(program->data.artikli.locate(QStringLiteral("sifra"), QStringLiteral("7")));
    program->backoffice.frmSastavnica.LblNazivArt.setCaption(QStringLiteral("7 - PICA CAPRICIOSA"));
    SastavnicaWindow sastavnica(program->backoffice.frmSastavnica);
    sastavnica.show();
    settle();
    auto* grid = child<DBGridView>(sastavnica, "DBGridSastavnica");
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_TRUE(grid->isColumnHidden(0));
    expectNoColumnCut(*grid, program->backoffice.frmSastavnica.DBGridSastavnica);
    saveScreenshot(sastavnica, QStringLiteral("sastavnica"));

    TFrmCene& cene = program->backoffice.FrmCene;
    cene.pripremi();
    CeneWindow window(cene);
    window.show();
    settle();
    QTest::keyClicks(child<QLineEdit>(window, "edtProc"), QStringLiteral("x"));
    EXPECT_EQ(cene.edtProc.text(), QStringLiteral("x"));
    // The dialog runs inside the click, so the press of Button1 has to be scripted first.
    service.expect(QStringLiteral("TDialogMain"), ScriptedDialogService::press(&TDialogMain::Button1));
    QTest::mouseClick(child<QPushButton>(window, "BitBtn1"), Qt::LeftButton);
    EXPECT_EQ(service.last().text, QStringLiteral("Los iznos procenta!"));
    saveScreenshot(window, QStringLiteral("promena-cena"));
}

TEST_F(BackofficeWindowsTest, CodeListsShowEveryPageAndGuardTheirClose)
{
    TfrmSifarnici& m = program->backoffice.frmSifarnici;
    m.onShow();
    SifarniciWindow window(m);
    window.show();
    settle();
    auto* pages = child<QTabWidget>(window, "pageSifarnici");
    // In page order: entry i names the picture of page i.
    const char* names[] = {"sifrarnici-partneri", "sifrarnici-mesta", "sifrarnici-operateri", "sifrarnici-stolovi",
                           "sifrarnici-stope-grupe"};
    for (int i = 0; i < 5; ++i) {
        pages->setCurrentIndex(i);
        settle();
        EXPECT_EQ(m.pageSifarnici.itemIndex(), i);
        saveScreenshot(window, QString::fromLatin1(names[i]));
    }
    // Each widget name is paired with the model's grid that it shows. The first pair spells out
    // its type and the others follow it.
    for (const auto& [name, grid] : {std::pair{"DBGridPartner", &m.DBGridPartner}, {"DBGridMesto", &m.DBGridMesto},
                                     {"DBGridKonobari", &m.DBGridKonobari}, {"DBGridStolovi", &m.DBGridStolovi},
                                     {"DBGridStope", &m.DBGridStope}, {"DBGridGrupa", &m.DBGridGrupa}}) {
        SCOPED_TRACE(name);
        expectNoColumnCut(*child<DBGridView>(window, name), *grid);
    }
    auto* operateri = child<DBGridView>(window, "DBGridKonobari");
    EXPECT_TRUE(operateri->isColumnHidden(1));
    EXPECT_EQ(operateri->model()->index(0, 3).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));

    // No administrator left: Escape is refused with the warning.
    ASSERT_TRUE(program->data.konobari.locate(QStringLiteral("RBR"), 1));
    // The change is left unposted, so Escape meets a row that is still being edited.
    program->data.konobari.edit();
    program->data.konobari.field(QStringLiteral("ADMIN")).setValue(false);
    service.expectMessage();
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(service.last().text, QStringLiteral("Bar jedan operater/konobar mora da bude administrator!"));
    // The refused close has posted the row, so a new edit is needed. The administrator must come
    // back, or the picker below would be refused its close as well.
    program->data.konobari.edit();
    program->data.konobari.field(QStringLiteral("ADMIN")).setValue(true);

    // Picker mode: Enter in the search box picks the partner and closes.
    program->backoffice.rezimUredjivanja(false, false);
    m.onShow();
    SifarniciWindow picker(m);
    picker.show();
    settle();
    QTest::keyClicks(child<QLineEdit>(picker, "EdtTraziPartner"), QStringLiteral("sever"));
    QTest::keyClick(child<QLineEdit>(picker, "EdtTraziPartner"), Qt::Key_Return);
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(m.IzabraniPartner, QStringLiteral("2"));

    // A double click on a partner picks it.
    m.onShow();
    picker.show();
    settle();
    auto* partneri = child<DBGridView>(picker, "DBGridPartner");
    // An item view takes mouse events on its viewport, and visualRect gives the cell in the
    // viewport's coordinates.
    const QRect first = partneri->visualRect(partneri->model()->index(0, 1));
    // A real double click begins with a single one, so both are sent to the same point.
    QTest::mouseClick(partneri->viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseDClick(partneri->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(m.IzabraniPartner, partneri->model()->index(0, 0).data().toString().trimmed());
}

// Shown modally as the program shows it: the pages switch with Ctrl+Tab and Ctrl+PageDown
// forward, Ctrl+Shift+Tab and Ctrl+PageUp back, also while a grid has the keyboard focus.
TEST_F(BackofficeWindowsTest, CodeListPagesSwitchByKeysFromAGrid)
{
    TfrmSifarnici& m = program->backoffice.frmSifarnici;
    m.onShow();
    SifarniciWindow window(m);
    QList<int> shown;
    // exec() blocks until the window closes, so the keys have to come from inside its event loop;
    // a timer of 0 fires once that loop runs.
    QTimer::singleShot(0, &window, [&] {
        window.activateWindow();
        // If the window does not become active, no key is sent, the list stays empty and the
        // comparison at the end fails.
        if (QTest::qWaitForWindowActive(&window)) {
            auto* pages = child<QTabWidget>(window, "pageSifarnici");
            const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
                // A switch brings up another page, so the focus is put into that page's own grid
                // before the next key.
                pages->currentWidget()->findChild<DBGridView*>()->setFocus();
                // Sent to the window handle and not to a widget, so the key passes through Qt's
                // shortcut and focus handling as one from the keyboard does.
                QTest::keyClick(window.windowHandle(), key, modifiers);
                shown << pages->currentIndex();
            };
            press(Qt::Key_Tab, Qt::ControlModifier);
            press(Qt::Key_PageDown, Qt::ControlModifier);
            press(Qt::Key_PageUp, Qt::ControlModifier);
            // Qt reports Tab with Shift held as Key_Backtab.
            press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
            press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        }
        // Outside the if, so that exec() returns whether or not the keys were sent.
        window.reject();
    });
    window.exec();
    // From page 0 the keys go forward to 1 and 2 and back to 1 and 0; one more step back wraps
    // round to the last page, 4.
    EXPECT_EQ(shown, (QList<int>{1, 2, 1, 0, 4}));
    EXPECT_EQ(m.pageSifarnici.itemIndex(), 4);
}

} // namespace
} // namespace kasomir::test
