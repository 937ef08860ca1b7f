#pragma once

#include <QObject>
#include <QString>

namespace kasomir {

// The model of a window that is shown modally. The dialog service shows it; the model
// asks to be closed, and its answer stays in its own fields for the caller to read.
class ModalModel : public QObject {
    Q_OBJECT
public:
    // The window class this model belongs to ("TDialog", "TForm5" ...).
    virtual QString windowName() const = 0;
    // Called by the dialog service just before the window appears.
    virtual void onShow() {}
    bool showing() const { return showing_; }
    void setShowing(bool on) { showing_ = on; }
    // Closes the window if it is showing.
    void close() { emit closeRequested(); }

signals:
    void closeRequested();

private:
    bool showing_ = false;
};

} // namespace kasomir
