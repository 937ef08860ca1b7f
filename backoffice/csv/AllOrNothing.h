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
// The work runs inside one savepoint on either database kind: a failure rolls it back, and on
// the DBF kind the import's writes reach the files only at its end, through the step journal,
// so a program killed half-way leaves the tables as they were.
bool allOrNothing(Dialogs& dialogs, const QVector<Table*>& tables, const std::function<void()>& work);

} // namespace kasomir
