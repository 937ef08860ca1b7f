#pragma once

#include "core/Controls.h"
#include "dialogs/Dialogs.h"
#include "dialogs/ModalModel.h"
#include "frontoffice/FrontofficeState.h"
#include "frontoffice/RestoranEkran.h"

#include <functional>

namespace kasomir {

class TfrmArtMain;

// The log-in dialog in its two further roles: the waiter switch inside the restaurant, and
// setting an operator's log-in code from the code lists. The role is the code-setting one
// while the code lists window is showing, the waiter switch otherwise.
class TForm4 : public ModalModel {
    Q_OBJECT
public:
    static constexpr int MaxSifra = 7;

    TForm4(TfrmArtMain& data, Dialogs& dialogs, FrontofficeState& front, RestoranEkran& restoran,
           std::function<bool()> sifarniciPrikazani);
    QString windowName() const override { return QStringLiteral("TForm4"); }
    void onShow() override;

    Label Caption;
    Label Label1;
    TextField edtSifra;
    Button BitBtn1{QStringLiteral("OK")};
    Button BitBtn2{QStringLiteral("Otkaz")};

    void BitBtn1Click();
    void BitBtn2Click();

private:
    void postaviSifru();
    void promeniKonobara();

    TfrmArtMain& data_;
    Dialogs& dialogs_;
    FrontofficeState& front_;
    RestoranEkran& restoran_;
    std::function<bool()> sifarniciPrikazani_;
};

} // namespace kasomir
