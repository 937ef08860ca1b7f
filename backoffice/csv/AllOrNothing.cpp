#include "backoffice/csv/AllOrNothing.h"

#include "core/SilentAbort.h"
#include "data/DataError.h"
#include "data/Database.h"
#include "data/Statement.h"
#include "data/Table.h"
#include "dialogs/Dialogs.h"

#include <QMap>

namespace kasomir {

namespace {

const QString savepoint = QStringLiteral("csv_uvoz");

QString quoted(const QString& name) { return u'"' + name + u'"'; }

QStringList columnNames(const TableDef& def)
{
    QStringList names;
    for (const ColumnDef& c : def.columns)
        names << quoted(c.name);
    return names;
}

// The stored rows of a table by their row id.
using StoredRows = QMap<qint64, QVector<QVariant>>;

StoredRows readRows(Database& db, const TableDef& def)
{
    Statement st(db.handle(), QStringLiteral("SELECT rowid,%1 FROM %2").arg(columnNames(def).join(u','), quoted(def.name)));
    StoredRows rows;
    while (st.step()) {
        QVector<QVariant> values;
        for (int i = 0; i < def.columns.size(); ++i)
            values << st.value(i + 1);
        rows.insert(st.value(0).toLongLong(), values);
    }
    return rows;
}

void bindAll(Statement& st, const QVector<QVariant>& values)
{
    for (int i = 0; i < values.size(); ++i)
        st.bind(i + 1, values[i]);
}

void writeBack(Database& db, const TableDef& def, const StoredRows& before)
{
    const StoredRows now = readRows(db, def);
    const QStringList cols = columnNames(def);
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        const auto old = before.constFind(it.key());
        if (old == before.cend()) {
            Statement st(db.handle(), QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(quoted(def.name)));
            st.bind(1, it.key());
            st.step();
        } else if (*old != it.value()) {
            Statement st(db.handle(),
                         QStringLiteral("UPDATE %1 SET %2=? WHERE rowid=?").arg(quoted(def.name), cols.join(QStringLiteral("=?,"))));
            bindAll(st, *old);
            st.bind(int(old->size()) + 1, it.key());
            st.step();
        }
    }
    QStringList marks;
    for (int i = 0; i < cols.size(); ++i)
        marks << QStringLiteral("?");
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (now.contains(it.key()))
            continue;
        Statement st(db.handle(), QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(quoted(def.name), cols.join(u','), marks.join(u',')));
        bindAll(st, it.value());
        st.step();
    }
}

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
    const bool dbf = db.kind() == DatabaseKind::Dbf;
    QVector<StoredRows> copies;
    const bool started = completes(dialogs, [&] {
        // A row the user left in editing is stored before, not undone with the import.
        for (Table* t : tables)
            t->checkBrowseMode();
        if (dbf)
            for (Table* t : tables)
                copies << readRows(db, t->definition());
        else
            db.execute(QStringLiteral("SAVEPOINT ") + savepoint);
    });
    if (!started)
        return false;
    if (completes(dialogs, [&] {
            work();
            if (!dbf)
                db.execute(QStringLiteral("RELEASE ") + savepoint);
        }))
        return true;
    for (Table* t : tables)
        t->cancel();
    completes(dialogs, [&] {
        if (dbf) {
            for (int i = 0; i < tables.size(); ++i)
                writeBack(db, tables[i]->definition(), copies[i]);
        } else {
            db.execute(QStringLiteral("ROLLBACK TO ") + savepoint);
            db.execute(QStringLiteral("RELEASE ") + savepoint);
        }
    });
    for (Table* t : tables)
        if (t->active())
            completes(dialogs, [t] { t->requery(); });
    return false;
}

} // namespace kasomir
