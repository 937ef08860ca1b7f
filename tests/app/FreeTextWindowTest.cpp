// The free-text window of the fiscal printer, opened by F2 from the retail screen while that
// screen is shown modally as the program shows it: the window comes up over the screen, takes
// the keys typed through the window system, and its OK prints the lines as one free-text
// document; the screen sells on behind it.

#include "frontoffice/qt/FreeTextWindow.h"
#include "frontoffice/retail/qt/RetailWindow.h"
#include "tests/app/ProgramFixture.h"
#include "tests/support/Screenshots.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace kasomir::test {
namespace {

constexpr int kActiveMs = 10000;

// Keys as the keyboard gives them, through the window system (where a modal window blocks
// the windows it does not own).
void type(QWidget& window, const QString& text)
{
    for (const QChar c : text) {
        if (c == u'\n')
            QTest::keyClick(window.windowHandle(), Qt::Key_Return);
        else
            QTest::keyClick(window.windowHandle(), c.toLatin1());
    }
}

bool focusWindow(QWidget& window)
{
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window, kActiveMs);
}

QList<QByteArray> withCommand(const QList<QByteArray>& frames, int command)
{
    QList<QByteArray> out;
    for (const QByteArray& f : frames)
        if (f.size() > 9 && quint8(f.at(7)) == command)
            out << f;
    return out;
}

class FreeTextWindowTest : public ProgramTest {
protected:
    void startPrinter(bool receiptOnFirstLine)
    {
        writeSettings(settingsFor(4, true));
        SimOptions options;
        options.receiptOnFirstLine = receiptOnFirstLine;
        start(4, options, true);
        activate();
        ASSERT_TRUE(kasaEnabled());
    }

    // The log-in, "&KASOMIR" and the retail screen shown modally; work runs on it once the
    // printer answered its opening, and the screen is closed after it. With `unfinishedBill`
    // the opening finds the bill an earlier screen left unfinished, which the waiter is told.
    void onModalRetailScreen(QWidget& home, const std::function<void(RetailWindow&)>& work, bool unfinishedBill = false)
    {
        logIn(QStringLiteral("2"), [&] {
            service.expect(QStringLiteral("TForm2"), [&](ModalModel& m) {
                if (unfinishedBill)
                    service.expect(QStringLiteral("TDialog"), ScriptedDialogService::press(&TDialog::BtnOK));
                RetailWindow screen(program->Form2, &home);
                QTimer::singleShot(0, &screen, [&] {
                    clock.advance(1500);
                    if (focusWindow(screen))
                        work(screen);
                    else
                        ADD_FAILURE() << "the retail screen did not become active";
                    m.close();
                    screen.reject();
                });
                screen.exec();
            });
            program->Glavna.Kasa.click();
        });
    }
};

// Both choices of the printer: where the sign-on opens the receipt the printer refuses the
// document and the program says why; where the first sale line opens it, the typed lines are
// printed. Either way the screen sells on.
TEST_F(FreeTextWindowTest, F2OverTheModalRetailScreenTakesTheKeysAndOkPrintsTheLines)
{
    for (bool receiptOnFirstLine : {true, false}) {
        SCOPED_TRACE(receiptOnFirstLine ? "receipt on the first line" : "receipt on the sign-on");
        ASSERT_NO_FATAL_FAILURE(startPrinter(receiptOnFirstLine));
        QWidget home;
        FreeTextWindow freeText(program->FrmFreeText, &home);
        qsizetype sentBefore = 0;
        onModalRetailScreen(home, [&](RetailWindow& screen) {
            TForm2& f = program->Form2;
            ASSERT_TRUE(f.edtUnos.enabled()) << "the opening was not answered";
            QTest::keyClick(screen.windowHandle(), Qt::Key_F2);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&freeText, kActiveMs)) << "the free-text window did not become active";
            EXPECT_TRUE(screen.screen()->availableGeometry().contains(freeText.frameGeometry()));
            EXPECT_TRUE(freeText.frameGeometry().contains(screen.frameGeometry().center()));
            type(freeText, QStringLiteral("Srecni praznici\nDobrodosli"));
            EXPECT_EQ(program->FrmFreeText.Memo1.text(), QStringLiteral("Srecni praznici\nDobrodosli"));
            saveScreenshot(freeText, QStringLiteral("unos-teksta"));

            // The screen behind it takes its keys meanwhile.
            ASSERT_TRUE(focusWindow(screen));
            type(screen, QStringLiteral("1"));
            EXPECT_EQ(f.edtUnos.text(), QStringLiteral("1"));
            EXPECT_TRUE(freeText.isVisible());

            ASSERT_TRUE(focusWindow(freeText));
            sentBefore = ports->writes().size();
            if (!receiptOnFirstLine)
                service.expect(QStringLiteral("TDialog"), [](ModalModel& m) {
                    const auto& d = static_cast<TDialog&>(m);
                    EXPECT_TRUE(d.tekst.text().endsWith(
                        QStringLiteral(". Ne mozete stampati slobodan tekst dok ne zavrsite racun.")))
                        << d.tekst.text().toStdString();
                    m.close();
                });
            QTest::mouseClick(freeText.findChild<QPushButton*>(QStringLiteral("BtnOK")), Qt::LeftButton);
            EXPECT_FALSE(freeText.isVisible());
            clock.advance(3000);
            const QList<QByteArray> sent = ports->writes().mid(sentBefore);
            EXPECT_EQ(withCommand(sent, 0x07).size(), 1);
            const QList<QByteArray> lines = withCommand(sent, 0x05);
            if (receiptOnFirstLine) {
                ASSERT_EQ(lines.size(), 2);
                EXPECT_EQ(lines[0].mid(9, 16), QByteArray("\0Srecni praznici", 16));
                EXPECT_EQ(lines[1].mid(9, 11), QByteArray("\0Dobrodosli", 11));
                EXPECT_EQ(withCommand(sent, 0x06).size(), 1) << "one document, ended";
                EXPECT_EQ(program->link.freeTextJob, 0) << "the status report after the document was taken";
            } else {
                EXPECT_TRUE(lines.isEmpty());
            }

            ASSERT_TRUE(focusWindow(screen));
            type(screen, QStringLiteral("\n"));
            clock.advance(1000);
            EXPECT_EQ(f.sgArtikli.cell(TForm2::Artikal, 1), QStringLiteral("HLEB")) << "the screen sold no line after it";

            // Opened again and left open, it goes with the screen when the screen closes.
            QTest::keyClick(screen.windowHandle(), Qt::Key_F2);
            EXPECT_TRUE(QTest::qWaitForWindowActive(&freeText, kActiveMs));
        }, /*unfinishedBill: the first round's line, on another printer*/ !receiptOnFirstLine);
        EXPECT_FALSE(freeText.isVisible());
        EXPECT_EQ(freeText.parentWidget(), &home);
        service.verify();
    }
}

// The restaurant's "SLOBODAN &TEKST" empties the text and keeps the style chosen last.
TEST_F(FreeTextWindowTest, TheRestaurantKeepsTheStyleChosenLast)
{
    ASSERT_NO_FATAL_FAILURE(startPrinter(false));
    TFrmFreeText& text = program->FrmFreeText;
    text.rbBold.click();
    logIn(QStringLiteral("2"), [&] {
        service.expect(QStringLiteral("TfrmRestoran"), [&](ModalModel& m) {
            clock.advance(1500);
            text.Memo1.setText(QStringLiteral("ostatak"));
            program->frmRestoran.BtnSlobodanTekst.click();
            EXPECT_TRUE(text.rbBold.checked());
            EXPECT_TRUE(text.Memo1.text().isEmpty());
            static_cast<TfrmRestoran&>(m).close();
        });
        program->Glavna.BtnRestoran.click();
    });
}

} // namespace
} // namespace kasomir::test
