/*
 * Lets the user choose a free table by grid row or by typed number. Both ways end in izaberi,
 * which stores the number and closes the window.
 */
#include "frontoffice/restoran/TfrmOtvSto.h"

#include "data/TfrmArtMain.h"
#include "frontoffice/retail/LineRules.h"

namespace kasomir {

TfrmOtvSto::TfrmOtvSto(TfrmArtMain& dm)
    : DBGrid1(dm.QSlobodniStolovi,
              {{QStringLiteral("BRSTOLA"), QStringLiteral("BR.STOLA"), true, true, {}, 75},
               {QStringLiteral("NAZIV"), {}, true, true, {}, 150},
               {QStringLiteral("SIFKONOB"), {}, true, false}},
              true),
      dm_(dm)
{
    connect(&DBGrid1, &DBGrid::picked, this,
            [this] { izaberi(dm_.QSlobodniStolovi.field(QStringLiteral("BRSTOLA")).asInteger()); });
}

void TfrmOtvSto::Edit1Enter()
{
    const std::optional<qint32> broj = readWholeNumber(Edit1.text());
    // The number must be in the list of free tables; with the query closed, none is accepted.
    if (broj && dm_.QSlobodniStolovi.active() && dm_.QSlobodniStolovi.locate(QStringLiteral("BRSTOLA"), *broj))
        izaberi(*broj);
}

void TfrmOtvSto::izaberi(qint32 brojStola)
{
    // Stored before closing, because the opener reads it once the window is gone.
    IzabraniSto = QString::number(brojStola);
    close();
}

} // namespace kasomir
