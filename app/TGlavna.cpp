/*
 * Forwards the menu's clicks and its appearance to callbacks set from outside, and enables buttons
 * by the operator's rights.
 */
#include "app/TGlavna.h"

#include "core/SilentAbort.h"

namespace kasomir {

namespace {

// An unset callback is skipped, because calling an empty std::function throws.
void run(const std::function<void()>& action)
{
    if (action)
        runEvent(action);
}

} // namespace

TGlavna::TGlavna()
{
    // The lambdas read the callback members at click time, so these can be assigned after
    // construction.
    connect(&Kasa, &Button::clicked, this, [this] { run(maloprodaja); });
    connect(&BtnPos, &Button::clicked, this, [this] { run(konfigurisanjeKase); });
    connect(&BitBtn1, &Button::clicked, this, [this] { run(izvestaji); });
    connect(&BtnRestoran, &Button::clicked, this, [this] { run(restoran); });
    connect(&Artikli, &Button::clicked, this, [this] { run(artikli); });
    connect(&BtnSifarnik, &Button::clicked, this, [this] { run(sifrarnici); });
}

void TGlavna::onShow() { run(prikazan); }

void TGlavna::dodeliPrava(bool administrator)
{
    for (Button* b : {&Kasa, &BtnRestoran, &BitBtn1, &BtnPos})
        b->setEnabled(true);
    Artikli.setEnabled(administrator);
    BtnSifarnik.setEnabled(administrator);
}

} // namespace kasomir
