/*
 * Puts the real Qt windows on the form models of a running program and works them with mouse and
 * keys. Size, enabled groups and focus are read from the widgets, while the reports a click or
 * Enter asks for end in a recording viewer. The models belong to the program, so a change made in
 * one shows in the window already open on it. Screenshots are saved along the way, but no check
 * depends on them.
 */
#include "reports/qt/Form6Window.h"
#include "reports/qt/IzvestajiWindow.h"
#include "reports/qt/PrometWindow.h"
#include "tests/app/ProgramFixture.h"
#include "tests/support/Deadlines.h"
#include "tests/reports/RecordingViewer.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace kasomir::test {
namespace {

// Starts a model 1 program for each test. The settings must be written before start(), and the
// viewer can be set only after it, when the program exists. The viewer is destroyed before the
// program, which belongs to the base class.
class ReportsWindowsTest : public ProgramTest {
protected:
    ReportsWindowsTest()
    {
        writeSettings(settingsFor(1));
        start(1);
        program->frmPocetna.FormActivate();
        clock.advance(200);
        program->izvestaji.setViewer(&viewer);
    }
    RecordingViewer viewer;
};

TEST_F(ReportsWindowsTest, ReportsWindowOfACashRegisterShowsTheLeftColumnOnly)
{
    IzvestajiWindow window(program->izvestaji.frmIzvestaji);
    window.show();
    EXPECT_EQ(window.width(), 230);
    EXPECT_EQ(window.height(), 500);
    EXPECT_EQ(window.windowTitle(), "Izvestaji");
    QStringList captions;
    for (const char* name : {"BtnDnevniArt", "BtnPeriodicniArt", "BtnDnevniStope", "BtnPeriodicniStope", "BtnPromet",
                             "BtnDnevniKasiri", "BtnPeriodicniKasiri", "BtnKnjigaKuhinje", "BtnKnjigaSanka",
                             "BtnLagerLista", "BtnGrupe", "BtnMinLager", "BtnBestSale"}) {
        // Widgets are found by object name, and a missing one stops the test with its name before
        // it is used. The captions follow the order of the list above, not the layout.
        auto* b = window.findChild<QPushButton*>(QLatin1String(name));
        ASSERT_NE(b, nullptr) << name;
        captions << b->text();
    }
    EXPECT_EQ(captions.first(), "DNEVNI PO ARTIKLIMA");
    EXPECT_EQ(captions.last(), "NAJPRODAVANIJI ARTIKLI");
    EXPECT_FALSE(window.findChild<QGroupBox*>("Panel1")->isEnabled());

    // Switching the model to 4 under the open window must widen it from 230 to 580 and enable the
    // second group.
    program->izvestaji.frmIzvestaji.podesi(4);
    EXPECT_EQ(window.width(), 580);
    EXPECT_TRUE(window.findChild<QGroupBox*>("Panel2")->isEnabled());
    window.grab().save(QStringLiteral(KASOMIR_SCREENSHOT_DIR) + "/izvestaji.png");

    QTest::mouseClick(window.findChild<QPushButton*>("BtnLagerLista"), Qt::LeftButton);
    EXPECT_EQ(viewer.last.title, "Lager lista");
}

TEST_F(ReportsWindowsTest, DateDialogReadsTheTypedDayAndEnterPrints)
{
    TfrmPromet& promet = program->izvestaji.frmPromet;
    // The dialog serves several reports, and this number picks the one Enter will print, here the
    // state on a given day.
    program->izvestaji.frmIzvestaji.TipIzvestaja = 2;
    promet.pripremi(false);
    // No dialog service shows this window, so the test calls the model's onShow itself.
    promet.onShow();
    PrometWindow window(promet);
    window.show();
    auto* od = window.findChild<QLineEdit*>("edtDatumOD");
    auto* doDana = window.findChild<QLineEdit*>("edtDatumPrometa");
    ASSERT_NE(doDana, nullptr);
    EXPECT_FALSE(od->isVisible());
    EXPECT_EQ(doDana->x(), 72);
    EXPECT_EQ(window.windowTitle(), "Izvestaj");

    window.activateWindow();
    // Activation comes from the window system with a delay, and keyboard focus depends on it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kEventDeadlineMs));
    doDana->setFocus();
    // Eight digits without separators, day first: 05, 03, 2025 is read back as 5 March 2025.
    QTest::keyClicks(doDana, "05032025");
    QTest::keyClick(doDana, Qt::Key_Return);
    ASSERT_EQ(viewer.previews, 1);
    EXPECT_EQ(viewer.last.title, "Presek stanja na dan: " + promet.edtDatumPrometa.text());
    EXPECT_EQ(promet.period().doDana, QDate(2025, 3, 5));
    window.grab().save(QStringLiteral(KASOMIR_SCREENSHOT_DIR) + "/promet.png");
}

TEST_F(ReportsWindowsTest, BestSellersDialogMovesOnWithEnter)
{
    TForm6& f = program->izvestaji.Form6;
    Form6Window window(f);
    window.show();
    QApplication::setActiveWindow(&window);
    auto* edit1 = window.findChild<QLineEdit*>("Edit1");
    edit1->setFocus();
    QTest::keyClick(edit1, Qt::Key_Return);
    EXPECT_TRUE(window.findChild<QLineEdit*>("edtDatumOD")->hasFocus());
    QTest::keyClick(window.findChild<QLineEdit*>("edtDatumOD"), Qt::Key_Return);
    QTest::keyClick(window.findChild<QLineEdit*>("edtDatumPrometa"), Qt::Key_Return);
    EXPECT_TRUE(window.findChild<QComboBox*>("ComboBox1")->hasFocus());
    QTest::keyClick(window.findChild<QComboBox*>("ComboBox1"), Qt::Key_Return);
    // Enter on the list only moves the focus to the print button, so the preview count stays at 0
    // until the button itself is pressed.
    EXPECT_TRUE(window.findChild<QPushButton*>("BtnStampaj")->hasFocus());
    EXPECT_EQ(viewer.previews, 0) << "Enter on the list does not press the button";
}

} // namespace
} // namespace kasomir::test
