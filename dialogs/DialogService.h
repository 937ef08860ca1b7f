#pragma once

#include <QString>

namespace kasomir {

class ModalModel;

// Everything the program shows modally goes through one service: the Qt implementation
// opens real windows, the tests' implementation answers from a script.
class DialogService {
public:
    virtual ~DialogService() = default;

    // Shows the window of the model and returns when it closes.
    virtual void showModal(ModalModel& model) = 0;

    // The plain message box with one OK button.
    virtual void message(const QString& text) = 0;
    // The error box with one OK button (failures of the serial component and the like).
    virtual void error(const QString& text) = 0;
    // An information box with a title and one OK button ("pritisni ENTER za nastavak").
    virtual void information(const QString& title, const QString& text) = 0;
    // A question answered "Da" (true) or "Ne" (false).
    virtual bool question(const QString& title, const QString& text) = 0;

    // File and folder choice; an empty result means the user cancelled.
    virtual QString openFileName(const QString& caption, const QString& folder, const QString& filter) = 0;
    virtual QString saveFileName(const QString& caption, const QString& path, const QString& filter) = 0;
    virtual QString existingFolder(const QString& caption, const QString& folder) = 0;

    // The audible signal of an entry error.
    virtual void beep() = 0;
};

} // namespace kasomir
