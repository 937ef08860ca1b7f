/*
 * Wraps one SQLite statement from compiling through binding and stepping to reading its columns,
 * and keeps finished statements for reuse. A connection takes part in the reuse once
 * keepPrepared() has given it an entry in idleByConnection. The constructor takes a matching
 * statement out of that entry or compiles one, and the destructor puts it back or finalizes it, so
 * two live objects never share a handle. Parameters are bound before the first step(), and columns
 * are read while step() has returned true.
 */
#include "data/Statement.h"

#include "data/DataError.h"
#include "data/Schema.h"

#include <QDate>
#include <QDateTime>

#include <QHash>
#include <QVector>

#include <sqlite3.h>

#include <mutex>
#include <unordered_map>

namespace kasomir {

namespace {

// The idle prepared statements of each connection that keeps them, by statement text.
struct Idle {
    // One text can have several idle handles, because Statements with the same text that were
    // alive together each needed their own.
    QHash<QString, QVector<sqlite3_stmt*>> byText;
    // The total over all lists in byText, held against kMaxIdle; it must change with every handle
    // taken or returned.
    int count = 0;
};
constexpr int kMaxIdle = 64;
std::mutex idleMutex;
std::unordered_map<sqlite3*, Idle> idleByConnection;

} // namespace

void Statement::keepPrepared(sqlite3* db)
{
    const std::lock_guard lock(idleMutex);
    // The entry itself, even empty, marks the connection as keeping statements; a repeated call
    // leaves its idle ones in place.
    idleByConnection[db];
}

void Statement::forgetPrepared(sqlite3* db)
{
    const std::lock_guard lock(idleMutex);
    const auto it = idleByConnection.find(db);
    if (it == idleByConnection.end())
        return;
    for (const QVector<sqlite3_stmt*>& list : std::as_const(it->second.byText))
        for (sqlite3_stmt* st : list)
            sqlite3_finalize(st);
    // With the entry gone, a Statement still alive finalizes its handle when destroyed, and a
    // later connection at the same address cannot pick up old handles.
    idleByConnection.erase(it);
}

QString sqliteErrorText(sqlite3* db, int rc)
{
    // The plain result code is the same for all constraint failures; the extended one tells a
    // duplicate key from, say, a missing required value.
    const int ext = sqlite3_extended_errcode(db);
    if (ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY)
        return keyViolationText();
    const char* msg = sqlite3_errmsg(db);
    return msg ? QString::fromUtf8(msg) : QString::fromUtf8(sqlite3_errstr(rc));
}

Statement::Statement(sqlite3* db, const QString& sql) : db_(db), sql_(sql)
{
    if (!db_)
        throw DataError(QStringLiteral("The database is not connected."));
    {
        const std::lock_guard lock(idleMutex);
        const auto it = idleByConnection.find(db_);
        kept_ = it != idleByConnection.end();
        if (kept_) {
            const auto list = it->second.byText.find(sql);
            if (list != it->second.byText.end() && !list->isEmpty()) {
                stmt_ = list->takeLast();
                --it->second.count;
                // An idle handle was reset and its bindings cleared when it was returned, so it is
                // ready as it is.
                return;
            }
        }
    }
    const QByteArray text = sql.toUtf8();
    // Compiling happens outside the lock, so other threads need not wait for it. The persistent
    // flag tells SQLite that the statement will be held for long.
    const int rc = sqlite3_prepare_v3(db_, text.constData(), int(text.size()), kept_ ? SQLITE_PREPARE_PERSISTENT : 0,
                                      &stmt_, nullptr);
    if (rc != SQLITE_OK) {
        // The error text is read before any further SQLite call can replace it. A constructor that
        // throws gets no destructor call, so the handle is released here.
        const QString err = sqliteErrorText(db_, rc);
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throw DataError(err);
    }
    // SQLite reports success but gives no handle for a text of blanks or comments alone.
    if (!stmt_)
        throw DataError(QStringLiteral("The statement is empty."));
}

Statement::~Statement()
{
    if (kept_ && stmt_) {
        const std::lock_guard lock(idleMutex);
        const auto it = idleByConnection.find(db_);
        if (it != idleByConnection.end() && it->second.count < kMaxIdle) {
            // Resetting ends a read that stopped before its last row, which would otherwise hold
            // its lock. It keeps the bound values, so these are cleared separately, or the next
            // user would inherit them.
            sqlite3_reset(stmt_);
            sqlite3_clear_bindings(stmt_);
            it->second.byText[sql_].append(stmt_);
            ++it->second.count;
            return;
        }
    }
    sqlite3_finalize(stmt_);
}

int Statement::parameterCount() const { return sqlite3_bind_parameter_count(stmt_); }

QString Statement::parameterName(int index) const
{
    const char* n = sqlite3_bind_parameter_name(stmt_, index);
    // SQLite returns the name with its prefix character, which is skipped here, and null for a
    // nameless parameter.
    return n ? QString::fromUtf8(n + 1) : QString();
}

int Statement::parameterIndex(const QString& name) const
{
    for (int i = 1; i <= parameterCount(); ++i)
        if (sameName(parameterName(i), name))
            return i;
    return 0;
}

void Statement::bind(int index, const QVariant& v)
{
    int rc = SQLITE_OK;
    if (v.isNull()) {
        rc = sqlite3_bind_null(stmt_, index);
    } else {
        switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::UChar:
        case QMetaType::SChar:
        case QMetaType::ULongLong:
            rc = sqlite3_bind_int64(stmt_, index, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(stmt_, index, v.toDouble());
            break;
        default: {
            QString s;
            if (v.typeId() == QMetaType::QDate)
                s = v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
            else if (v.typeId() == QMetaType::QDateTime)
                s = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            else
                s = v.toString();
            const QByteArray b = s.toUtf8();
            // The bytes live only to the end of this block, so SQLITE_TRANSIENT makes SQLite take
            // its own copy.
            rc = sqlite3_bind_text(stmt_, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        }
        }
    }
    if (rc != SQLITE_OK)
        throw DataError(sqliteErrorText(db_, rc));
}

bool Statement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throw DataError(sqliteErrorText(db_, rc));
}

void Statement::reset() { sqlite3_reset(stmt_); }

int Statement::columnCount() const { return sqlite3_column_count(stmt_); }

QString Statement::columnName(int column) const { return QString::fromUtf8(sqlite3_column_name(stmt_, column)); }

QString Statement::declaredType(int column) const
{
    const char* d = sqlite3_column_decltype(stmt_, column);
    return d ? QString::fromUtf8(d) : QString();
}

QString Statement::originTable(int column) const { return QString::fromUtf8(sqlite3_column_table_name(stmt_, column)); }

QString Statement::originColumn(int column) const { return QString::fromUtf8(sqlite3_column_origin_name(stmt_, column)); }

QVariant Statement::value(int column) const
{
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER: return qint64(sqlite3_column_int64(stmt_, column));
    case SQLITE_FLOAT: return sqlite3_column_double(stmt_, column);
    case SQLITE_NULL: return {};
    default: {
        // The text must be fetched before its length: that call may convert the value to UTF-8,
        // and the byte count then refers to the converted form.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return QString::fromUtf8(p, sqlite3_column_bytes(stmt_, column));
    }
    }
}

bool Statement::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

// Ask for the type before calling utf8(): reading a number as text converts it, and SQLite leaves
// the reported type undefined after that.
bool Statement::isNumber(int column) const
{
    const int type = sqlite3_column_type(stmt_, column);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

// A null or a text that is no number reads as 0, so isNumber() is needed to tell these from a real
// zero.
double Statement::number(int column) const { return sqlite3_column_double(stmt_, column); }

QByteArrayView Statement::utf8(int column) const
{
    // The view points into memory owned by SQLite, so a reset or the end of this Statement also
    // makes it invalid. A null column gives an empty view.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return QByteArrayView(p, sqlite3_column_bytes(stmt_, column));
}

} // namespace kasomir
