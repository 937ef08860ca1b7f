#include "data/dbf/DbfModule.h"

#include "core/CaseInsensitiveFiles.h"
#include "data/dbf/DbfTable.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>

#include <sqlite3.h>

#include <cmath>

namespace kasomir {

namespace {

enum IndexPlan { FullScan = 0, RowidLookup = 1 };

struct Vtab {
    sqlite3_vtab base{};
    DbfTable table;
};

struct Cursor {
    sqlite3_vtab_cursor base{};
    qint64 row = 0;
    qint64 end = 0; // one past the last row this scan visits
};

DbfTable& tableOf(sqlite3_vtab* vtab) { return reinterpret_cast<Vtab*>(vtab)->table; }
Cursor& cursorOf(sqlite3_vtab_cursor* cursor) { return *reinterpret_cast<Cursor*>(cursor); }

int fail(sqlite3_vtab* vtab, const QString& message)
{
    sqlite3_free(vtab->zErrMsg);
    vtab->zErrMsg = sqlite3_mprintf("%s", message.toUtf8().constData());
    return SQLITE_ERROR;
}

// The file of `folder` whose name is `table`.dbf in any letter case.
QString findTableFile(const QString& folder, const QString& table)
{
    const QString wanted = table + QStringLiteral(".dbf");
    const QDir dir(folder);
    const QStringList found = filesNamedAlike(folder, wanted);
    if (found.isEmpty())
        throw DbfError(dir.filePath(wanted) + QStringLiteral(": no such table file"));
    if (found.size() > 1)
        throw DbfError(dir.filePath(wanted) + QStringLiteral(": more than one file holds this table: ") +
                       found.join(QStringLiteral(", ")));
    return dir.filePath(found.first());
}

QString columnType(const DbfField& f)
{
    switch (f.type) {
    case 'C':
    case 'D':
    case 'T': return QStringLiteral("TEXT");
    case 'N': return f.decimals > 0 ? QStringLiteral("REAL") : QStringLiteral("INTEGER");
    case 'I':
    case 'L': return QStringLiteral("INTEGER");
    default: return QStringLiteral("REAL");
    }
}

int connect(sqlite3* db, void* aux, int argc, const char* const* argv, sqlite3_vtab** out, char** error)
{
    const QString& folder = *static_cast<const QString*>(aux);
    QString name = argc > 3 ? QString::fromUtf8(argv[3]).trimmed() : QString();
    if (name.size() >= 2 && (name.front() == u'\'' || name.front() == u'"') && name.back() == name.front())
        name = name.mid(1, name.size() - 2);
    static const QRegularExpression bareName(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (argc != 4 || !bareName.match(name).hasMatch()) {
        *error = sqlite3_mprintf("dbf: give the table's bare name, as in USING dbf(artikli)");
        return SQLITE_ERROR;
    }
    try {
        auto vtab = std::make_unique<Vtab>(Vtab{{}, DbfTable::open(findTableFile(folder, name))});
        QStringList columns;
        for (const DbfField& f : vtab->table.fields())
            columns.append(QStringLiteral("\"%1\" %2").arg(f.name, columnType(f)));
        const QByteArray schema = QStringLiteral("CREATE TABLE x(%1)").arg(columns.join(u',')).toUtf8();
        const int rc = sqlite3_declare_vtab(db, schema.constData());
        if (rc != SQLITE_OK) {
            *error = sqlite3_mprintf("%s", sqlite3_errmsg(db));
            return rc;
        }
        *out = &vtab.release()->base;
        return SQLITE_OK;
    } catch (const DbfError& e) {
        *error = sqlite3_mprintf("%s", e.what());
        return SQLITE_ERROR;
    }
}

int disconnect(sqlite3_vtab* vtab)
{
    delete reinterpret_cast<Vtab*>(vtab);
    return SQLITE_OK;
}

// rowid = ? reads one record; every other constraint is left to SQLite, which checks it on each
// row of a full scan.
int bestIndex(sqlite3_vtab* vtab, sqlite3_index_info* info)
{
    const double rows = double(tableOf(vtab).recordCount()) + 1;
    info->idxNum = FullScan;
    info->estimatedCost = rows;
    info->estimatedRows = sqlite3_int64(rows);
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto& c = info->aConstraint[i];
        if (c.usable && c.iColumn == -1 && c.op == SQLITE_INDEX_CONSTRAINT_EQ) {
            info->aConstraintUsage[i].argvIndex = 1;
            info->idxNum = RowidLookup;
            info->estimatedCost = 1;
            info->estimatedRows = 1;
            info->idxFlags = SQLITE_INDEX_SCAN_UNIQUE;
            break;
        }
    }
    return SQLITE_OK;
}

// Each statement's cursor starts from the file as it is now: the table rereads it only when it changed.
int open(sqlite3_vtab* vtab, sqlite3_vtab_cursor** out)
{
    try {
        tableOf(vtab).refresh();
    } catch (const DbfError& e) {
        return fail(vtab, e.message());
    }
    *out = &(new Cursor)->base;
    return SQLITE_OK;
}

int close(sqlite3_vtab_cursor* cursor)
{
    delete &cursorOf(cursor);
    return SQLITE_OK;
}

void skipDeleted(Cursor& c, const DbfTable& table)
{
    while (c.row < c.end && table.isDeleted(c.row))
        ++c.row;
}

int filter(sqlite3_vtab_cursor* cursor, int idxNum, const char*, int argc, sqlite3_value** argv)
{
    Cursor& c = cursorOf(cursor);
    const DbfTable& table = tableOf(cursor->pVtab);
    c.row = 0;
    c.end = table.recordCount();
    if (idxNum == RowidLookup && argc == 1) {
        // SQLite also checks the constraint itself, so a value that is no whole number scans all.
        const double wanted = sqlite3_value_double(argv[0]);
        const int type = sqlite3_value_numeric_type(argv[0]);
        if ((type == SQLITE_INTEGER || type == SQLITE_FLOAT) && std::floor(wanted) == wanted) {
            const sqlite3_int64 rowid = sqlite3_value_int64(argv[0]);
            const bool inside = rowid >= 1 && rowid <= c.end;
            c.row = inside ? rowid - 1 : 0;
            c.end = inside ? rowid : 0;
        }
    }
    skipDeleted(c, table);
    return SQLITE_OK;
}

int next(sqlite3_vtab_cursor* cursor)
{
    Cursor& c = cursorOf(cursor);
    ++c.row;
    skipDeleted(c, tableOf(cursor->pVtab));
    return SQLITE_OK;
}

int eof(sqlite3_vtab_cursor* cursor)
{
    const Cursor& c = cursorOf(cursor);
    return c.row >= c.end;
}

void resultText(sqlite3_context* ctx, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// 'YYYY-MM-DD' of a date of the years 1..9999, written without Qt's general formatting (every
// row of a scan passes here).
void resultDate(sqlite3_context* ctx, QDate date)
{
    char text[10];
    const auto put = [&text](int at, int value, int digits) {
        for (int i = at + digits - 1; i >= at; --i, value /= 10)
            text[i] = char('0' + value % 10);
    };
    put(0, date.year(), 4);
    text[4] = '-';
    put(5, date.month(), 2);
    text[7] = '-';
    put(8, date.day(), 2);
    sqlite3_result_text(ctx, text, 10, SQLITE_TRANSIENT);
}

int column(sqlite3_vtab_cursor* cursor, sqlite3_context* ctx, int i)
{
    const DbfTable& table = tableOf(cursor->pVtab);
    QVariant v;
    try {
        v = table.value(cursorOf(cursor).row, i);
    } catch (const DbfError& e) {
        const QByteArray message = e.message().toUtf8();
        sqlite3_result_error(ctx, message.constData(), int(message.size()));
        return SQLITE_ERROR;
    }
    if (!v.isValid()) {
        sqlite3_result_null(ctx);
        return SQLITE_OK;
    }
    switch (table.fields()[i].type) {
    case 'C': resultText(ctx, v.toString()); break;
    case 'D': resultDate(ctx, v.toDate()); break;
    case 'T': resultText(ctx, v.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss")); break;
    case 'L': sqlite3_result_int(ctx, v.toBool() ? 1 : 0); break;
    default:
        if (v.typeId() == QMetaType::LongLong)
            sqlite3_result_int64(ctx, v.toLongLong());
        else
            sqlite3_result_double(ctx, v.toDouble());
    }
    return SQLITE_OK;
}

int rowid(sqlite3_vtab_cursor* cursor, sqlite3_int64* out)
{
    *out = cursorOf(cursor).row + 1;
    return SQLITE_OK;
}

QVariant toVariant(sqlite3_value* value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER: return qint64(sqlite3_value_int64(value));
    case SQLITE_FLOAT: return sqlite3_value_double(value);
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)),
                                 sqlite3_value_bytes(value));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_value_blob(value)), sqlite3_value_bytes(value));
    default: return {};
    }
}

// A visible row of the table for rowid `value`, or -1.
qint64 rowOf(const DbfTable& table, sqlite3_value* value)
{
    const sqlite3_int64 rowid = sqlite3_value_int64(value);
    return rowid >= 1 && rowid <= table.recordCount() && !table.isDeleted(rowid - 1) ? rowid - 1 : -1;
}

int update(sqlite3_vtab* vtab, int argc, sqlite3_value** argv, sqlite3_int64* newRowid)
{
    DbfTable& table = tableOf(vtab);
    try {
        if (argc == 1) {
            const qint64 row = rowOf(table, argv[0]);
            if (row >= 0)
                table.markDeleted(row);
            return SQLITE_OK;
        }
        QVector<QVariant> values;
        for (int i = 2; i < argc; ++i)
            values.append(toVariant(argv[i]));
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
            if (sqlite3_value_type(argv[1]) != SQLITE_NULL)
                return fail(vtab, table.path() + QStringLiteral(": the record number of a new row is not chosen"));
            *newRowid = table.append(values) + 1;
            return SQLITE_OK;
        }
        if (sqlite3_value_int64(argv[0]) != sqlite3_value_int64(argv[1]))
            return fail(vtab, table.path() + QStringLiteral(": a row's record number cannot change"));
        const qint64 row = rowOf(table, argv[0]);
        if (row >= 0)
            table.update(row, values);
        return SQLITE_OK;
    } catch (const DbfError& e) {
        return fail(vtab, e.message());
    }
}

// Writes go to the file at once, so there is no transaction to begin, commit or roll back:
// xBegin, xSync, xCommit and xRollback are left out and SQLite treats the table as
// non-transactional.
sqlite3_module makeModule()
{
    sqlite3_module m{};
    m.iVersion = 1;
    m.xCreate = connect;
    m.xConnect = connect;
    m.xBestIndex = bestIndex;
    m.xDisconnect = disconnect;
    m.xDestroy = disconnect;
    m.xOpen = open;
    m.xClose = close;
    m.xFilter = filter;
    m.xNext = next;
    m.xEof = eof;
    m.xColumn = column;
    m.xRowid = rowid;
    m.xUpdate = update;
    return m;
}

const sqlite3_module kModule = makeModule();

} // namespace

void registerDbfModule(sqlite3* db, const QString& folder)
{
    auto* aux = new QString(folder);
    const int rc = sqlite3_create_module_v2(db, "dbf", &kModule, aux,
                                            [](void* p) { delete static_cast<QString*>(p); });
    if (rc != SQLITE_OK)
        throw DbfError(folder + QStringLiteral(": cannot register the dbf module: ") +
                       QString::fromUtf8(sqlite3_errstr(rc)));
}

} // namespace kasomir
