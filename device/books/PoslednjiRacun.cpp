#include "device/books/PoslednjiRacun.h"

#include "data/DataError.h"
#include "data/TfrmArtMain.h"
#include "device/link/TForm1.h"

namespace kasomir {

PoslednjiRacun poslednjiRacun(TfrmArtMain& dm, qint32 godina)
{
    kasomir::Query& q = dm.Upit;
    try {
        q.setSql(QStringLiteral("SELECT MAX(BROJ) AS Rezultat FROM RACUNI WHERE GODINA=:god"));
        q.setParam(QStringLiteral("god"), godina);
        q.open();
        if (q.isEmpty() || q.field("Rezultat").isNull()) {
            q.close();
            return {};
        }
        PoslednjiRacun last{q.field("Rezultat").asInteger()};
        q.setSql(QStringLiteral("SELECT STATUS AS Rezultat FROM RACUNI WHERE GODINA=:god AND BROJ=:broj"));
        q.setParam(QStringLiteral("god"), godina);
        q.setParam(QStringLiteral("broj"), last.broj);
        q.open();
        last.status = q.isEmpty() || q.field("Rezultat").isNull() ? 1 : q.field("Rezultat").asInteger();
        q.close();
        return last;
    } catch (const DataError&) {
        q.close();
        return {};
    }
}

void zavrsiRacun(TfrmArtMain& dm, qint32 godina, qint32 broj)
{
    kasomir::Query& q = dm.Query;
    q.setSql(QStringLiteral("UPDATE RACUNI SET STATUS=1 WHERE GODINA=:god AND BROJ=:broj"));
    q.setParam(QStringLiteral("god"), godina);
    q.setParam(QStringLiteral("broj"), broj);
    q.execSql();
}

bool zavrsiOtvoreniRacunStola(TForm1& link, TfrmArtMain& dm, qint32 godina, qint32 broj)
{
    TDialog& box = link.dialogs.Dialog;
    box.Naslov.setCaption(QStringLiteral("Upozorenje!"));
    box.tekst.setText(QStringLiteral("Poslednji racun u programu je otvoren. Racun ce biti zavrsen!"));
    box.errorMode = 0;
    box.infoMode = 1;
    link.PrikaziDialog();
    box.infoMode = 0;
    try {
        zavrsiRacun(dm, godina, broj);
        return true;
    } catch (const DataError& e) {
        link.dialogs.service.error(e.message());
        return false;
    }
}

} // namespace kasomir
