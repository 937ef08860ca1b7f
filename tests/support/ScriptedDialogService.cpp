/*
 * Plays the user for code that opens dialogs. Each showing is turned into a Shown and passed to
 * next(), which records it and takes the front of the queue that the expect methods filled. The
 * caller then gets its result from that expectation: a click for a modal window, yes or no for a
 * question, a path for a file dialog. Mismatches are reported as non-fatal test failures and the
 * caller goes on with a harmless default, so the queue has to be filled before the code under test
 * runs.
 */
#include "ScriptedDialogService.h"

#include "dialogs/TDialog.h"
#include "dialogs/TDialogMain.h"
#include "dialogs/TUputstvo.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace kasomir {

namespace {

// Hidden buttons are left out; the captions keep the order of the argument list, whatever the
// layout on screen.
QStringList visibleCaptions(std::initializer_list<const Button*> buttons)
{
    QStringList out;
    for (const Button* b : buttons)
        if (b->visible())
            out << b->caption();
    return out;
}

// What the window of a known model shows; other models are recorded by name.
ScriptedDialogService::Shown describe(const ModalModel& m)
{
    // A model that matches none of the casts below keeps only its window name, which is all that
    // next() compares.
    ScriptedDialogService::Shown s{m.windowName(), {}, {}, {}};
    if (auto* d = dynamic_cast<const TDialogMain*>(&m)) {
        s.title = d->Naslov.caption();
        s.text = d->tekst.text();
        s.buttons = visibleCaptions({&d->Button1, &d->Button2});
    } else if (auto* d = dynamic_cast<const TDialog*>(&m)) {
        s.title = d->Naslov.caption();
        s.text = d->tekst.text();
        s.buttons = visibleCaptions({&d->Button1, &d->Button2, &d->BtnErrOk, &d->BtnErrStop, &d->BtnRepeat, &d->BtnOK});
    } else if (auto* u = dynamic_cast<const TUputstvo*>(&m)) {
        s.title = u->Caption.caption();
        s.text = u->Memo1.text();
        s.buttons = visibleCaptions({&u->BitBtn1});
    }
    return s;
}

// Takes an int because Kind is private to the service. The names must stay in the order of Kind:
// Modal is 0, File is 3.
const char* kindName(int kind)
{
    static const char* names[] = {"a modal window", "a message", "a question", "a file dialog"};
    return names[kind];
}

} // namespace

std::ostream& operator<<(std::ostream& out, const ScriptedDialogService::Shown& s)
{
    // A question titled T with text X prints as: question "T": "X" [Da, Ne]. The bracket is left
    // out when no button was visible.
    out << s.window.toStdString() << " \"" << s.title.toStdString() << "\": \"" << s.text.toStdString() << "\"";
    if (!s.buttons.isEmpty())
        out << " [" << s.buttons.join(QStringLiteral(", ")).toStdString() << "]";
    return out;
}

// Catches leftover expectations even when the test never calls verify() itself; since verify()
// forgets what it reported, nothing is reported twice.
ScriptedDialogService::~ScriptedDialogService() { verify(); }

ScriptedDialogService& ScriptedDialogService::expect(const QString& window, Answer answer)
{
    expected_.push_back({Kind::Modal, window, std::move(answer), false, {}});
    return *this;
}

// Matches on kind alone, so neither the text nor the choice among message, error and information
// is checked here; a test reads those from shown().
ScriptedDialogService& ScriptedDialogService::expectMessage()
{
    expected_.push_back({Kind::Message, {}, {}, false, {}});
    return *this;
}

ScriptedDialogService& ScriptedDialogService::expectQuestion(bool yes)
{
    expected_.push_back({Kind::Question, {}, {}, yes, {}});
    return *this;
}

ScriptedDialogService& ScriptedDialogService::expectFile(const QString& path)
{
    expected_.push_back({Kind::File, {}, {}, false, path});
    return *this;
}

void ScriptedDialogService::verify()
{
    for (const Expectation& e : expected_) {
        ADD_FAILURE() << "expected " << kindName(static_cast<int>(e.kind))
                      << (e.window.isEmpty() ? "" : " " + e.window.toStdString()) << " that was never shown";
    }
    expected_.clear();
}

// Gives the expectation that answers this showing, or nothing after reporting a failure.
std::optional<ScriptedDialogService::Expectation> ScriptedDialogService::next(const Shown& shown, Kind kind)
{
    // Recorded before any check, so shown() also holds the showings that failed.
    shown_.append(shown);
    // The fallback applies only once the queue is empty; while expectations remain, a wrong
    // showing is still a failure. Its false and empty path mean "no" and "cancelled".
    if (expected_.empty() && unexpected_)
        return Expectation{kind, shown.window, unexpected_, false, {}};
    if (expected_.empty()) {
        ADD_FAILURE() << "unexpected dialog: " << shown;
        return std::nullopt;
    }
    Expectation e = std::move(expected_.front());
    // Taken off even when it does not match, so one wrong showing uses up one expectation. With a
    // question and then a TDialog queued, a message fails against the question, and a TDialog
    // shown next still matches.
    expected_.pop_front();
    if (e.kind != kind || (kind == Kind::Modal && e.window != shown.window)) {
        ADD_FAILURE() << "expected " << kindName(static_cast<int>(e.kind))
                      << (e.window.isEmpty() ? "" : " " + e.window.toStdString()) << ", shown: " << shown;
        return std::nullopt;
    }
    return e;
}

// The expectation has left the queue before its answer runs, so a dialog opened from within the
// answer takes the following one.
void ScriptedDialogService::showModal(ModalModel& model)
{
    // Runs before describe() so that the captions and visibility it sets are in the record.
    model.onShow();
    const Shown shown = describe(model);
    const auto e = next(shown, Kind::Modal);
    if (!e)
        return;
    bool closed = false;
    // Connected before the answer runs, or its close request would be missed. The lambda refers to
    // a local variable, so the connection must be cut before this method returns.
    const auto watch = QObject::connect(&model, &ModalModel::closeRequested, [&closed] { closed = true; });
    model.setShowing(true);
    if (e->answer)
        e->answer(model);
    model.setShowing(false);
    QObject::disconnect(watch);
    // Also reached with an empty answer, or when press() was given a button of another model type
    // and so clicked nothing.
    if (!closed)
        ADD_FAILURE() << "the answer left the window open: " << shown;
}

void ScriptedDialogService::message(const QString& text)
{
    next({QStringLiteral("message"), {}, text, {QStringLiteral("OK")}}, Kind::Message);
}

void ScriptedDialogService::error(const QString& text)
{
    next({QStringLiteral("error"), {}, text, {QStringLiteral("OK")}}, Kind::Message);
}

void ScriptedDialogService::information(const QString& title, const QString& text)
{
    next({QStringLiteral("information"), title, text, {QStringLiteral("OK")}}, Kind::Message);
}

bool ScriptedDialogService::question(const QString& title, const QString& text)
{
    const auto e = next({QStringLiteral("question"), title, text, {QStringLiteral("Da"), QStringLiteral("Ne")}},
                                Kind::Question);
    // A failed match counts as "no".
    return e && e->yes;
}

QString ScriptedDialogService::fileDialog(const QString& kind, const QString& caption)
{
    const auto e = next({kind, caption, {}, {}}, Kind::File);
    // A failed match looks to the caller like a cancelled dialog.
    return e ? e->path : QString();
}

QString ScriptedDialogService::openFileName(const QString& caption, const QString&, const QString&)
{
    return fileDialog(QStringLiteral("openFileName"), caption);
}

QString ScriptedDialogService::saveFileName(const QString& caption, const QString&, const QString&)
{
    return fileDialog(QStringLiteral("saveFileName"), caption);
}

QString ScriptedDialogService::existingFolder(const QString& caption, const QString&)
{
    return fileDialog(QStringLiteral("existingFolder"), caption);
}

} // namespace kasomir
