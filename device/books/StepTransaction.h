#pragma once

#include <QVector>

namespace kasomir {

class DataSet;
class TfrmArtMain;

// Writes the rows of one bill step together. On the MDB kind the step runs in one savepoint:
// committed, every row is in the file at once; ended without commit (an error, a refusal, a
// killed program) none of them is. The DBF kind writes every row to its file as it is posted
// and has no transaction, so there the rows posted before a failure stay.
// Either way a failed step leaves no table of the step in editing, and on the MDB kind the
// tables it wrote are read again so that they show what the database holds.
// Steps nest: an inner step is part of the outer one.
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
    bool open_ = false;
    bool done_ = false;
};

} // namespace kasomir
