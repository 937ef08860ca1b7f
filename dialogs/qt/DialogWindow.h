#pragma once

#include "dialogs/TDialog.h"
#include "dialogs/qt/MessageWindow.h"

namespace kasomir {

// The window of TDialog. The buttons of the three modes have places of their own, so
// that "Zaustavi", which the device link may show in any mode, never covers another.
class DialogWindow : public MessageWindow {
    Q_OBJECT
public:
    DialogWindow(TDialog& model, QWidget* owner = nullptr);
};

} // namespace kasomir
