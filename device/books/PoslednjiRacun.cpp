#include "device/books/PoslednjiRacun.h"

#include "data/DataError.h"
#include "data/TfrmArtMain.h"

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

} // namespace kasomir
