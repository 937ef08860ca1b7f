#pragma once

class QTableView;

namespace kasomir {

class DBGrid;

// Binds a data-aware grid to a table view: the dataset's rows in the grid's columns (hidden
// ones hidden), the dataset's current row selected and the row the user selects made current,
// cells edited through the dataset's fields, a pick list offered as a drop-down. In an editable
// grid Insert, or Down on the last row, starts a new row (unless the grid adds none) and Esc
// drops the changes of the row being edited, as in the data-aware grids the users know. In a
// read-only grid a click on a row is DBGrid::click and Enter DBGrid::pick; a window that picks
// on a double click too connects the view's doubleClicked to DBGrid::pick.
void bind(DBGrid& model, QTableView* view);

} // namespace kasomir
