#pragma once

#include "core/Controls.h"
#include "dialogs/DialogService.h"
#include "dialogs/ModalModel.h"

#include <QStringList>
#include <QVector>

#include <deque>
#include <functional>
#include <optional>
#include <ostream>

namespace kasomir {

// The dialog service of the tests: it records every showing and answers from the choices
// the test queued, in order. A showing nobody expected, one of another kind than the next
// expectation, an answer that leaves its window open and expectations left at the end
// each fail the current test.
//
//     ScriptedDialogService dialogs;
//     dialogs.expect("TDialog", ScriptedDialogService::press(&TDialog::BtnRepeat))
//            .expectQuestion(true);
class ScriptedDialogService : public DialogService {
public:
    // One showing as the user saw it.
    struct Shown {
        // The model's window name; for the service's own boxes "message", "error",
        // "information", "question", "openFileName", "saveFileName" or "existingFolder".
        QString window;
        QString title;
        QString text;
        // Captions of the buttons visible when it was shown.
        QStringList buttons;
    };
    // Answers a modal window as the user would, by clicking one of its buttons.
    using Answer = std::function<void(ModalModel&)>;

    ~ScriptedDialogService() override;

    ScriptedDialogService& expect(const QString& window, Answer answer);
    // message(), error() or information(), answered "OK".
    ScriptedDialogService& expectMessage();
    ScriptedDialogService& expectQuestion(bool yes);
    // Any of the file and folder dialogs; an empty path is a cancelled dialog.
    ScriptedDialogService& expectFile(const QString& path);

    // The answer that clicks the given button of a model of type Model.
    template <class Model>
    static Answer press(Button Model::*button)
    {
        return [button](ModalModel& m) {
            if (auto* model = dynamic_cast<Model*>(&m))
                (model->*button).click();
        };
    }

    // From now on a showing that no expectation is left for is answered as well: a modal window
    // with `answer`, a question with no, a file dialog cancelled. For input whose dialogs cannot
    // be foreseen, such as damaged device answers.
    void answerUnexpected(Answer answer) { unexpected_ = std::move(answer); }

    // Fails the current test for every expectation not used yet, and forgets them.
    void verify();

    const QVector<Shown>& shown() const { return shown_; }
    // The latest showing; an empty one when there was none.
    Shown last() const { return shown_.value(shown_.size() - 1); }
    int beeps() const { return beeps_; }

    void showModal(ModalModel& model) override;
    void message(const QString& text) override;
    void error(const QString& text) override;
    void information(const QString& title, const QString& text) override;
    bool question(const QString& title, const QString& text) override;
    QString openFileName(const QString& caption, const QString& folder, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& path, const QString& filter) override;
    QString existingFolder(const QString& caption, const QString& folder) override;
    void beep() override { ++beeps_; }

private:
    enum class Kind { Modal, Message, Question, File };
    struct Expectation {
        Kind kind;
        QString window;
        Answer answer;
        bool yes = false;
        QString path;
    };

    // Records the showing and takes the next expectation when it is one of this kind.
    std::optional<Expectation> next(const Shown& shown, Kind kind);
    QString fileDialog(const QString& kind, const QString& caption);

    std::deque<Expectation> expected_;
    Answer unexpected_;
    QVector<Shown> shown_;
    int beeps_ = 0;
};

std::ostream& operator<<(std::ostream& out, const ScriptedDialogService::Shown& shown);

} // namespace kasomir
