#include "device/books/BillBooks.h"

#include "data/DataError.h"
#include "data/TfrmArtMain.h"
#include "device/link/TForm1.h"

#include <limits>

namespace kasomir {

qint32 BillBooks::SledeciBrojRacuna()
{
    kasomir::Query& q = dm_.QBrRac;
    try {
        q.close();
        q.setParam(QStringLiteral("god"), year());
        q.open();
        const qint32 next = q.isEmpty() || q.field("Broj").isNull() ? 1 : q.field("Broj").asInteger();
        q.close();
        return next;
    } catch (const DataError&) {
        q.close();
        return 1;
    }
}

void BillBooks::oznaciZavrsen(qint32 godina, qint32 broj, std::optional<quint32> brojFiskalnog)
{
    // BRFISIS holds a signed 32-bit number; one beyond it is not stored, the bill is finished all the same.
    if (brojFiskalnog && *brojFiskalnog > quint32(std::numeric_limits<qint32>::max()))
        brojFiskalnog.reset();
    kasomir::Query& q = dm_.Query;
    q.setSql(brojFiskalnog
                 ? QStringLiteral("UPDATE RACUNI SET STATUS=1, BRFISIS=:brfisis WHERE GODINA=:god AND BROJ=:broj")
                 : QStringLiteral("UPDATE RACUNI SET STATUS=1 WHERE GODINA=:god AND BROJ=:broj"));
    if (brojFiskalnog)
        q.setParam(QStringLiteral("brfisis"), qint64(*brojFiskalnog));
    q.setParam(QStringLiteral("god"), godina);
    q.setParam(QStringLiteral("broj"), broj);
    q.execSql();
}

void BillBooks::ZavrsetakRacuna(std::optional<quint32> brojFiskalnog)
{
    try {
        oznaciZavrsen(year(), state_.BrojRacuna, brojFiskalnog);
    } catch (const DataError&) {
        // The bill stays unfinished in the database; the sale goes on with the next bill.
    }

    state_.BrojRacuna = SledeciBrojRacuna();

    // Models 2 and 3 close a bill without the information box and the drawer.
    const int model = link_.ModelKase;
    const bool mirast = model == 2 || model == 3;
    if (!mirast)
        link_.dialogs.service.information(QStringLiteral("Kasomir"), QStringLiteral("pritisni ENTER za nastavak"));

    if (restaurantMode()) {
        const StartWindowState& start = *link_.windows.start;
        const bool partial = start.RastavljanjePoArtiklima != 0 || start.RastavljanjePoTurama != 0;
        if (model == 4)
            OsveziSto(link_.stepIndex, true, false);
        else if (mirast)
            OsveziSto(qint32(link_.StavkeRacuna.size()), true, !partial);
        else
            OsveziSto(link_.stepIndex, true, !partial);
    } else {
        NoviRacun();
    }

    if (mirast)
        return;
    if (fiokaPovezana()) {
        link_.auxCommandPending = 1;
        link_.OtvoriFioku();
    } else if (model == 4 && PokreniDisplej) {
        PokreniDisplej();
    }
}

} // namespace kasomir
