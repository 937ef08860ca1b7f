/*
 * Makes the row the dataset's current record before the signal goes out, so a receiver can read
 * the record directly.
 */
#include "frontoffice/restoran/DataGrid.h"

#include "data/DataSet.h"

namespace kasomir {

bool DataGrid::moveTo(int row)
{
    if (!enabled() || !visible() || !dataSet_.active() || row < 0 || row >= dataSet_.recordCount())
        return false;
    // Record numbers start at 1, grid rows at 0.
    dataSet_.setRecNo(row + 1);
    return true;
}

void DataGrid::click(int row)
{
    if (moveTo(row))
        emit clicked();
}

void DataGrid::pick(int row)
{
    if (moveTo(row))
        emit picked();
}

} // namespace kasomir
