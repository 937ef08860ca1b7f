#include "app/TGlavna.h"

#include "core/SilentAbort.h"

namespace kasomir {

TGlavna::TGlavna() = default;

void TGlavna::onShow()
{
    if (prikazan)
        runEvent(prikazan);
}

void TGlavna::dodeliPrava(bool administrator)
{
    for (Button* b : {&Kasa, &BtnRestoran, &BitBtn1, &BtnPos})
        b->setEnabled(true);
    Artikli.setEnabled(administrator);
    BtnSifarnik.setEnabled(administrator);
}

} // namespace kasomir
