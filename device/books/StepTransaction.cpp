/*
 * Wraps a bill step in an SQL savepoint that the destructor undoes unless commit was reached.
 */
#include "device/books/StepTransaction.h"

#include "data/DataError.h"
#include "data/TfrmArtMain.h"

namespace kasomir {

StepTransaction::StepTransaction(TfrmArtMain& dm, QVector<DataSet*> touched) : dm_(dm), touched_(std::move(touched))
{
    dm_.kasadb.execute(QStringLiteral("SAVEPOINT bill_step"));
}

void StepTransaction::commit()
{
    dm_.kasadb.execute(QStringLiteral("RELEASE bill_step"));
    // Set after the release, so a release that throws still leads to the rollback.
    done_ = true;
}

StepTransaction::~StepTransaction()
{
    if (done_)
        return;
    for (DataSet* ds : std::as_const(touched_))
        ds->cancel();
    try {
        dm_.kasadb.execute(QStringLiteral("ROLLBACK TO bill_step"));
        // Rolling back to a savepoint leaves it open; the release ends it.
        dm_.kasadb.execute(QStringLiteral("RELEASE bill_step"));
        for (DataSet* ds : std::as_const(touched_))
            if (ds->active())
                ds->requery();
    } catch (const DataError&) {
        // The step's own error is the one that goes on to the caller.
    }
}

} // namespace kasomir
