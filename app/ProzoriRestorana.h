/*
 * Lets the restaurant screen open its further windows through the RestoranProzori interface,
 * without knowing their classes.
 */
#pragma once

#include "frontoffice/restoran/RestoranProzori.h"

namespace kasomir {

// Declarations are enough here because only references are kept; the source file includes the full
// types.
class TFrmRastaviArt;
class TfrmNarudzbina;
class TfrmRastaviTure;
class TfrmSpajanje;

// The restaurant screen's order, merge and partial-bill windows, each created once with the
// program.
class ProzoriRestorana : public RestoranProzori {
public:
    ProzoriRestorana(TfrmNarudzbina& narudzbina, TfrmSpajanje& spajanje, TFrmRastaviArt& poArtiklima,
                     TfrmRastaviTure& poTurama)
        : narudzbina_(narudzbina), spajanje_(spajanje), poArtiklima_(poArtiklima), poTurama_(poTurama)
    {
    }

    void narudzbina(qint32 brojStola, qint32 poslednjaTura) override;
    void spajanje() override;
    bool rastaviPoArtiklima(const QVector<StavkaStola>& stavke) override;
    bool rastaviPoTurama(qint32 poslednjaTura) override;

private:
    // Not owned, so the windows must outlive this object. KasomirProgram declares it after all
    // four, which means it is destroyed before them.
    TfrmNarudzbina& narudzbina_;
    TfrmSpajanje& spajanje_;
    TFrmRastaviArt& poArtiklima_;
    TfrmRastaviTure& poTurama_;
};

} // namespace kasomir
