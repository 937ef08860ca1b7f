/*
 * Checks three Qt dialog windows by driving each one together with its model. A test fills the
 * model, opens the window over it, compares what the widgets show, then clicks a button and reads
 * the answer back from the model. For the two message dialogs the model's onShow runs before open,
 * so the window comes up in the mode just set. Widgets are found by object name, so renaming one
 * in a window breaks these tests.
 */
#include "dialogs/qt/DialogMainWindow.h"
#include "dialogs/qt/DialogWindow.h"
#include "dialogs/qt/UputstvoWindow.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace kasomir;

namespace {

// A missing button is recorded as a failure but does not stop the test, so the result can still be
// null; visibleButtons skips a null, while the direct callers use the pointer as it is.
QPushButton* button(QWidget& window, const char* name)
{
    auto* b = window.findChild<QPushButton*>(QLatin1String(name));
    EXPECT_TRUE(b) << name;
    return b;
}

// The visible buttons of a window as caption and left, in the order asked for.
QStringList visibleButtons(QWidget& window, std::initializer_list<const char*> names)
{
    QStringList out;
    // A hidden button leaves no entry, so comparing the whole list also proves that the other
    // named buttons are hidden.
    for (const char* name : names)
        if (QPushButton* b = button(window, name); b && b->isVisible())
            out << QStringLiteral("%1@%2").arg(b->text()).arg(b->x());
    return out;
}

void expectMessageFrame(QDialog& w, QSize size)
{
    EXPECT_EQ(w.size(), size);
    // Minimum and maximum equal to the size mean the user cannot resize the dialog.
    EXPECT_EQ(w.minimumSize(), size);
    EXPECT_EQ(w.maximumSize(), size);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    // The mask covers both hints, so either one being set fails the check.
    EXPECT_FALSE(w.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint));
}

} // namespace

TEST(DialogMainWindow, ShowsItsModelCentredOnTheOwnerAndRecordsTheButton)
{
    // The left of Button1 depends on the mode: 103 with Button2 beside it at 200, 152 when it
    // stands alone.
    const struct {
        const char* name;
        quint8 twoButtons;
        const char* press;
        QStringList buttons;
        qint32 answer;
    } cases[] = {
        {"question", 1, "Button1", {QStringLiteral("U redu@103"), QStringLiteral("Otkaz@200")}, 1},
        {"question cancelled", 1, "Button2", {QStringLiteral("U redu@103"), QStringLiteral("Otkaz@200")}, 0},
        {"message", 0, "Button1", {QStringLiteral("U redu@152")}, 1},
    };
    QWidget owner;
    owner.setGeometry(100, 100, 800, 600);
    owner.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh model for each case keeps one case's answer from satisfying the next.
        TDialogMain model;
        model.Naslov.setCaption(QStringLiteral("Greška"));
        model.tekst.setText(QStringLiteral("Šifra već postoji"));
        model.twoButtons = c.twoButtons;
        model.onShow();
        DialogMainWindow w(model, &owner);
        // open() returns at once, unlike exec(), so the test can go on to inspect and click the
        // dialog.
        w.open();
        expectMessageFrame(w, {386, 137});
        // The tolerance absorbs rounding: a height of 137 in 600 leaves 463, which does not halve
        // evenly.
        EXPECT_LE((w.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(), 2);
        EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Naslov"))->text(), QStringLiteral("Greška"));
        EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Naslov"))->alignment(), Qt::AlignCenter);
        auto* tekst = w.findChild<QPlainTextEdit*>(QStringLiteral("tekst"));
        EXPECT_EQ(tekst->toPlainText(), QStringLiteral("Šifra već postoji"));
        EXPECT_TRUE(tekst->isReadOnly());
        EXPECT_EQ(visibleButtons(w, {"Button1", "Button2"}), c.buttons);

        QTest::mouseClick(button(w, c.press), Qt::LeftButton);
        EXPECT_EQ(model.mainAnswer, c.answer);
        EXPECT_FALSE(w.isVisible());
    }
}

TEST(DialogWindow, ShowsTheButtonsOfTheModeAndClosesOnlyThroughItsModel)
{
    TDialog model([] { return 4; });
    model.Naslov.setCaption(QStringLiteral("Greška"));
    model.tekst.setText(QStringLiteral("Kasa ne odgovara"));
    model.errorMode = 1;
    model.onShow();
    DialogWindow w(model);
    w.open();
    expectMessageFrame(w, {386, 170});
    EXPECT_EQ(w.findChild<QPlainTextEdit*>(QStringLiteral("tekst"))->toPlainText(), QStringLiteral("Kasa ne odgovara"));
    const std::initializer_list<const char*> all = {"Button1", "Button2", "BtnErrOk", "BtnErrStop", "BtnRepeat", "BtnOK"};
    EXPECT_EQ(visibleButtons(w, all),
              (QStringList{QStringLiteral("Nastavi@40"), QStringLiteral("Zaustavi@152"), QStringLiteral("Ponovi@264")}));

    // Escape and the window system's close request leave the choice to the buttons.
    QTest::keyClick(&w, Qt::Key_Escape);
    w.close();
    EXPECT_TRUE(w.isVisible());

    // The caption changes while the window is open, and the button must follow without a reopen.
    model.BtnErrStop.setCaption(QStringLiteral("Storniraj prethodni"));
    EXPECT_EQ(button(w, "BtnErrStop")->text(), QStringLiteral("Storniraj prethodni"));
    QTest::mouseClick(button(w, "BtnErrStop"), Qt::LeftButton);
    EXPECT_EQ(model.errorChoice, 2);
    EXPECT_FALSE(w.isVisible());

    // The device link may close the dialog itself while it shows.
    model.infoMode = 1;
    model.onShow();
    w.open();
    EXPECT_EQ(visibleButtons(w, all), QStringList{QStringLiteral("OK@152")});
    // Unlike w.close() above, a close through the model does hide the window; errorChoice keeps
    // the 2 from the earlier click, as no button was pressed.
    model.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(model.errorChoice, 2);
}

TEST(UputstvoWindow, ShowsTheEightLinesAndClosesOnUredu)
{
    TUputstvo model;
    UputstvoWindow w(model);
    w.open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Uputstvo"));
    auto* memo = w.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    // Must be an ASSERT, since the following lines dereference the pointer.
    ASSERT_TRUE(memo);
    EXPECT_EQ(memo->focusPolicy(), Qt::NoFocus);
    // split keeps empty parts, so the blank fourth line counts as one of the eight.
    EXPECT_EQ(memo->toPlainText().split(QLatin1Char('\n')),
              (QStringList{
                  QStringLiteral("KORACI PRE PRVOG POKRETANJA PROGRAMA \"KASOMIR\":"),
                  QStringLiteral("1.    Pritisnite komandno dugme KONFIGURACIJA"),
                  QStringLiteral("2.    Izvrsite konfiguraciju programa (COM port, Model kase, Broj kase...)"),
                  QString(),
                  QStringLiteral("KORACI PRE SVAKOG POKRETANJA PROGRAMA \"KASOMIR\":"),
                  QStringLiteral("1.   Fiskalna kasa mora biti povezana sa racunarom i ukljucena."),
                  QStringLiteral("2.   Fiskalna kasa mora biti prebacena u odgovarajuci rezim rada."),
                  QStringLiteral("3.   Fiskalna kasa koju ste povezali mora biti fiskalizovana."),
              }));
    QPushButton* ok = button(w, "BitBtn1");
    EXPECT_EQ(ok->text(), QStringLiteral("U redu"));
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
}
