/*
 * Helpers for searching, sorting and clearing look-up cells, which act on the data set or grid
 * they are given and keep no state.
 */
#include "backoffice/Pretraga.h"

#include "backoffice/DBNavigator.h"
#include "data/DBGrid.h"
#include "backoffice/KorakTabele.h"
#include "data/DataSet.h"
#include "data/Field.h"

namespace kasomir {

bool nadjiPocetak(DataSet& dataSet, const QString& field, const QString& text)
{
    return dataSet.locatePrefix(field, text);
}

void sortirajPoNaslovu(DataSet& dataSet, const QString& field)
{
    const QString current = dataSet.sort();
    // Clicking NAZIV turns "NAZIV ASC" into "NAZIV DESC" and back; a sort on another field starts
    // ascending.
    const bool ascending = current.startsWith(field, Qt::CaseInsensitive) && !current.contains(QStringLiteral(" DESC"));
    dataSet.setSort(field + (ascending ? QStringLiteral(" DESC") : QStringLiteral(" ASC")));
}

void isprazniPolje(const DBGrid& grid, const QString& field)
{
    if (grid.readOnly())
        return;
    korakTabele([&] {
        grid.dataSet().edit();
        grid.dataSet().field(field).clear();
    });
}

} // namespace kasomir
