#pragma once

#include "core/Controls.h"
#include "dialogs/ModalModel.h"

#include <QtGlobal>

namespace kasomir {

// The simple message box: "U redu" and, for a question, "Otkaz".
class TDialogMain : public ModalModel {
    Q_OBJECT
public:
    static constexpr int Width = 386;
    static constexpr int Height = 137;

    TDialogMain();
    QString windowName() const override { return QStringLiteral("TDialogMain"); }
    void onShow() override;

    Label Naslov;
    TextField tekst;
    Button Button1{QStringLiteral("U redu")};
    Button Button2{QStringLiteral("Otkaz")};

    qint32 mainAnswer = 0;
    quint8 twoButtons = 0;

    void Button1Click();
    void Button2Click();
};

} // namespace kasomir
