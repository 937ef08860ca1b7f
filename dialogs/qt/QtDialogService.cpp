/*
 * Shows the program's modal windows and the standard message and file dialogs. For a model,
 * showModal prepares it, finds the factory registered under its window name, builds a fresh window
 * and blocks until that closes. The window is then discarded while the model keeps the answers.
 * The standard dialogs need no registration.
 */
#include "QtDialogService.h"

#include "dialogs/qt/DialogMainWindow.h"
#include "dialogs/qt/DialogWindow.h"
#include "dialogs/qt/UputstvoWindow.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace kasomir {

namespace {

// Windows are centred on the window the user is working in.
QWidget* owner() { return QApplication::activeWindow(); }

const QString& okCaption()
{
    static const QString ok = QStringLiteral("OK");
    return ok;
}

// Blocks until the box is closed. NoButton keeps Qt from adding standard buttons, so the one added
// here is the only one, and Escape counts as pressing it.
void showBox(QMessageBox::Icon icon, const QString& title, const QString& text)
{
    QMessageBox box(icon, title, text, QMessageBox::NoButton, owner());
    box.addButton(okCaption(), QMessageBox::AcceptRole);
    box.exec();
}

} // namespace

// Each name must equal what the model's windowName() returns, since showModal searches by that
// string. The factory casts the model to the registered type without a check, so a name must not
// be shared by models of different types.
QtDialogService::QtDialogService()
{
    registerWindow<DialogMainWindow, TDialogMain>(QStringLiteral("TDialogMain"));
    registerWindow<DialogWindow, TDialog>(QStringLiteral("TDialog"));
    registerWindow<UputstvoWindow, TUputstvo>(QStringLiteral("TUputstvo"));
}

// Registering a name again replaces its earlier factory.
void QtDialogService::registerWindow(const QString& windowName, WindowFactory factory)
{
    factories_.insert(windowName, std::move(factory));
}

void QtDialogService::showModal(ModalModel& model)
{
    // onShow comes before the factory call, so the window binds to a model whose answers are reset
    // and whose buttons are already arranged.
    model.onShow();
    const auto factory = factories_.constFind(model.windowName());
    if (factory == factories_.constEnd()) {
        // A window that was never registered is a fault of the program; the caller reads
        // the answers as they stand after onShow, as if the window had closed at once.
        qCritical("No window is registered for %s", qUtf8Printable(model.windowName()));
        return;
    }
    // The owner may delete the window with itself while it shows.
    QPointer<QDialog> window = (*factory)(model, owner()).release();
    model.setShowing(true);
    // Blocks in a nested event loop until the window is done. The model is used again afterwards,
    // so it must outlive the showing.
    window->exec();
    model.setShowing(false);
    // If the owner has already deleted the window, the QPointer is null and the delete does
    // nothing.
    delete window.data();
}

void QtDialogService::message(const QString& text)
{
    showBox(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text);
}

void QtDialogService::error(const QString& text)
{
    showBox(QMessageBox::Critical, QApplication::applicationDisplayName(), text);
}

void QtDialogService::information(const QString& title, const QString& text)
{
    showBox(QMessageBox::Information, title, text);
}

// True only for "Da". Enter presses "Da" by default; Escape or closing the box counts as "Ne".
bool QtDialogService::question(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, owner());
    QPushButton* yes = box.addButton(QStringLiteral("Da"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Ne"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

// A cancelled choice gives a null QString, as it does in the two pickers below.
QString QtDialogService::openFileName(const QString& caption, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(owner(), caption, folder, filter);
}

QString QtDialogService::saveFileName(const QString& caption, const QString& path, const QString& filter)
{
    return QFileDialog::getSaveFileName(owner(), caption, path, filter);
}

QString QtDialogService::existingFolder(const QString& caption, const QString& folder)
{
    return QFileDialog::getExistingDirectory(owner(), caption, folder);
}

void QtDialogService::beep() { QApplication::beep(); }

} // namespace kasomir
