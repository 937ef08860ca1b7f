/*
 * Looks up operators and waiters in the open tables for the log-in and the waiter switch. The
 * current row of the operator table is the shared state: nadjiKonobara moves it, and tekuciRed
 * then copies it into a Konobar.
 */
#include "frontoffice/Konobari.h"

#include "data/TfrmArtMain.h"

namespace kasomir {

bool nadjiKonobara(DataSet& konobari, const QString& typed)
{
    if (!konobari.active() || konobari.isEmpty())
        return false;
    const Field& sifra = konobari.field(QStringLiteral("SIFKONOB"));
    // The search moves the current row, so its number is kept for putting it back when nothing
    // matches. Of rows with equal codes the first wins.
    const int before = konobari.recNo();
    for (int recNo = 1; recNo <= konobari.recordCount(); ++recNo) {
        konobari.setRecNo(recNo);
        if (sifra.value().toString() == typed)
            return true;
    }
    konobari.setRecNo(before);
    return false;
}

Konobar tekuciRed(const DataSet& konobari)
{
    if (!konobari.active() || konobari.isEmpty() || konobari.recNo() == 0)
        return {};
    return {konobari.field(QStringLiteral("RBR")).asInteger(), konobari.field(QStringLiteral("NAZIV")).asString(),
            konobari.field(QStringLiteral("SIFKONOB")).asString(), konobari.field(QStringLiteral("ADMIN")).asBoolean()};
}

StoloviKonobara stoloviKonobara(TfrmArtMain& data, qint32 rbr)
{
    StoloviKonobara out;
    // The filter compares with the waiter's row number, not the log-in code, and stays set after
    // the return.
    data.stolovi.setFilter({{QStringLiteral("SIFKONOB"), rbr}});
    if (data.stolovi.active() && !data.stolovi.isEmpty()) {
        data.stolovi.first();
        out.BrojStola = data.stolovi.field(QStringLiteral("BRSTOLA")).asInteger();
    }
    out.ukupno = data.ukupnoStola(out.BrojStola).value_or(0);
    return out;
}

} // namespace kasomir
