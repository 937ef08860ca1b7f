#pragma once

#include "core/Controls.h"
#include "dialogs/ModalModel.h"

#include <functional>

namespace kasomir {

// The main menu, shown modally by the operator log-in: the sales screens, the catalogue,
// the code lists, the device's article transfer window and the reports. A button whose
// window the program does not have yet is there and does nothing else.
class TGlavna : public ModalModel {
    Q_OBJECT
public:
    TGlavna();
    QString windowName() const override { return QStringLiteral("TGlavna"); }
    // Runs prikazan (the Mirast sign-on) as the menu appears.
    void onShow() override;

    Label Caption;
    Button Kasa{QStringLiteral("&KASOMIR")};
    Button Artikli{QStringLiteral("&ARTIKLI")};
    Button BtnPos{QStringLiteral("KO&NFIGURISANJE KASE")};
    Button BtnSifarnik{QStringLiteral("&SIFRARNICI")};
    Button BtnRestoran{QStringLiteral("&RESTORAN")};
    Button BitBtn1{QStringLiteral("I&ZVESTAJI")};

    // What showing the menu and its buttons do; set by the program.
    std::function<void()> prikazan;
    std::function<void()> maloprodaja;  // "&KASOMIR": the retail screen
    std::function<void()> konfigurisanjeKase; // "KO&NFIGURISANJE KASE": the article transfer window
    std::function<void()> izvestaji;    // "I&ZVESTAJI": the reports window
    std::function<void()> restoran;     // "&RESTORAN": the restaurant screen
    std::function<void()> artikli;      // "&ARTIKLI": the article catalogue
    std::function<void()> sifrarnici;   // "&SIFRARNICI": the code lists

    // All six for an administrator; otherwise "&ARTIKLI" and "&SIFRARNICI" disabled and
    // the other four enabled.
    void dodeliPrava(bool administrator);
};

} // namespace kasomir
