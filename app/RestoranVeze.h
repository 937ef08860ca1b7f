#pragma once

#include "frontoffice/narudzbina/NarudzbinaRestoran.h"
#include "frontoffice/narudzbina/TfrmNarudzbina.h"
#include "frontoffice/restoran/RestoranProzori.h"
#include "frontoffice/restoran/TfrmRestoran.h"

namespace kasomir {

// What joins the restaurant screen and the windows it opens for a table: the order window
// both ways. The merge and the two partial-bill windows are not there yet: their commands
// do nothing.
class RestoranVeze : public RestoranProzori, public NarudzbinaRestoran {
public:
    RestoranVeze(TfrmRestoran& restoran, TfrmNarudzbina& narudzbine) : restoran_(restoran), narudzbine_(narudzbine) {}

    // RestoranProzori.
    void narudzbina(qint32 brojStola, qint32 poslednjaTura) override { narudzbine_.narudzbina(brojStola, poslednjaTura); }
    void spajanje() override {}
    bool rastaviPoArtiklima(const QVector<StavkaStola>&) override { return false; }
    bool rastaviPoTurama(qint32) override { return false; }

    // NarudzbinaRestoran.
    void ukupnoStola(double ukupno) override
    {
        restoran_.panel.setUkupno(ukupno);
        restoran_.edtUnosRest.setFocus();
    }
    void prikaziStatus(const QString& text) override { restoran_.edtStatusRest.setText(text); }

private:
    TfrmRestoran& restoran_;
    TfrmNarudzbina& narudzbine_;
};

} // namespace kasomir
