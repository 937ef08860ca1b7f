#pragma once

#include "core/Controls.h"
#include "dialogs/ModalModel.h"

namespace kasomir {

// The instructions window: what must be in place before the program can work.
class TUputstvo : public ModalModel {
    Q_OBJECT
public:
    TUputstvo();
    QString windowName() const override { return QStringLiteral("TUputstvo"); }

    static QStringList instructionLines();

    // The window title; start-up gives it the program's title.
    Label Caption{QStringLiteral("Uputstvo")};
    TextField Memo1;
    Button BitBtn1{QStringLiteral("U redu")};
};

} // namespace kasomir
