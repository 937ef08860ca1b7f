#pragma once

#include "frontoffice/restoran/RacunStola.h"

#include <QVector>

namespace kasomir {

// The windows the restaurant screen opens for a table that live elsewhere: the order
// window, the merge and the two partial bills. Each is given the table the screen selected
// (SalesState::BrojStola); the screen has checked that there is one to work on.
class RestoranProzori {
public:
    virtual ~RestoranProzori() = default;
    // "NARUDZBINA (INS)": the order window for the table; its highest round so far (0: none).
    virtual void narudzbina(qint32 brojStola, qint32 poslednjaTura) = 0;
    // "&SPAJANJE STOLOVA".
    virtual void spajanje() = 0;
    // "&RASTAVLJANJE" by articles with the table's lines, by rounds with its highest round.
    // True when the window was shown (it clears its flag when it closes).
    virtual bool rastaviPoArtiklima(const QVector<StavkaStola>& stavke) = 0;
    virtual bool rastaviPoTurama(qint32 poslednjaTura) = 0;
};

} // namespace kasomir
