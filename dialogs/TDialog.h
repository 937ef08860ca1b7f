#pragma once

#include "core/Controls.h"
#include "dialogs/ModalModel.h"

#include <QtGlobal>

#include <functional>

namespace kasomir {

// The general message dialog with its information, question and error-choice modes.
// The mode flags belong to the one instance and stay as the last caller left them.
class TDialog : public ModalModel {
    Q_OBJECT
public:
    static constexpr int Width = 386;
    static constexpr int Height = 170;

    // modelKase tells the device model code in force when the dialog is shown.
    explicit TDialog(std::function<int()> modelKase);
    QString windowName() const override { return QStringLiteral("TDialog"); }
    void onShow() override;

    Label Naslov;
    TextField tekst;
    Button Button1{QStringLiteral("U redu")};
    Button Button2{QStringLiteral("Otkaz")};
    Button BtnErrOk{QStringLiteral("Nastavi")};
    Button BtnErrStop{QStringLiteral("Zaustavi")};
    Button BtnRepeat{QStringLiteral("Ponovi")};
    Button BtnOK{QStringLiteral("OK")};

    qint32 questionAnswer = 0;
    quint8 errorMode = 0;
    qint32 errorChoice = 0;
    quint8 infoMode = 0;

    void Button1Click();
    void Button2Click();
    void BtnErrOkClick();
    void BtnErrStopClick();
    void BtnRepeatClick();
    void BtnOKClick();

private:
    std::function<int()> modelKase_;
};

} // namespace kasomir
