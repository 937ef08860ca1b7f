/*
 * Opens the store's database of either kind as one SQLite connection and runs statements on it.
 * The MDB kind is a file opened directly; the DBF kind is an in-memory engine whose virtual tables
 * stand for the tables of a folder. Opening first closes an earlier connection, then registers the
 * collation before any table is used, and a failure after the engine has started closes the handle
 * before the error is thrown. Statements are rewritten for the kind and then bound by name, while
 * writers call the row check beforehand.
 */
#include "data/Database.h"

#include "data/DataError.h"
#include "data/Statement.h"
#include "data/TextCollation.h"
#include "data/dbf/DbfError.h"
#include "data/dbf/DbfModule.h"

#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>

namespace kasomir {

DatabaseKind databaseKind(int tipBaze) { return tipBaze == 2 ? DatabaseKind::Dbf : DatabaseKind::Mdb; }

QString mdbPath(const QString& putanjaBaza) { return databaseFolder(putanjaBaza) + QStringLiteral("/kasa.mdb"); }

QString dialectText(DatabaseKind kind, const QString& sql)
{
    if (kind != DatabaseKind::Dbf)
        return sql;
    // quote holds the quote character that opened the current literal, or null outside one. A
    // doubled quote needs no case of its own: in 'a''.t.' the second quote closes the literal and
    // the third reopens it, so .t. stays text.
    QString out;
    out.reserve(sql.size());
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            out += c;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            out += c;
            continue;
        }
        // A dot right after a letter, digit or underscore belongs to a qualified name: x.t.y is
        // kept, while x=.t. becomes x=1.
        const bool startsWord = i == 0 || !(sql[i - 1].isLetterOrNumber() || sql[i - 1] == u'_');
        if (c == u'.' && startsWord && i + 2 < sql.size() && sql[i + 2] == u'.') {
            const QChar v = sql[i + 1].toLower();
            if (v == u't' || v == u'f') {
                out += v == u't' ? u'1' : u'0';
                // Two characters are skipped here and the loop's own step takes the third, so the
                // whole literal is consumed.
                i += 2;
                continue;
            }
        }
        out += c;
    }
    return out;
}

Database::~Database() { close(); }

// Prepared statements kept for this handle are given up before it closes, since SQLite holds a
// connection open while statements remain on it. Clearing db_ makes a second call do nothing.
void Database::close()
{
    if (db_) {
        Statement::forgetPrepared(db_);
        sqlite3_close_v2(db_);
    }
    db_ = nullptr;
}

// Callers build the message, including SQLite's error text, before this closes the handle that the
// text is read from.
void Database::fail(const QString& message)
{
    close();
    throw DataError(message);
}

void Database::open(int tipBaze, const QString& putanjaBaza)
{
    close();
    kind_ = databaseKind(tipBaze);
    if (kind_ == DatabaseKind::Dbf)
        openDbf(databaseFolder(putanjaBaza));
    else
        openMdb(putanjaBaza);
}

void Database::openMdb(const QString& putanjaBaza)
{
    const QString path = mdbPath(putanjaBaza);
    // db_ is still null here, so a plain throw is enough and there is nothing to close.
    if (!QFileInfo(path).isFile())
        throw DataError(QStringLiteral("The database file %1 does not exist.").arg(path));
    const QByteArray p = path.toUtf8();
    // Without the create flag SQLite reports a missing file instead of making an empty one.
    if (sqlite3_open_v2(p.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
        fail(QStringLiteral("The database file %1 cannot be opened: %2").arg(path, sqliteErrorText(db_, 0)));
    // When another connection holds the lock, a statement retries for up to 5000 ms before it
    // fails as busy.
    sqlite3_busy_timeout(db_, 5000);
    Statement::keepPrepared(db_);
    try {
        registerTextCollation(db_);
        // SQLite reads the file at the first query, not on opening, so a damaged file shows itself
        // here. The check comes before the journal mode is set because that mode is recorded in
        // the file, and a file that fails should stay as it was. Table names match whatever the
        // case of their ASCII letters.
        for (const TableDef& t : storeSchema()) {
            Statement st(db_, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?1 "
                                             "COLLATE NOCASE"));
            st.bind(1, t.name);
            if (st.step() && st.value(0).toLongLong() == 0)
                fail(QStringLiteral("The database %1 has no table %2.").arg(path, t.name));
        }
    } catch (const DataError& e) {
        fail(QStringLiteral("The database file %1 cannot be read: %2").arg(path, e.message()));
    }
    // Each acknowledged bill step is one commit: the write-ahead log makes it one sync
    // instead of several, and full synchronisation keeps every commit on disk. Where the
    // folder does not allow the log's files, SQLite keeps its rollback journal.
    sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    // The results of these settings are not looked at, so a refused one does not stop the opening.
    sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    // The catalogue's searches scan the article table on every keystroke: a page cache that
    // holds a big store's tables (32 MiB, filled only as pages are read) spares rereading them.
    sqlite3_exec(db_, "PRAGMA cache_size=-32768", nullptr, nullptr, nullptr);
}

void Database::openDbf(const QString& folder)
{
    if (!QFileInfo(folder).isDir())
        throw DataError(QStringLiteral("The database folder %1 does not exist.").arg(folder));
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK)
        fail(QStringLiteral("The in-memory engine cannot be started."));
    Statement::keepPrepared(db_);
    try {
        registerTextCollation(db_);
        // The module has to be registered before the loop, as CREATE VIRTUAL TABLE looks up dbf by
        // name.
        registerDbfModule(db_, folder);
        for (const TableDef& t : storeSchema()) {
            // The keys the statements look rows up by are indexed in memory. Rows are stored
            // year by year, each year's bills numbered from 1, and every look-up by a key that
            // holds the year names the year and the bill together: such a key is indexed with
            // the year first, so that its index is built from rows already in its order.
            QString arguments = t.name;
            // key is a copy, so reordering it leaves the schema's own key lists as they are.
            for (QStringList key : t.uniqueKeys + t.indexes) {
                const auto year = std::find_if(key.begin(), key.end(), [](const QString& field) {
                    return field.compare(QLatin1String("godina"), Qt::CaseInsensitive) == 0;
                });
                // A key (a, godina, b) becomes (godina, a, b), with the other fields in their old
                // order; a key without the year, or already led by it, is left alone.
                if (year != key.end() && year != key.begin())
                    key.move(year - key.begin(), 0);
                // One key is one quoted argument with its fields parted by blanks, such as 'godina
                // a b'.
                arguments += QStringLiteral(", '%1'").arg(key.join(u' '));
            }
            Statement st(db_, QStringLiteral("CREATE VIRTUAL TABLE temp.\"%1\" USING dbf(%2)").arg(t.name, arguments));
            st.step();
        }
    } catch (const DataError& e) {
        fail(e.message());
    } catch (const DbfError& e) {
        fail(e.message());
    }
}

int Database::execute(const QString& sql, const QVariantMap& params)
{
    // The text is adapted to the kind before it is prepared, because the engine itself does not
    // know .t. and .f. as truth values.
    Statement st(db_, dialectText(kind_, sql));
    bindParameters(st, params);
    while (st.step()) {
    }
    // SQLite counts the rows of the latest insert, update or delete, so after another sort of
    // statement the number says nothing about that statement.
    return sqlite3_changes(db_);
}

// values must hold one entry for each table column, in the schema's order, because both checks
// pair them by position.
void Database::checkRow(const TableDef& table, const QVector<QVariant>& values, qint64 ownRowid) const
{
    if (kind_ != DatabaseKind::Dbf)
        return;
    for (int i = 0; i < table.columns.size(); ++i)
        if (table.columns[i].required && values[i].isNull())
            throw DataError(QStringLiteral("Field '%1' of table %2 requires a value.").arg(table.columns[i].name, table.name));
    for (const QStringList& key : table.uniqueKeys) {
        QString where;
        QVector<QVariant> keyValues;
        bool hasNull = false;
        for (const QString& col : key) {
            // column() points into table.columns, so the difference is the column's position; a
            // key may name only columns that the table has.
            const int ix = int(table.column(col) - table.columns.data());
            hasNull = hasNull || values[ix].isNull();
            where += QStringLiteral("\"%1\"=? AND ").arg(col);
            keyValues << values[ix];
        }
        // As in SQL's own unique constraints, a key with a null part collides with nothing.
        if (hasNull)
            continue;
        // Each key column adds its own AND, and the rowid test closes the chain: key (a, b) gives
        // "a"=? AND "b"=? AND rowid<>? with three values to bind.
        Statement st(db_, QStringLiteral("SELECT count(*) FROM \"%1\" WHERE %2 rowid<>?").arg(table.name, where));
        int n = 1;
        for (const QVariant& v : keyValues)
            st.bind(n++, v);
        // Leaving out the row's own rowid lets an update keep its key; for an insert, pass a rowid
        // that no row has.
        st.bind(n, ownRowid);
        if (st.step() && st.value(0).toLongLong() > 0)
            throw DataError(keyViolationText());
    }
}

void bindParameters(Statement& st, const QVariantMap& params)
{
    // This pass catches a misspelt name, which the second pass would otherwise leave unused
    // without a word.
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        if (st.parameterIndex(it.key()) == 0)
            throw DataError(QStringLiteral("The statement has no parameter :%1.").arg(it.key()));
    for (int i = 1; i <= st.parameterCount(); ++i) {
        QVariant v;
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            if (sameName(it.key(), st.parameterName(i)))
                v = it.value();
        // SQLite keeps bindings when a statement is reset, so a missing parameter is set to null
        // explicitly and no earlier value can remain.
        st.bind(i, v);
    }
}

} // namespace kasomir
