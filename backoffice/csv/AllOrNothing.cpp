#include "backoffice/csv/AllOrNothing.h"

#include "core/SilentAbort.h"
#include "data/DataError.h"
#include "data/Database.h"
#include "data/Table.h"
#include "dialogs/Dialogs.h"

namespace kasomir {

namespace {

const QString savepoint = QStringLiteral("csv_uvoz");

// Runs work; false after a refusal or a failure, which has been shown.
bool completes(Dialogs& dialogs, const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (const SilentAbort&) {
    } catch (const DataError& e) {
        dialogs.service.error(e.message());
    }
    return false;
}

} // namespace

bool allOrNothing(Dialogs& dialogs, const QVector<Table*>& tables, const std::function<void()>& work)
{
    if (tables.isEmpty())
        return completes(dialogs, work);
    Database& db = tables.first()->database();
    const bool started = completes(dialogs, [&] {
        // A row the user left in editing is stored before, not undone with the import.
        for (Table* t : tables)
            t->checkBrowseMode();
        db.execute(QStringLiteral("SAVEPOINT ") + savepoint);
    });
    if (!started)
        return false;
    if (completes(dialogs, [&] {
            work();
            db.execute(QStringLiteral("RELEASE ") + savepoint);
        }))
        return true;
    for (Table* t : tables)
        t->cancel();
    completes(dialogs, [&] {
        db.execute(QStringLiteral("ROLLBACK TO ") + savepoint);
        db.execute(QStringLiteral("RELEASE ") + savepoint);
    });
    for (Table* t : tables)
        if (t->active())
            completes(dialogs, [t] { t->requery(); });
    return false;
}

} // namespace kasomir
