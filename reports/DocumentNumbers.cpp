/*
 * Reads the document numbers for a whole set of lines with one query per year instead of one per
 * line. load first narrows each year to its lowest and highest bill number, then stores the bills
 * of that range under year and number, the key order find uses.
 */
#include "reports/DocumentNumbers.h"

#include "data/DataError.h"
#include "data/TfrmArtMain.h"

#include <QMap>

namespace kasomir {

bool DocumentNumbers::load(TfrmArtMain& dm, DataSet& lines)
{
    numbers_.clear();
    loaded_ = false;
    // Per year, the range of bill numbers the lines use.
    QMap<qint32, QPair<qint32, qint32>> ranges;
    // Bills 5, 90 and 12 of one year give the range 5 to 90. Bills in between that no line uses
    // are read as well.
    for (lines.first(); !lines.eof(); lines.next()) {
        const qint32 godina = lines.field(QStringLiteral("godina")).asInteger();
        const qint32 broj = lines.field(QStringLiteral("brrac")).asInteger();
        auto it = ranges.find(godina);
        if (it == ranges.end())
            ranges.insert(godina, {broj, broj});
        else
            *it = {qMin(it->first, broj), qMax(it->second, broj)};
    }
    // Leaves the caller's data set on its first row.
    lines.first();
    kasomir::Query& q = dm.UpitNaziv;
    try {
        for (auto it = ranges.cbegin(); it != ranges.cend(); ++it) {
            q.setSql(QStringLiteral("select broj,godina,broj_dok AS Rezultat from racuni\n"
                                    "where godina=:godina and broj>=:od and broj<=:do"));
            q.setParam(QStringLiteral("godina"), it.key());
            q.setParam(QStringLiteral("od"), it->first);
            q.setParam(QStringLiteral("do"), it->second);
            q.open();
            for (q.first(); !q.eof(); q.next())
                numbers_.insert({q.field(QStringLiteral("godina")).asInteger(), q.field(QStringLiteral("broj")).asInteger()},
                                q.field(QStringLiteral("Rezultat")).asString().trimmed());
            q.close();
        }
    } catch (const DataError&) {
        // Years already read are dropped too, so a failure never leaves a partial set.
        q.close();
        numbers_.clear();
        return false;
    }
    loaded_ = true;
    return true;
}

} // namespace kasomir
