#pragma once

#include "core/Controls.h"
#include "device/link/LinkWindows.h"
#include "device/link/Racun.h"
#include "dialogs/Dialogs.h"
#include "dialogs/ModalModel.h"
#include "frontoffice/FrontofficeState.h"
#include "frontoffice/GlavniMeni.h"
#include "settings/SetKonfiguracija.h"

namespace kasomir {

class TfrmArtMain;

// The operator log-in, opened by the start window's "&KASA": a known log-in code (or the
// service master code) sets the operator of the following bills, grants the main menu's
// buttons and runs the main menu.
class TForm3 : public ModalModel {
    Q_OBJECT
public:
    // tekucaStavka is the device link's working line, whose operator byte the log-in sets.
    TForm3(TfrmArtMain& data, Dialogs& dialogs, const SetKonfiguracija& settings, StartWindowState& start,
           FrontofficeState& front, racun& tekucaStavka, GlavniMeni& meni);
    QString windowName() const override { return QStringLiteral("TForm3"); }
    // Caption and label by the sales mode; the code field emptied and focused.
    void onShow() override;

    Label Caption;
    Label Label1;
    // The log-in code; the window shows "*" for every character.
    TextField edtSifra;
    Button BitBtn1{QStringLiteral("OK")};
    Button BitBtn2{QStringLiteral("Otkaz")};

    void BitBtn1Click();
    void BitBtn2Click();

private:
    TfrmArtMain& data_;
    Dialogs& dialogs_;
    const SetKonfiguracija& settings_;
    StartWindowState& start_;
    FrontofficeState& front_;
    racun& tekucaStavka_;
    GlavniMeni& meni_;
};

} // namespace kasomir
