/*
 * Exercises the models of two dialog windows without real windows: the scripted service presses a
 * button where a user would. A test sets the model's fields, scripts the answer, shows the dialog
 * through Dialogs, then reads the answer field of the model and the captions the service recorded.
 * The script has to come before the call that shows the dialog, since that call returns only after
 * the answer. The models outlive a showing, so what one showing leaves behind for the next is
 * checked as well.
 */
#include "dialogs/Dialogs.h"
#include "tests/support/ScriptedDialogService.h"

#include <gtest/gtest.h>

using namespace kasomir;

namespace {

using Service = ScriptedDialogService;

QStringList captions(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* c : list)
        out << QString::fromUtf8(c);
    return out;
}

} // namespace

TEST(TDialog, ModeAndDeviceModelDecideTheButtons)
{
    // infoMode is looked at before errorMode. In error mode Zaustavi shows for code 4 even if the
    // caller hid it, and for code 1 only if the caller made it visible. In a question code 1
    // follows the caller too, while code 4 leaves it out even when the caller shows it.
    // errorChoice is 1 for Nastavi, 2 for Zaustavi and 3 for Ponovi.
    const struct {
        const char* name;
        int modelKase;
        quint8 infoMode, errorMode;
        bool stopShownByCaller;
        QStringList buttons;
        Button TDialog::*press;
        qint32 TDialog::*answer;
        qint32 expected;
    } cases[] = {
        {"information", 1, 1, 0, true, captions({"OK"}), &TDialog::BtnOK, &TDialog::questionAnswer, 0},
        {"information wins over error", 4, 1, 1, false, captions({"OK"}), &TDialog::BtnOK, &TDialog::questionAnswer, 0},
        {"error, code 1", 1, 0, 1, false, captions({"Nastavi", "Ponovi"}), &TDialog::BtnRepeat, &TDialog::errorChoice, 3},
        {"error, code 1, stop shown", 1, 0, 1, true, captions({"Nastavi", "Zaustavi", "Ponovi"}), &TDialog::BtnErrStop,
         &TDialog::errorChoice, 2},
        {"error, code 4", 4, 0, 1, false, captions({"Nastavi", "Zaustavi", "Ponovi"}), &TDialog::BtnErrOk,
         &TDialog::errorChoice, 1},
        {"question, code 1", 1, 0, 0, false, captions({"U redu", "Otkaz"}), &TDialog::Button1, &TDialog::questionAnswer, 1},
        {"question, code 1, stop shown", 1, 0, 0, true, captions({"U redu", "Otkaz", "Zaustavi"}), &TDialog::Button2,
         &TDialog::questionAnswer, 0},
        {"question, code 4, stop shown", 4, 0, 0, true, captions({"U redu", "Otkaz"}), &TDialog::Button1,
         &TDialog::questionAnswer, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Service service;
        Dialogs dialogs(service, [&] { return c.modelKase; });
        TDialog& d = dialogs.Dialog;
        d.infoMode = c.infoMode;
        d.errorMode = c.errorMode;
        d.BtnErrStop.setVisible(c.stopShownByCaller);
        d.Naslov.setCaption(QStringLiteral("Greška"));
        d.tekst.setText(QStringLiteral("Kasa ne odgovara"));
        service.expect(QStringLiteral("TDialog"), Service::press(c.press));
        dialogs.PrikaziDialog();
        EXPECT_EQ(service.last().buttons, c.buttons);
        EXPECT_EQ(service.last().title, QStringLiteral("Greška"));
        EXPECT_EQ(service.last().text, QStringLiteral("Kasa ne odgovara"));
        EXPECT_EQ(d.*c.answer, c.expected);
    }
}

TEST(TDialog, ACallerThatSetsNoModeGetsThePreviousOneAndTheChoiceIsNeverReset)
{
    Service service;
    Dialogs dialogs(service, [] { return 1; });
    TDialog& d = dialogs.Dialog;

    d.infoMode = 0;
    d.errorMode = 1;
    service.expect(QStringLiteral("TDialog"), Service::press(&TDialog::BtnRepeat));
    dialogs.PrikaziDialog();
    EXPECT_EQ(d.errorChoice, 3);

    // No mode is set here, so the error layout of the first showing comes back; the new press
    // turns errorChoice from 3 into 1.
    service.expect(QStringLiteral("TDialog"), Service::press(&TDialog::BtnErrOk));
    dialogs.PrikaziDialog();
    EXPECT_EQ(service.last().buttons, captions({"Nastavi", "Ponovi"}));
    EXPECT_EQ(d.errorChoice, 1);

    d.errorMode = 0;
    d.questionAnswer = 1;
    // The reset has to be seen while the dialog is up: Button2 answers 0 as well, so afterwards
    // the planted 1 would be gone either way.
    service.expect(QStringLiteral("TDialog"), [](ModalModel& m) {
        auto& dialog = static_cast<TDialog&>(m);
        EXPECT_EQ(dialog.questionAnswer, 0) << "the answer of the previous showing";
        dialog.Button2.click();
    });
    dialogs.PrikaziDialog();
    EXPECT_EQ(d.questionAnswer, 0);
    EXPECT_EQ(d.errorChoice, 1);
    EXPECT_EQ(d.errorMode, 0);
    EXPECT_EQ(d.infoMode, 0);
}

TEST(TDialogMain, QuestionsAndMessagesShowTheirButtonsAndAnswer)
{
    const struct {
        const char* name;
        bool question;
        Button TDialogMain::*press;
        QStringList buttons;
        int left;
        qint32 answer;
    } cases[] = {
        {"question answered U redu", true, &TDialogMain::Button1, captions({"U redu", "Otkaz"}), 103, 1},
        {"question answered Otkaz", true, &TDialogMain::Button2, captions({"U redu", "Otkaz"}), 103, 0},
        {"message", false, &TDialogMain::Button1, captions({"U redu"}), 152, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Service service;
        Dialogs dialogs(service, [] { return 1; });
        TDialogMain& d = dialogs.DialogMain;
        // Starts at the opposite of the expected answer, so a value left over cannot pass: for
        // Otkaz, 1 - 0 plants a 1 that must read 0 on showing.
        d.mainAnswer = 1 - c.answer;
        service.expect(QStringLiteral("TDialogMain"), [&](ModalModel& m) {
            EXPECT_EQ(d.mainAnswer, 0) << "not zeroed when shown";
            EXPECT_EQ(d.Button1.left(), c.left);
            Service::press(c.press)(m);
        });
        if (c.question)
            EXPECT_EQ(dialogs.ask(QStringLiteral("Pitanje"), QStringLiteral("Brisati?")), c.answer == 1);
        else
            dialogs.showMessage(QStringLiteral("Poruka"), QStringLiteral("Upisano"));
        EXPECT_EQ(service.last().buttons, c.buttons);
        EXPECT_EQ(d.mainAnswer, c.answer);
        // ask must not leave its two-button mode behind, or the next message would offer Otkaz
        // too.
        EXPECT_EQ(d.twoButtons, 0);
    }
}
