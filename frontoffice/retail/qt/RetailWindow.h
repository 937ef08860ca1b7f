#pragma once

#include "frontoffice/retail/TForm2.h"

#include <QDialog>

#include <optional>

class QKeyEvent;
class QLineEdit;

namespace kasomir {

// The retail sales screen "Kasa". It renders its model and hands the keys of the key table
// to it before any control sees them, so a keypad sign is never typed into the entry; it
// tells the model when the entry takes or loses the keyboard focus.
class RetailWindow : public QDialog {
    Q_OBJECT
public:
    explicit RetailWindow(TForm2& model, QWidget* owner = nullptr);
    void done(int result) override;

    // The screen's key for a key event; none for a key the screen leaves to the controls.
    static std::optional<RetailKey> retailKey(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TForm2& model_;
    QLineEdit* unos_ = nullptr;
};

} // namespace kasomir
