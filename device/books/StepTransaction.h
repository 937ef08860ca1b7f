#pragma once

#include <QVector>

namespace kasomir {

class DataSet;
class TfrmArtMain;

// Writes the rows of one bill step together, on either database kind, in one savepoint:
// committed, every row is in the database at once (one durable sync); ended without commit (an
// error, a refusal, a killed program) none of them is. The DBF kind keeps the step's rows in
// memory until the commit and then writes them through its step journal, which the next start
// completes when the program was killed while writing the tables.
// A failed step leaves no table of the step in editing, and the tables it wrote are read again
// so that they show what the database holds. Steps nest: an inner step is part of the outer one.
class StepTransaction {
public:
    StepTransaction(TfrmArtMain& dm, QVector<DataSet*> touched);
    ~StepTransaction();
    StepTransaction(const StepTransaction&) = delete;
    StepTransaction& operator=(const StepTransaction&) = delete;

    void commit();

private:
    TfrmArtMain& dm_;
    QVector<DataSet*> touched_;
    bool done_ = false;
};

} // namespace kasomir
