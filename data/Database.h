#pragma once

#include "core/DatabaseFolder.h"
#include "data/Schema.h"

#include <QString>
#include <QVariant>
#include <QVector>

struct sqlite3;

namespace kasomir {

class Statement;

// The two database kinds, by the settings value TipBaze.
enum class DatabaseKind { Mdb = 1, Dbf = 2 };

// TipBaze 2 is the DBF kind; any other value is the MDB kind.
DatabaseKind databaseKind(int tipBaze);
// The SQLite file of the MDB kind: the trimmed folder + "/kasa.mdb".
QString mdbPath(const QString& putanjaBaza);
// Statement text for the kind: the DBF kind's truth literals .t. and .f. (outside quotes) become 1 and 0.
QString dialectText(DatabaseKind kind, const QString& sql);

// The single connection to the store's database, of either kind, behind one SQL engine, used
// from the program's one thread only (the engine takes no lock per call). It never creates, alters or drops a table: a missing or damaged database is an error.
class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Connects to the database of that kind in that folder and checks that the thirteen tables
    // are there. Throws DataError naming the file; nothing is created or changed on failure.
    void open(int tipBaze, const QString& putanjaBaza);
    void close();
    bool connected() const { return db_ != nullptr; }
    DatabaseKind kind() const { return kind_; }
    sqlite3* handle() const { return db_; }

    // Runs a statement without a result once, with its named parameters; returns the changed rows.
    int execute(const QString& sql, const QVariantMap& params = {});

    // The database-side guards a writer of the table needs before an insert or update: the DBF
    // kind enforces no unique key and no required column itself, so they are checked here (for
    // the MDB kind the database's own constraints do it). Throws DataError ("Key violation.").
    void checkRow(const TableDef& table, const QVector<QVariant>& values, qint64 ownRowid) const;

private:
    void openMdb(const QString& folder);
    void openDbf(const QString& folder);
    void fail(const QString& message);

    sqlite3* db_ = nullptr;
    DatabaseKind kind_ = DatabaseKind::Mdb;
};

// Binds a statement's named parameters from the map (names matched ignoring case); a parameter
// of the statement missing from the map is bound to null, a name the statement lacks is an error.
void bindParameters(Statement& st, const QVariantMap& params);

} // namespace kasomir
