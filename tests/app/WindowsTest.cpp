/*
 * Shows the real Qt windows over the program's window models and checks captions, enabled states
 * and keyboard handling, saving screenshots along the way. The fixture prepares the program but
 * leaves the start-up to the test, which triggers it by showing the start window or by calling
 * FormActivate(). Two sources of progress have to be driven: the virtual clock brings the device's
 * answers, and Qt's event loop delivers show and focus events. Modal windows opened by a key press
 * are answered by handlers queued beforehand.
 */
#include "app/qt/GlavnaWindow.h"
#include "app/qt/PocetnaWindow.h"
#include "frontoffice/qt/LoginWindow.h"
#include "settings/qt/KonfWindow.h"
#include "tests/app/ProgramFixture.h"
#include "tests/support/Deadlines.h"
#include "tests/support/Screenshots.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace kasomir::test {
namespace {

class WindowsTest : public ProgramTest {
protected:
    // Stops short of activating, so that a test can watch the start-up being triggered by the
    // window itself.
    WindowsTest()
    {
        writeSettings(settingsFor(1));
        start(1);
    }
};

TEST_F(WindowsTest, StartWindowRunsTheStartupOnceAndEnablesKasaOnTheAnswer)
{
    PocetnaWindow window(program->frmPocetna);
    window.show();
    // The first round of events lets the shown window run the start-up, the clock then brings the
    // device's answer, and the second round lets the widgets catch up.
    QCoreApplication::processEvents();
    clock.advance(200);
    QCoreApplication::processEvents();

    auto* kasa = window.findChild<QPushButton*>(QStringLiteral("BtnKasomir"));
    ASSERT_NE(kasa, nullptr);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Kasomir v5.7.1"));
    EXPECT_EQ(kasa->text(), QStringLiteral("&KASA"));
    EXPECT_TRUE(kasa->isEnabled());
    EXPECT_EQ(ports->writes().size(), 1);

    // Showing the window again must not repeat the start-up, so the count of frames stays at 1.
    window.hide();
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(ports->writes().size(), 1);
    saveScreenshot(window, QStringLiteral("pocetna"));
}

TEST_F(WindowsTest, MainMenuShowsItsSixButtonsWithTheRights)
{
    program->frmPocetna.FormActivate();
    program->Glavna.dodeliPrava(false);
    GlavnaWindow window(program->Glavna);
    window.show();

    QStringList captions;
    for (const char* name : {"Kasa", "Artikli", "BtnPos", "BtnSifarnik", "BtnRestoran", "BitBtn1"}) {
        auto* b = window.findChild<QPushButton*>(QLatin1String(name));
        ASSERT_NE(b, nullptr) << name;
        captions << b->text();
        // Without the administrator's rights exactly two of the six buttons are disabled.
        // QByteArray makes the comparison go by text; comparing the bare pointers would compare
        // addresses.
        EXPECT_EQ(b->isEnabled(), QByteArray(name) != "Artikli" && QByteArray(name) != "BtnSifarnik") << name;
    }
    EXPECT_EQ(captions, (QStringList{"&KASOMIR", "&ARTIKLI", "KO&NFIGURISANJE KASE", "&SIFRARNICI", "&RESTORAN",
                                     "I&ZVESTAJI"}));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Kasomir v5.7.1"));
    clock.advance(200);
    program->Glavna.dodeliPrava(true);
    saveScreenshot(window, QStringLiteral("glavna"));
}

// Alt and a letter shared by two buttons presses the first of them in tab order; Enter on the
// focused button presses it.
TEST_F(WindowsTest, AcceleratorsAndEnterPressTheButtonsOfTheStartWindowAndTheMainMenu)
{
    PocetnaWindow start(program->frmPocetna);
    start.show();
    start.activateWindow();
    // Qt triggers Alt accelerators for the active window, so a key sent before activation could be
    // lost.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&start, kEventDeadlineMs));
    QCoreApplication::processEvents();
    clock.advance(200);
    ASSERT_TRUE(kasaEnabled());

    QStringList shown;
    // Records the name and closes at once; the final comparison then proves both which windows
    // opened and in which order.
    const auto record = [&](ModalModel& m) {
        shown << m.windowName();
        m.close();
    };
    service.expect(QStringLiteral("TForm3"), record);
    QTest::keyClick(&start, Qt::Key_K, Qt::AltModifier);
    EXPECT_EQ(program->Form3.Caption.caption(), QStringLiteral("Operateri"));
    service.expect(QStringLiteral("TFrmKonf"), record);
    auto* konfiguracija = start.findChild<QPushButton*>(QStringLiteral("BtnKonfihuracija"));
    ASSERT_NE(konfiguracija, nullptr);
    konfiguracija->setFocus();
    QTest::keyClick(konfiguracija, Qt::Key_Return);
    EXPECT_EQ(shown, (QStringList{"TForm3", "TFrmKonf"}));

    program->Glavna.dodeliPrava(true);
    GlavnaWindow menu(program->Glavna);
    menu.show();
    menu.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&menu, kEventDeadlineMs));
    service.expect(QStringLiteral("TForm2"), [](ModalModel& m) { m.close(); });
    QTest::keyClick(&menu, Qt::Key_K, Qt::AltModifier);
    auto* kasa = menu.findChild<QPushButton*>(QStringLiteral("Kasa"));
    ASSERT_NE(kasa, nullptr);
    kasa->setFocus();
    service.expect(QStringLiteral("TForm2"), [](ModalModel& m) { m.close(); });
    // The keypad's Enter has a key code of its own, different from the Key_Return used on the
    // start window, so both keys are covered.
    QTest::keyClick(kasa, Qt::Key_Enter, Qt::KeypadModifier);
    service.verify();
}

TEST_F(WindowsTest, ConfigurationWindowScreenshot)
{
    program->frmPocetna.FormActivate();
    clock.advance(200);
    KonfWindow window(program->FrmKonf);
    window.show();
    saveScreenshot(window, QStringLiteral("konfiguracija"));
}

TEST_F(WindowsTest, LogInWindowMasksTheCodeAndEnterPressesOk)
{
    program->frmPocetna.FormActivate();
    clock.advance(200);
    // The window is built by hand here and not run through the dialog service, so the model's
    // onShow() is called explicitly before it.
    program->Form3.onShow();
    LoginWindow window(program->Form3);
    window.show();
    auto* sifra = window.findChild<QLineEdit*>(QStringLiteral("edtSifra"));
    ASSERT_NE(sifra, nullptr);
    EXPECT_EQ(sifra->echoMode(), QLineEdit::Password);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Operateri"));

    // Queued before typing, because Return in the code box logs in at once and opens the main menu
    // from inside keyClick().
    service.expect(QStringLiteral("TGlavna"), [](ModalModel& m) { m.close(); });
    QTest::keyClicks(sifra, QStringLiteral("1"));
    QTest::keyClick(sifra, Qt::Key_Return);

    EXPECT_EQ(program->front.sales.BrojOperatera, 1);
    EXPECT_TRUE(program->Glavna.BtnSifarnik.enabled());
    saveScreenshot(window, QStringLiteral("prijava"));
}

} // namespace
} // namespace kasomir::test
