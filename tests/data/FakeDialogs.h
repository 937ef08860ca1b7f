/*
 * Lets dialog-driven code run in tests without a user: each call returns at once and what it would
 * have shown goes into one list, in call order. Questions are answered yes and path prompts with
 * an empty string, and these leave no entry.
 */
#pragma once

#include "dialogs/DialogService.h"
#include "dialogs/Dialogs.h"

#include <QStringList>

namespace kasomir::test {

// Records what the data module shows: DialogMain as "title|text", message boxes as
// "box:text", beeps as "beep". DialogMain is answered "U redu" unless answerOk is false.
class FakeDialogService : public DialogService {
public:
    void showModal(ModalModel& model) override
    {
        auto* main = qobject_cast<TDialogMain*>(&model);
        // Other dialogs are noted by window name and get no onShow() or button click.
        if (!main) {
            shown << model.windowName();
            return;
        }
        // onShow() comes before the texts are read, so text it sets is recorded.
        main->onShow();
        shown << main->Naslov.caption() + u'|' + main->tekst.text();
        if (answerOk)
            main->Button1Click();
        else
            main->Button2Click();
    }
    void message(const QString& text) override { shown << QStringLiteral("box:") + text; }
    void error(const QString& text) override { shown << QStringLiteral("error:") + text; }
    void information(const QString& title, const QString& text) override { shown << title + u'|' + text; }
    bool question(const QString&, const QString&) override { return true; }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString existingFolder(const QString&, const QString&) override { return {}; }
    void beep() override { shown << QStringLiteral("beep"); }

    QStringList take()
    {
        // Emptying the list makes each take() return what was shown since the last one.
        QStringList s = shown;
        shown.clear();
        return s;
    }

    QStringList shown;
    bool answerOk = true;
};

} // namespace kasomir::test
