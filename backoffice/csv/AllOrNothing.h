#pragma once

#include <QVector>

#include <functional>

namespace kasomir {

class Dialogs;
class Table;

// Runs an import's changes to the tables as one change: when the work ends early (a table
// rule's refusal after its message, a conversion error, a database failure, which is shown
// in the error box) every table is put back as it was before and its dataset read again.
// A row left in editing in one of the tables is posted first, outside the change. Returns
// true when the work ran to its end and its changes stay.
//
// The MDB kind runs the work inside a savepoint that a failure rolls back. The DBF kind's
// writes go straight to the files and no rollback undoes them, so its tables' rows are copied
// first and a failure writes the copy back: rows the work added are deleted, rows it changed
// get their old values, rows it deleted are added again.
bool allOrNothing(Dialogs& dialogs, const QVector<Table*>& tables, const std::function<void()>& work);

} // namespace kasomir
