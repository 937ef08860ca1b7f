#pragma once

#include "dialogs/TDialogMain.h"
#include "dialogs/qt/MessageWindow.h"

namespace kasomir {

// The window of TDialogMain: title, message, "U redu" and, for a question, "Otkaz".
class DialogMainWindow : public MessageWindow {
    Q_OBJECT
public:
    DialogMainWindow(TDialogMain& model, QWidget* owner = nullptr);
};

} // namespace kasomir
