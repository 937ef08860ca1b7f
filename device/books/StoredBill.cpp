/*
 * Reads a stored bill back from the database: its lines for a dialog's grid, and the sums that
 * tell what was paid and what is still owed. The sums all go through scalar, which works on the
 * shared query Upit and closes it again before it returns.
 */
#include "device/books/AmountText.h"
#include "device/books/BillBooks.h"

#include "data/DataError.h"
#include "data/Field.h"
#include "data/TfrmArtMain.h"

namespace kasomir {

namespace {

constexpr int MaxLines = 999;

} // namespace

void BillBooks::NapuniDialogRacun(StringGrid& sgRacun, qint32 godina, qint32 broj)
{
    // The whole grid is emptied first, so a shorter bill leaves no rows of a longer one below it.
    for (int row = 1; row <= MaxLines; ++row)
        for (int col = 0; col <= 3; ++col)
            sgRacun.setCell(col, row, {});

    kasomir::Query& q = dm_.ds;
    q.close();
    q.setParam(QStringLiteral("racun"), broj);
    q.setParam(QStringLiteral("god"), godina);
    q.open();
    int row = 1;
    for (q.first(); !q.eof() && row <= MaxLines; q.next(), ++row) {
        sgRacun.setCell(0, row, q.field("SIFRA").asString().trimmed());
        sgRacun.setCell(1, row, q.field("NAZIV").asString().trimmed());
        sgRacun.setCell(2, row, fixedText(q.field("PRODATO").asFloat(), 3).rightJustified(10, u' '));
        sgRacun.setCell(3, row, fixedText(q.field("CENA").asFloat(), 2).rightJustified(10, u' '));
    }
    q.close();
}

// The SQL must name its result Rezultat and use both :god and :broj. A database error is not
// passed on but gives 0, which a caller cannot tell from a real 0.
double BillBooks::scalar(const QString& sql, qint32 godina, qint32 broj)
{
    kasomir::Query& q = dm_.Upit;
    try {
        q.close();
        q.setSql(sql);
        q.setParam(QStringLiteral("god"), godina);
        q.setParam(QStringLiteral("broj"), broj);
        q.open();
        const double v = q.field("Rezultat").asFloat();
        q.close();
        return v;
    } catch (const DataError&) {
        q.close();
        return 0;
    }
}

bool BillBooks::placenBezGotovine(qint32 godina, qint32 broj)
{
    return scalar(QStringLiteral("SELECT COALESCE(CEK, 0) + COALESCE(KARTICA, 0) AS Rezultat FROM RACUNI "
                                 "WHERE GODINA=:god AND BROJ=:broj"),
                  godina, broj)
        != 0;
}

double BillBooks::OstatakIznosa(qint32 godina, qint32 broj)
{
    const double lines =
        scalar(QStringLiteral("SELECT SUM(IZNOS) AS Rezultat FROM PRODATO WHERE GODINA=:god AND BRRAC=:broj"), godina, broj);
    const double paid =
        scalar(QStringLiteral("SELECT SUM(IZNOS) AS Rezultat FROM RATE WHERE GODINA=:god AND BROJ=:broj"), godina, broj);
    // Sums of floating-point amounts: the rest is taken in whole cents, so that a paid bill is 0.
    return roundToScale(lines - paid, 2);
}

} // namespace kasomir
