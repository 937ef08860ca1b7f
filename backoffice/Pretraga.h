#pragma once

#include <QString>

namespace kasomir {

class DataSet;
class DBGrid;

// What the catalogue and the code lists share in their searches and grids.

// Moves to the first row whose field begins with the text, letter case ignored; false (and
// the position unchanged) when no row does.
bool nadjiPocetak(DataSet& dataSet, const QString& field, const QString& text);

// A click on a column title: the field descending when the current sort begins with the
// field's name and is not descending, otherwise the field ascending.
void sortirajPoNaslovu(DataSet& dataSet, const QString& field);

// The Delete key in a look-up column of an editable grid: the current row goes into editing
// and the field is emptied.
void isprazniPolje(const DBGrid& grid, const QString& field);

} // namespace kasomir
