/*
 * Drives the real Qt windows with mouse and keyboard and checks that they and the form objects
 * behind them stay in step. Widgets are found by object name, so renaming one in a window breaks
 * these tests. The first two tests build the window directly; the last lets the dialog service
 * create it, which needs the registration first.
 */
#include "dialogs/qt/QtDialogService.h"
#include "frontoffice/qt/Form5Window.h"
#include "frontoffice/qt/FreeTextWindow.h"
#include "frontoffice/qt/FrontofficeWindows.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace kasomir;

namespace {

class FakeLink : public FreeTextLink {
public:
    QVector<QVector<FreeTextLine>> begun;
    void clearBillSending() override {}
    void beginFreeText(const QVector<FreeTextLine>& lines) override { begun.append(lines); }
};

// An ASSERT cannot be used in a function that returns a value, so a missing widget is reported by
// name and null is returned.
template <class W>
W* child(QWidget& window, const char* name)
{
    auto* w = window.findChild<W*>(QLatin1String(name));
    EXPECT_TRUE(w) << name;
    return w;
}

} // namespace

TEST(FreeTextWindow, OpensWithoutBlockingAndForwardsTheTextAndOk)
{
    FakeLink link;
    TFrmFreeText frm(link);
    FreeTextWindow w(frm);
    // The window exists but stays hidden until the form asks to be shown, so it must be built
    // before otvori().
    EXPECT_FALSE(w.isVisible());
    frm.otvori(true);
    ASSERT_TRUE(w.isVisible());
    EXPECT_FALSE(w.isModal());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Unos teksta"));
    EXPECT_EQ(w.size(), QSize(412, 322));
    EXPECT_TRUE(child<QRadioButton>(w, "rbNormal")->isChecked());

    // Goes both ways: the click reaches the form, and the form's change clears the other button in
    // the window.
    QTest::mouseClick(child<QRadioButton>(w, "rbBold"), Qt::LeftButton);
    EXPECT_TRUE(frm.rbBold.checked());
    EXPECT_FALSE(child<QRadioButton>(w, "rbNormal")->isChecked());
    child<QPlainTextEdit>(w, "Memo1")->setPlainText(QStringLiteral("Srecni praznici"));
    QTest::mouseClick(child<QPushButton>(w, "BtnOK"), Qt::LeftButton);
    ASSERT_EQ(link.begun.size(), 1);
    // The text has 15 characters, within the 16 of a bold line, so it arrives uncut.
    EXPECT_EQ(link.begun[0], (QVector<FreeTextLine>{{1, "Srecni praznici", 1}}));
    EXPECT_FALSE(w.isVisible());
}

TEST(Form5Window, ShowsTheBillAndClosesOnlyThroughItsButtons)
{
    TForm5 form;
    form.Tekst.setText(QStringLiteral("Poslednji racun nije zavrsen."));
    form.BitBtn1.setCaption(QStringLiteral("Zatvori racun"));
    form.BitBtn2.setCaption(QStringLiteral("Storniraj racun"));
    form.BitBtn3.setVisible(false);
    // Writes the heading row that the grid check below reads.
    form.onShow();
    Form5Window w(form);
    w.open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Racun"));
    EXPECT_FALSE(w.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint));
    auto* grid = child<QTableWidget>(w, "sgRacun");
    EXPECT_EQ(grid->item(0, 3)->text(), QStringLiteral("      CENA"));
    EXPECT_EQ(grid->columnWidth(1), 245);
    EXPECT_EQ(child<QPlainTextEdit>(w, "Tekst")->toPlainText(), QStringLiteral("Poslednji racun nije zavrsen."));
    EXPECT_FALSE(child<QPushButton>(w, "BitBtn3")->isVisible());

    // Escape would close an ordinary QDialog without a choice; here the window has to stay open
    // until a button is pressed.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    QTest::mouseClick(child<QPushButton>(w, "BitBtn2"), Qt::LeftButton);
    EXPECT_EQ(form.Izbor, 2);
    EXPECT_FALSE(w.isVisible());
}

TEST(FrontofficeWindows, TheDialogServiceShowsTheOpenBillDialog)
{
    QtDialogService service;
    registerFrontofficeWindows(service);
    TForm5 form;
    form.BitBtn3.setCaption(QStringLiteral("Nastavi dalje"));
    QString title;
    // showModal() blocks until the dialog closes, so the click is queued beforehand and runs in
    // the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            ADD_FAILURE() << "the open-bill dialog is not showing";
            // Closing the form lets showModal() return, so the test fails instead of hanging.
            return form.close();
        }
        // Read while the dialog is open; the window may no longer exist once showModal() has
        // returned.
        title = modal->windowTitle();
        child<QPushButton>(*modal, "BitBtn3")->click();
    });
    service.showModal(form);
    EXPECT_EQ(title, QStringLiteral("Racun"));
    EXPECT_EQ(form.Izbor, 3);
}
