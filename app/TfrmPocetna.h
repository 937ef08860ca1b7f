#pragma once

#include "core/Controls.h"
#include "device/link/LinkWindows.h"

#include <QObject>

#include <functional>

namespace kasomir {

// The start window, the program's main window: "&KASA" leads through the operator log-in
// to the main menu, "&KONFIGURACIJA" opens the configuration window. It carries the shared
// state flags that the sales screens and the device link read. Closing it ends the program.
class TfrmPocetna : public QObject {
    Q_OBJECT
public:
    TfrmPocetna();

    Label Caption;
    // Disabled until the device link reports a fiscalised device.
    Button BtnKasomir{QStringLiteral("&KASA")};
    Button BtnKonfihuracija{QStringLiteral("&KONFIGURACIJA")};

    StartWindowState state;

    // What the window's events do; set by the program.
    std::function<void()> pokretanje;     // the start-up, at the first activation
    std::function<void()> prijava;        // "&KASA"
    std::function<void()> konfiguracija;  // "&KONFIGURACIJA"
    std::function<void()> zatvaranje;     // the window closes: the program ends

    // The window became active; only the first activation runs the start-up, so coming
    // back from a modal window does not repeat it.
    void FormActivate();
    void FormClose();
    bool pokrenut() const { return pokrenut_; }

private:
    bool pokrenut_ = false;
};

} // namespace kasomir
