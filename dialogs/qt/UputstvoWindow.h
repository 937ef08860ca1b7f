#pragma once

#include "dialogs/TUputstvo.h"
#include "dialogs/qt/MessageWindow.h"

namespace kasomir {

// The instructions window: the memo with the steps and "U redu".
class UputstvoWindow : public MessageWindow {
    Q_OBJECT
public:
    static constexpr int Width = 560;
    static constexpr int Height = 240;

    UputstvoWindow(TUputstvo& model, QWidget* owner = nullptr);
};

} // namespace kasomir
