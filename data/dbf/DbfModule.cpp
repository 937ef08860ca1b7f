#include "data/dbf/DbfModule.h"

#include "core/CaseInsensitiveFiles.h"
#include "data/dbf/DbfJournal.h"
#include "data/dbf/DbfKey.h"
#include "data/dbf/DbfTable.h"

#include <QDateTime>
#include <QDir>
#include <QMap>
#include <QRegularExpression>

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <cstdio>
#include <optional>

namespace kasomir {

namespace {

// Plans of xBestIndex: a full scan, one row by rowid, or a range of an index (2 + its number).
enum IndexPlan { FullScan = 0, RowidLookup = 1, FirstIndex = 2 };

struct Vtab;

// What the tables of one folder share on one connection: the step journal, the tables open and
// those that take part in the transaction being committed.
struct Folder {
    QString path;
    std::unique_ptr<DbfJournal> journal;
    QVector<Vtab*> tables;
    QVector<Vtab*> participants;
    bool written = false;
    // Set when a table could not be written after its changes were journalled: the next start
    // completes them, and until then nothing more is written.
    QString broken;
};

struct Vtab {
    sqlite3_vtab base{};
    QString name; // the virtual table's own name
    DbfTable table;
    Folder* folder = nullptr;
    QMap<int, int> savepoints; // savepoint number -> the table's change count when it began
};

struct Cursor {
    sqlite3_vtab_cursor base{};
    qint64 row = 0;
    qint64 end = 0; // one past the last row this scan visits
    // An index range instead of the records in order: positions pos..end-1 (or down to begin).
    DbfKeyRange range;
    bool indexed = false;
    bool descending = false;
    qint64 pos = 0;
};

DbfTable& tableOf(sqlite3_vtab* vtab) { return reinterpret_cast<Vtab*>(vtab)->table; }
Vtab& vtabOf(sqlite3_vtab* vtab) { return *reinterpret_cast<Vtab*>(vtab); }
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

QString unquoted(QString text)
{
    text = text.trimmed();
    if (text.size() >= 2 && (text.front() == u'\'' || text.front() == u'"') && text.back() == text.front())
        text = text.mid(1, text.size() - 2);
    return text;
}

// Declares the indexes the arguments after the table name list: 'godina brrac', 'rbr'.
void addIndexes(DbfTable& table, int argc, const char* const* argv)
{
    for (int a = 4; a < argc; ++a) {
        const QString spec = unquoted(QString::fromUtf8(argv[a]));
        QVector<int> fields;
        for (const QString& name : spec.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts)) {
            const int f = table.fieldIndex(name);
            if (f < 0)
                throw DbfError(table.path() + QStringLiteral(": no field %1 to index").arg(name));
            fields.append(f);
        }
        if (fields.isEmpty())
            throw DbfError(table.path() + QStringLiteral(": an index needs at least one field"));
        table.addIndex(fields);
    }
}

int connect(sqlite3* db, void* aux, int argc, const char* const* argv, sqlite3_vtab** out, char** error)
{
    Folder* folder = static_cast<Folder*>(aux);
    const QString name = argc > 3 ? unquoted(QString::fromUtf8(argv[3])) : QString();
    static const QRegularExpression bareName(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (argc < 4 || !bareName.match(name).hasMatch()) {
        *error = sqlite3_mprintf("dbf: give the table's bare name, as in USING dbf(artikli)");
        return SQLITE_ERROR;
    }
    try {
        auto vtab = std::make_unique<Vtab>(
            Vtab{{}, QString::fromUtf8(argv[2]), DbfTable::open(findTableFile(folder->path, name)), folder, {}});
        addIndexes(vtab->table, argc, argv);
        vtab->table.prepare();
        QStringList columns;
        for (const DbfField& f : vtab->table.fields())
            columns.append(QStringLiteral("\"%1\" %2").arg(f.name, columnType(f)));
        const QByteArray schema = QStringLiteral("CREATE TABLE x(%1)").arg(columns.join(u',')).toUtf8();
        const int rc = sqlite3_declare_vtab(db, schema.constData());
        if (rc != SQLITE_OK) {
            *error = sqlite3_mprintf("%s", sqlite3_errmsg(db));
            return rc;
        }
        folder->tables.append(vtab.get());
        *out = &vtab.release()->base;
        return SQLITE_OK;
    } catch (const DbfError& e) {
        *error = sqlite3_mprintf("%s", e.what());
        return SQLITE_ERROR;
    }
}

int disconnect(sqlite3_vtab* vtab)
{
    Vtab* v = reinterpret_cast<Vtab*>(vtab);
    v->folder->participants.removeAll(v);
    v->folder->tables.removeAll(v);
    delete v;
    return SQLITE_OK;
}

bool isRange(unsigned char op)
{
    return op == SQLITE_INDEX_CONSTRAINT_GT || op == SQLITE_INDEX_CONSTRAINT_GE || op == SQLITE_INDEX_CONSTRAINT_LT ||
           op == SQLITE_INDEX_CONSTRAINT_LE;
}
bool isLower(unsigned char op) { return op == SQLITE_INDEX_CONSTRAINT_GT || op == SQLITE_INDEX_CONSTRAINT_GE; }

// How an index would answer the statement: the constraints it takes, in the order xFilter gets
// their values, and its estimated cost.
struct IndexUse {
    QVector<int> equal; // constraint numbers, one per leading key field
    int lower = -1;
    int upper = -1;
    bool ordered = false;
    bool descending = false;
    double rows = 0;
    double cost = 0;
};

// A constraint an index may take: usable, on that column, compared as SQL compares stored
// values (text by its bytes).
bool usable(sqlite3_index_info* info, int i, int column, const DbfField& f)
{
    const auto& c = info->aConstraint[i];
    if (!c.usable || c.iColumn != column)
        return false;
    if (!dbf::isTextField(f))
        return true;
    const char* collation = sqlite3_vtab_collation(info, i);
    return !collation || sqlite3_stricmp(collation, "BINARY") == 0;
}

IndexUse planFor(DbfTable& table, int index, sqlite3_index_info* info)
{
    const QVector<int>& fields = table.indexFields(index);
    IndexUse use;
    for (int f : fields) {
        int found = -1;
        for (int i = 0; found < 0 && i < info->nConstraint; ++i)
            if (info->aConstraint[i].op == SQLITE_INDEX_CONSTRAINT_EQ && usable(info, i, f, table.fields()[f]))
                found = i;
        if (found < 0)
            break;
        use.equal.append(found);
    }
    const qsizetype e = use.equal.size();
    if (e < fields.size()) {
        const int f = fields[e];
        for (int i = 0; i < info->nConstraint; ++i) {
            const unsigned char op = info->aConstraint[i].op;
            if (!isRange(op) || !usable(info, i, f, table.fields()[f]))
                continue;
            if (isLower(op) && use.lower < 0)
                use.lower = i;
            else if (!isLower(op) && use.upper < 0)
                use.upper = i;
        }
    }
    // ORDER BY the key fields after the equal ones, all one way: the index gives that order.
    // Text is left to SQLite, which may sort it by another collation.
    if (info->nOrderBy > 0 && e + info->nOrderBy <= fields.size()) {
        use.ordered = true;
        use.descending = info->aOrderBy[0].desc;
        for (int k = 0; use.ordered && k < info->nOrderBy; ++k) {
            const auto& o = info->aOrderBy[k];
            const DbfField& f = table.fields()[fields[e + k]];
            use.ordered = o.iColumn == fields[e + k] && bool(o.desc) == use.descending && f.type != 'C';
        }
    }
    const double n = double(table.recordCount()) + 1;
    double rows = n;
    for (qsizetype k = 0; k < e; ++k)
        rows /= 10;
    if (use.lower >= 0)
        rows /= 4;
    if (use.upper >= 0)
        rows /= 4;
    use.rows = qMax(1.0, rows);
    // An index that neither narrows nor orders is of no use; one that only orders costs a
    // little less than the scan and its sorting, so that a max() stops at its first row.
    const bool narrows = e > 0 || use.lower >= 0 || use.upper >= 0;
    use.cost = narrows ? std::log2(n + 1) + use.rows : use.ordered ? n / 2 + 1 : 2 * n + 20;
    return use;
}

int bestIndex(sqlite3_vtab* vtab, sqlite3_index_info* info)
{
    DbfTable& table = tableOf(vtab);
    const double rows = double(table.recordCount()) + 1;
    info->idxNum = FullScan;
    // A little more than the rows, so that a key is used on a small table too: a statement
    // prepared then may run again when the table has grown.
    info->estimatedCost = rows + 10;
    info->estimatedRows = sqlite3_int64(rows);
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto& c = info->aConstraint[i];
        if (c.usable && c.iColumn == -1 && c.op == SQLITE_INDEX_CONSTRAINT_EQ) {
            info->aConstraintUsage[i].argvIndex = 1;
            info->idxNum = RowidLookup;
            info->estimatedCost = 1;
            info->estimatedRows = 1;
            info->idxFlags = SQLITE_INDEX_SCAN_UNIQUE;
            return SQLITE_OK;
        }
    }
    int best = -1;
    IndexUse chosen;
    for (int ix = 0; ix < table.indexCount(); ++ix) {
        const IndexUse use = planFor(table, ix, info);
        if (use.cost < info->estimatedCost || (best >= 0 && use.cost == chosen.cost && use.ordered && !chosen.ordered)) {
            best = ix;
            chosen = use;
            info->estimatedCost = use.cost;
        }
    }
    if (best < 0)
        return SQLITE_OK;
    // SQLite checks every constraint again on the rows the index gives, so none is omitted.
    int arg = 0;
    for (int i : std::as_const(chosen.equal))
        info->aConstraintUsage[i].argvIndex = ++arg;
    if (chosen.lower >= 0)
        info->aConstraintUsage[chosen.lower].argvIndex = ++arg;
    if (chosen.upper >= 0)
        info->aConstraintUsage[chosen.upper].argvIndex = ++arg;
    const auto opOf = [info](int i) { return i < 0 ? 0 : int(info->aConstraint[i].op); };
    info->idxNum = FirstIndex + best;
    // A statement that takes its order from the index has it sorted by all its fields, so that
    // rows alike in the fields ordered by come in one order whatever other statements asked of
    // it (a table read in batches by that order relies on it); a look-up alone needs only the
    // fields it compares.
    const int orderedFields = chosen.ordered ? int(table.indexFields(best).size()) : 0;
    info->idxStr = sqlite3_mprintf("%d %d %d %d %d", int(chosen.equal.size()), opOf(chosen.lower), opOf(chosen.upper),
                                   chosen.descending ? 1 : 0, orderedFields);
    info->needToFreeIdxStr = 1;
    info->orderByConsumed = chosen.ordered;
    info->estimatedRows = sqlite3_int64(chosen.rows);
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

bool atEnd(const Cursor& c)
{
    if (!c.indexed)
        return c.row >= c.end;
    return c.descending ? c.pos < c.range.begin : c.pos >= c.range.end;
}

void settle(Cursor& c, const DbfTable& table)
{
    if (!c.indexed) {
        while (c.row < c.end && table.isDeleted(c.row))
            ++c.row;
        return;
    }
    while (!atEnd(c)) {
        c.row = (*c.range.rows)[size_t(c.pos)];
        if (c.row < table.recordCount() && !table.isDeleted(c.row))
            return;
        c.pos += c.descending ? -1 : 1;
    }
}

// The constraint value as the column's values compare with it, or nothing when the index cannot
// tell (the rows are then all visited in the index's order). No value (null) is a key of its own,
// which no row's value equals or lies beside.
std::optional<dbf::KeyValue> keyFor(const DbfField& f, sqlite3_value* v)
{
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return dbf::KeyValue{};
    if (dbf::isTextField(f)) {
        if (sqlite3_value_type(v) == SQLITE_TEXT)
            return dbf::KeyValue::ofText(
                std::string(reinterpret_cast<const char*>(sqlite3_value_text(v)), size_t(sqlite3_value_bytes(v))));
        if (sqlite3_value_type(v) == SQLITE_INTEGER)
            return dbf::KeyValue::ofText(std::to_string(sqlite3_value_int64(v)));
        return std::nullopt;
    }
    switch (sqlite3_value_numeric_type(v)) {
    case SQLITE_INTEGER: return dbf::KeyValue::ofInteger(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return dbf::KeyValue::ofReal(sqlite3_value_double(v));
    default: return std::nullopt;
    }
}

void filterIndexed(Cursor& c, DbfTable& table, int index, const char* plan, int argc, sqlite3_value** argv)
{
    int equal = 0, lowerOp = 0, upperOp = 0, descending = 0, orderedFields = 0;
    std::sscanf(plan ? plan : "", "%d %d %d %d %d", &equal, &lowerOp, &upperOp, &descending, &orderedFields);
    const QVector<int>& fields = table.indexFields(index);
    c.indexed = true;
    c.descending = descending != 0;
    QVector<dbf::KeyValue> values;
    bool known = argc == equal + (lowerOp ? 1 : 0) + (upperOp ? 1 : 0);
    for (int i = 0; known && i < argc; ++i) {
        const auto key = keyFor(table.fields()[fields[qMin(i, equal)]], argv[i]);
        known = key.has_value();
        if (known)
            values.append(*key);
    }
    if (!known) {
        c.range = table.wholeIndex(index, orderedFields);
    } else {
        const QVector<dbf::KeyValue> equalValues = values.mid(0, equal);
        std::optional<DbfKeyBound> lower, upper;
        int next = equal;
        if (lowerOp)
            lower = DbfKeyBound{values[next++], lowerOp == SQLITE_INDEX_CONSTRAINT_GE};
        if (upperOp)
            upper = DbfKeyBound{values[next++], upperOp == SQLITE_INDEX_CONSTRAINT_LE};
        c.range = table.keyRange(index, equalValues, lower ? &*lower : nullptr, upper ? &*upper : nullptr,
                                 orderedFields);
    }
    c.pos = c.descending ? c.range.end - 1 : c.range.begin;
}

int filter(sqlite3_vtab_cursor* cursor, int idxNum, const char* idxStr, int argc, sqlite3_value** argv)
{
    Cursor& c = cursorOf(cursor);
    DbfTable& table = tableOf(cursor->pVtab);
    c.indexed = false;
    c.row = 0;
    c.end = table.recordCount();
    if (idxNum >= FirstIndex) {
        try {
            filterIndexed(c, table, idxNum - FirstIndex, idxStr, argc, argv);
        } catch (const DbfError& e) {
            return fail(cursor->pVtab, e.message());
        }
    } else if (idxNum == RowidLookup && argc == 1) {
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
    settle(c, table);
    return SQLITE_OK;
}

int next(sqlite3_vtab_cursor* cursor)
{
    Cursor& c = cursorOf(cursor);
    if (c.indexed)
        c.pos += c.descending ? -1 : 1;
    else
        ++c.row;
    settle(c, tableOf(cursor->pVtab));
    return SQLITE_OK;
}

int eof(sqlite3_vtab_cursor* cursor) { return atEnd(cursorOf(cursor)); }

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

// Text, integers and binary numbers, whose every stored form is a value, go to SQLite
// straight from their bytes; the other types are checked as they are decoded.
void resultKey(sqlite3_context* ctx, const dbf::KeyValue& k)
{
    switch (k.kind) {
    case dbf::KeyValue::Kind::Null: sqlite3_result_null(ctx); break;
    case dbf::KeyValue::Kind::Text:
        // Text without a NUL byte goes with its terminator, which SQLite then need not add (a
        // reallocation) when the value is read as text.
        if (!std::memchr(k.text.data(), 0, k.text.size()))
            sqlite3_result_text(ctx, k.text.c_str(), -1, SQLITE_TRANSIENT);
        else
            sqlite3_result_text(ctx, k.text.data(), int(k.text.size()), SQLITE_TRANSIENT);
        break;
    case dbf::KeyValue::Kind::Number:
        if (k.isInteger)
            sqlite3_result_int64(ctx, k.integer);
        else
            sqlite3_result_double(ctx, k.real);
    }
}

int column(sqlite3_vtab_cursor* cursor, sqlite3_context* ctx, int i)
{
    const DbfTable& table = tableOf(cursor->pVtab);
    const char type = table.fields()[i].type;
    QVariant v;
    try {
        if (type == 'C' || type == 'I' || type == 'B' || type == 'Y') {
            resultKey(ctx, table.key(cursorOf(cursor).row, i));
            return SQLITE_OK;
        }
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
    switch (type) {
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
    if (!vtabOf(vtab).folder->broken.isEmpty())
        return fail(vtab, vtabOf(vtab).folder->broken);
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

// A write statement of SQLite's transaction joins the table to it; the table then keeps its
// writes in memory until the commit.
int begin(sqlite3_vtab* vtab)
{
    Vtab& v = vtabOf(vtab);
    if (!v.folder->broken.isEmpty())
        return fail(vtab, v.folder->broken);
    try {
        v.table.begin();
    } catch (const DbfError& e) {
        return fail(vtab, e.message());
    }
    v.savepoints.clear();
    if (!v.folder->participants.contains(&v))
        v.folder->participants.append(&v);
    return SQLITE_OK;
}

// The first table asked to sync commits the whole transaction: the changes of every table
// that took part go into the step journal in one entry, then into the table files.
int sync(sqlite3_vtab* vtab)
{
    Folder& folder = *vtabOf(vtab).folder;
    if (folder.written)
        return SQLITE_OK;
    QVector<DbfChanges> changes;
    try {
        for (Vtab* v : std::as_const(folder.participants)) {
            DbfChanges c = v->table.changes();
            if (c.runs.isEmpty())
                continue;
            v->table.checkUnchangedOnDisk();
            changes.append(std::move(c));
        }
        if (changes.isEmpty()) {
            folder.written = true;
            return SQLITE_OK;
        }
        folder.journal->write(changes);
    } catch (const DbfError& e) {
        return fail(vtab, e.message());
    }
    folder.written = true;
    try {
        for (Vtab* v : std::as_const(folder.participants))
            for (const DbfChanges& c : std::as_const(changes))
                if (c.path == v->table.path())
                    v->table.writeChanges(c);
        folder.journal->written();
    } catch (const DbfError& e) {
        folder.broken = e.message() + QStringLiteral(" (the step is kept in the journal; open the database again)");
        folder.journal->keepForRecovery();
    }
    return SQLITE_OK;
}

void leave(Vtab& v)
{
    v.table.end();
    v.savepoints.clear();
    v.folder->participants.removeAll(&v);
    if (v.folder->participants.isEmpty())
        v.folder->written = false;
}

int commit(sqlite3_vtab* vtab)
{
    leave(vtabOf(vtab));
    return SQLITE_OK;
}

int rollback(sqlite3_vtab* vtab)
{
    Vtab& v = vtabOf(vtab);
    v.table.undoTo(0);
    leave(v);
    return SQLITE_OK;
}

int savepoint(sqlite3_vtab* vtab, int n)
{
    Vtab& v = vtabOf(vtab);
    v.savepoints[n] = v.table.changeCount();
    return SQLITE_OK;
}

int release(sqlite3_vtab* vtab, int n)
{
    auto& marks = vtabOf(vtab).savepoints;
    for (auto it = marks.begin(); it != marks.end();)
        it = it.key() >= n ? marks.erase(it) : std::next(it);
    return SQLITE_OK;
}

// Back to savepoint n: a table that joined after it began takes back all its writes.
int rollbackTo(sqlite3_vtab* vtab, int n)
{
    Vtab& v = vtabOf(vtab);
    v.table.undoTo(v.savepoints.value(n, 0));
    release(vtab, n + 1);
    return SQLITE_OK;
}

// dbf_rows(name) and dbf_last_rowid(name): how many rows the virtual table of that name shows
// and the highest rowid among them (NULL when it shows none), as count(*) and max(rowid) over the
// table give them, from the file as it is now.
template <bool last>
void visibleRows(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const Folder& folder = *static_cast<const Folder*>(sqlite3_user_data(ctx));
    const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])),
                                           sqlite3_value_bytes(argv[0]));
    for (Vtab* v : folder.tables) {
        if (v->name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        try {
            v->table.refresh();
            const qint64 n = last ? v->table.lastVisibleRow() + 1 : v->table.visibleRowCount();
            if (last && n == 0)
                sqlite3_result_null(ctx);
            else
                sqlite3_result_int64(ctx, n);
        } catch (const DbfError& e) {
            const QByteArray message = e.message().toUtf8();
            sqlite3_result_error(ctx, message.constData(), int(message.size()));
        }
        return;
    }
    const QByteArray message = (QStringLiteral("no dbf table ") + name).toUtf8();
    sqlite3_result_error(ctx, message.constData(), int(message.size()));
}

sqlite3_module makeModule()
{
    sqlite3_module m{};
    m.iVersion = 2;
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
    m.xBegin = begin;
    m.xSync = sync;
    m.xCommit = commit;
    m.xRollback = rollback;
    m.xSavepoint = savepoint;
    m.xRelease = release;
    m.xRollbackTo = rollbackTo;
    return m;
}

const sqlite3_module kModule = makeModule();

} // namespace

void registerDbfModule(sqlite3* db, const QString& folder)
{
    auto* aux = new Folder{folder, std::make_unique<DbfJournal>(folder), {}, {}, false, {}};
    const int rc = sqlite3_create_module_v2(db, "dbf", &kModule, aux,
                                            [](void* p) { delete static_cast<Folder*>(p); });
    if (rc != SQLITE_OK)
        throw DbfError(folder + QStringLiteral(": cannot register the dbf module: ") +
                       QString::fromUtf8(sqlite3_errstr(rc)));
    using Function = void (*)(sqlite3_context*, int, sqlite3_value**);
    for (const auto& [name, function] : {std::pair<const char*, Function>{"dbf_rows", visibleRows<false>},
                                         std::pair<const char*, Function>{"dbf_last_rowid", visibleRows<true>}})
        if (sqlite3_create_function_v2(db, name, 1, SQLITE_UTF8, aux, function, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw DbfError(folder + QStringLiteral(": cannot register ") + QString::fromLatin1(name) +
                           QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db)));
}

} // namespace kasomir
