#pragma once

#include "dialogs/DialogService.h"
#include "dialogs/ModalModel.h"

#include <QDialog>
#include <QHash>

#include <functional>
#include <memory>

namespace kasomir {

// Shows real modal windows. Each modal model names its window class; the window made
// for it by the registered factory only binds the model, and closes when the model asks.
class QtDialogService : public DialogService {
public:
    using WindowFactory = std::function<std::unique_ptr<QDialog>(ModalModel& model, QWidget* owner)>;

    // The three message windows are registered from the start.
    QtDialogService();

    void registerWindow(const QString& windowName, WindowFactory factory);
    template <class Window, class Model>
    void registerWindow(const QString& windowName)
    {
        registerWindow(windowName, [](ModalModel& m, QWidget* owner) -> std::unique_ptr<QDialog> {
            return std::make_unique<Window>(static_cast<Model&>(m), owner);
        });
    }

    void showModal(ModalModel& model) override;
    void message(const QString& text) override;
    void error(const QString& text) override;
    void information(const QString& title, const QString& text) override;
    bool question(const QString& title, const QString& text) override;
    QString openFileName(const QString& caption, const QString& folder, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& path, const QString& filter) override;
    QString existingFolder(const QString& caption, const QString& folder) override;
    void beep() override;

private:
    QHash<QString, WindowFactory> factories_;
};

} // namespace kasomir
