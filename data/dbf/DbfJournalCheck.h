#pragma once

#include "data/dbf/DbfTable.h"

#include <QString>

#include <vector>

namespace kasomir {

// Checks one complete entry of the step journal, whole, before any table is written: every
// table it names must be a table file of the folder with the layout the changes were made for;
// its record count may grow the table only by records the entry carries; every run must lie
// within that count and hold whole records with a valid deletion flag.
// Opens the tables named into `tables`, in the entry's order. Returns why the entry cannot be
// replayed, empty when it can. Throws DbfError when a table file named cannot be opened.
QString journalEntryProblem(const QVector<DbfChanges>& entry, std::vector<DbfTable>& tables);

} // namespace kasomir
