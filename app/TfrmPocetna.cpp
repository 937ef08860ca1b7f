/*
 * Turns the start window's activation, clicks and closing into calls of callbacks set from
 * outside.
 */
#include "app/TfrmPocetna.h"

#include "core/SilentAbort.h"

namespace kasomir {

namespace {

void run(const std::function<void()>& action)
{
    if (action)
        runEvent(action);
}

} // namespace

TfrmPocetna::TfrmPocetna()
{
    BtnKasomir.setEnabled(false);
    connect(&BtnKasomir, &Button::clicked, this, [this] { run(prijava); });
    connect(&BtnKonfihuracija, &Button::clicked, this, [this] { run(konfiguracija); });
}

void TfrmPocetna::FormActivate()
{
    if (pokrenut_)
        return;
    // Set before the start-up runs, so an activation arriving during it does not start it again.
    pokrenut_ = true;
    run(pokretanje);
}

void TfrmPocetna::FormClose() { run(zatvaranje); }

} // namespace kasomir
