/*
 * Runs the dialog models in real Qt windows and answers them by clicks and keys. Showing a window
 * blocks until it closes, so whileShown has to be called first: it queues a step that the modal
 * window's own event loop runs. The step reads or clicks the live window, and once the showing
 * call has returned the test reads what the model kept. The last test shows a model without a
 * window and queues nothing.
 */
#include "dialogs/Dialogs.h"
#include "dialogs/qt/QtDialogService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace kasomir;

namespace {

// Runs the step once the modal window is up; should the step leave it open, the window
// is hidden so that the test cannot hang.
void whileShown(std::function<void(QWidget&)> step)
{
    // The timer fires only when an event loop runs, by which time whileShown has returned; hence
    // step is captured by copy.
    QTimer::singleShot(0, [step] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_TRUE(modal) << "no modal window is showing";
        step(*modal);
        if (QApplication::activeModalWidget() == modal) {
            ADD_FAILURE() << "the window stayed open";
            modal->hide();
        }
    });
}

void clickButton(QWidget& window, const QString& caption)
{
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
        if (b->text() == caption && b->isVisible())
            return b->click();
    ADD_FAILURE() << "no visible button " << caption.toStdString();
}

} // namespace

TEST(QtDialogService, ShowsTheRegisteredWindowModallyUntilItsModelCloses)
{
    QtDialogService service;
    Dialogs dialogs(service, [] { return 4; });
    TDialog& d = dialogs.Dialog;
    d.infoMode = 0;
    d.errorMode = 1;
    bool showing = false;
    whileShown([&](QWidget& w) {
        showing = d.showing();
        EXPECT_EQ(w.objectName(), QStringLiteral("TDialog"));
        clickButton(w, QStringLiteral("Ponovi"));
    });
    dialogs.PrikaziDialog();
    EXPECT_TRUE(showing);
    EXPECT_FALSE(d.showing());
    EXPECT_EQ(d.errorChoice, 3);

    // Closed from outside, as the device link does when the device answers after all.
    whileShown([&](QWidget&) { d.close(); });
    // No button is pressed this time, so the 3 checked next is still the first showing's choice.
    dialogs.PrikaziDialog();
    EXPECT_EQ(d.errorChoice, 3);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Escape answers a question "Otkaz"; a message, which has only "U redu", stays open on it.
TEST(QtDialogService, EscapeAnswersAQuestionOtkazAndLeavesAMessageOpen)
{
    QtDialogService service;
    Dialogs dialogs(service, [] { return 1; });
    whileShown([](QWidget& w) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        // Sent to the QWindow, so Qt routes the key through the window as if typed; that needs the
        // window to be active first.
        QTest::keyClick(w.windowHandle(), Qt::Key_Escape);
    });
    EXPECT_FALSE(dialogs.ask(QStringLiteral("PREKID"), QStringLiteral("Prekinuto cekanje odgovora terminala.")));
    EXPECT_EQ(dialogs.DialogMain.twoButtons, 0);

    dialogs.DialogMain.tekst.setText(QStringLiteral("Poruka"));
    bool stayed = false;
    whileShown([&](QWidget& w) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(w.windowHandle(), Qt::Key_Escape);
        // Read before the click on U redu, which closes the window itself.
        stayed = w.isVisible();
        clickButton(w, QStringLiteral("U redu"));
    });
    dialogs.PrikaziDialogMain();
    EXPECT_TRUE(stayed);
    EXPECT_EQ(dialogs.DialogMain.mainAnswer, 1);
}

TEST(QtDialogService, MessageBoxesUseTheProgramsCaptions)
{
    QtDialogService service;
    for (const bool yes : {true, false}) {
        whileShown([&](QWidget& w) { clickButton(w, yes ? QStringLiteral("Da") : QStringLiteral("Ne")); });
        EXPECT_EQ(service.question(QStringLiteral("Potvrda"), QStringLiteral("Obrisati?")), yes);
    }
    // Stays empty if the step never runs, so the comparison after the call fails then too.
    QString shownText;
    whileShown([&](QWidget& w) {
        shownText = static_cast<QMessageBox&>(w).text();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Kraj"));
        clickButton(w, QStringLiteral("OK"));
    });
    service.information(QStringLiteral("Kraj"), QStringLiteral("pritisni ENTER za nastavak"));
    EXPECT_EQ(shownText, QStringLiteral("pritisni ENTER za nastavak"));
}

TEST(QtDialogService, AModelWithoutAWindowReturnsAtOnce)
{
    struct Unknown : ModalModel {
        QString windowName() const override { return QStringLiteral("TNepoznat"); }
        void onShow() override { ++shows; }
        int shows = 0;
    } model;
    // No step is queued to close a window: showModal has to return by itself, after calling onShow
    // once.
    QtDialogService service;
    service.showModal(model);
    EXPECT_EQ(model.shows, 1);
    EXPECT_FALSE(model.showing());
}
