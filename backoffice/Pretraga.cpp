#include "backoffice/Pretraga.h"

#include "backoffice/DBNavigator.h"
#include "data/DBGrid.h"
#include "backoffice/KorakTabele.h"
#include "data/DataSet.h"
#include "data/Field.h"

namespace kasomir {

bool nadjiPocetak(DataSet& dataSet, const QString& field, const QString& text)
{
    const Field& f = dataSet.field(field);
    for (int row = 0; row < dataSet.recordCount(); ++row) {
        if (displayText(dataSet.viewValue(row, f.index()), f.type()).startsWith(text, Qt::CaseInsensitive)) {
            dataSet.setRecNo(row + 1);
            return true;
        }
    }
    return false;
}

void sortirajPoNaslovu(DataSet& dataSet, const QString& field)
{
    const QString current = dataSet.sort();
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
