/*
 * Builds the tables of storeSchema() in a folder, either as a single SQLite file or as one DBF
 * file per table. createDatabase makes the folder, picks one of the two writers and, on request,
 * reopens the result to add demo data. Both writers refuse to start when their files are already
 * there, which lets their error paths delete what they wrote without touching older data. Failures
 * they catch leave as DataError.
 */
#include "tools/InitDb.h"

#include "core/CaseInsensitiveFiles.h"
#include "data/DataError.h"
#include "data/Statement.h"
#include "data/dbf/DbfTable.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>


namespace kasomir {

namespace {

QString quoted(const QString& name) { return u'"' + name + u'"'; }

// Each table's CREATE TABLE comes before its indexes, so the list must run in order. SQLite index
// names share one namespace per database, hence the table prefix: table T with index {A, B} gives
// "T_A_B".
QStringList sqliteDdl()
{
    QStringList ddl;
    for (const TableDef& t : storeSchema()) {
        QStringList parts;
        for (const ColumnDef& c : t.columns)
            parts << quoted(c.name) + u' ' + sqlDeclaredType(c) + (c.required ? QStringLiteral(" NOT NULL") : QString());
        for (const QStringList& key : t.uniqueKeys) {
            QStringList cols;
            for (const QString& k : key)
                cols << quoted(k);
            parts << QStringLiteral("UNIQUE (%1)").arg(cols.join(u','));
        }
        ddl << QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(t.name), parts.join(QStringLiteral(", ")));
        for (const QStringList& ix : t.indexes) {
            QStringList cols;
            for (const QString& k : ix)
                cols << quoted(k);
            ddl << QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                       .arg(quoted(t.name + u'_' + ix.join(u'_')), quoted(t.name), cols.join(u','));
        }
    }
    return ddl;
}

void exec(sqlite3* db, const QString& sql)
{
    Statement st(db, sql);
    while (st.step()) {
    }
}

void createMdb(const QString& folder)
{
    const QString path = mdbPath(folder);
    if (QFileInfo::exists(path))
        throw DataError(QStringLiteral("A database already exists: %1").arg(path));
    sqlite3* db = nullptr;
    const QByteArray p = path.toUtf8();
    // SQLite usually hands back a handle even when opening fails, so the message is read from it
    // first and the handle is then closed.
    if (sqlite3_open_v2(p.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        const QString err = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        throw DataError(QStringLiteral("%1 cannot be created: %2").arg(path, err));
    }
    try {
        // SQLite's DDL is transactional, so the tables and indexes appear together at COMMIT.
        exec(db, QStringLiteral("BEGIN"));
        for (const QString& s : sqliteDdl())
            exec(db, s);
        exec(db, QStringLiteral("COMMIT"));
    } catch (const DataError&) {
        // Closing drops the unfinished transaction and releases the file, which Windows needs
        // before it can be deleted.
        sqlite3_close(db);
        QFile::remove(path);
        throw;
    }
    sqlite3_close(db);
}

QString dbfFileName(const TableDef& t) { return t.name.toLower() + QStringLiteral(".dbf"); }

void refuseExistingDbf(const QString& folder)
{
    // All names are checked before createDbf writes anything, so a clash on the last table still
    // leaves the folder unchanged.
    for (const TableDef& t : storeSchema()) {
        const QStringList present = filesNamedAlike(folder, dbfFileName(t));
        if (!present.isEmpty())
            throw DataError(QStringLiteral("A database table already exists: %1").arg(QDir(folder).filePath(present.first())));
    }
}

DbfField dbfField(const ColumnDef& c)
{
    const bool nullable = !c.required;
    switch (c.type) {
    case FieldType::Text:
    case FieldType::FixedText: return {c.name, 'C', c.width, 0, nullable};
    case FieldType::Int16:
    case FieldType::Int32: return {c.name, 'I', 4, 0, nullable};
    // An N field's width counts the sign and the decimal point as well as the digits: width 10
    // with scale 2 becomes 12, with scale 0 it becomes 11.
    case FieldType::Decimal: return {c.name, 'N', c.width + (c.scale > 0 ? 2 : 1), c.scale, nullable};
    case FieldType::Double: return {c.name, 'B', 8, 0, nullable};
    case FieldType::Date: return {c.name, 'D', 8, 0, nullable};
    case FieldType::DateTime: return {c.name, 'T', 8, 0, nullable};
    case FieldType::Boolean:
    case FieldType::Variant: return {c.name, 'L', 1, 0, nullable};
    }
    return {c.name, 'L', 1, 0, nullable};
}

void createDbf(const QString& folder)
{
    refuseExistingDbf(folder);
    QStringList made;
    try {
        for (const TableDef& t : storeSchema()) {
            QVector<DbfField> fields;
            for (const ColumnDef& c : t.columns)
                fields << dbfField(c);
            const QString path = QDir(folder).filePath(dbfFileName(t));
            DbfTable::create(path, fields);
            // Recorded only after create returns, so the handler removes just the tables finished
            // in this run.
            made << path;
        }
    } catch (const DbfError& e) {
        for (const QString& m : made)
            QFile::remove(m);
        throw DataError(e.message());
    }
}

} // namespace

void createDatabase(DatabaseKind kind, const QString& folder, bool demo)
{
    const QString dir = databaseFolder(folder);
    if (!QDir().mkpath(dir))
        throw DataError(QStringLiteral("The folder %1 cannot be created").arg(dir));
    if (kind == DatabaseKind::Dbf)
        createDbf(dir);
    else
        createMdb(dir);
    if (!demo)
        return;
    Database db;
    db.open(int(kind), dir);
    insertDemoData(db);
}

} // namespace kasomir
