#pragma once

#include "frontoffice/restoran/DataGrid.h"

class QTableView;

namespace kasomir {

// Shows a dataset grid in a table view: the listed fields with their titles and widths,
// whole-row selection following the dataset's current row; a click on a row is
// DataGrid::click, Enter or a double click DataGrid::pick.
void bind(DataGrid& model, QTableView* view);

} // namespace kasomir
