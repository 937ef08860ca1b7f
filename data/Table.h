#pragma once

#include "data/DataSet.h"
#include "data/Schema.h"

#include <QPair>

namespace kasomir {

class Statement;

// One condition of a table's filter: the field equals the value, matches it as a LIKE
// pattern, or contains or begins with the value's text taken literally (a typed % or _ is an
// ordinary character); the last three ignore letter case. Values are always bound, never
// pasted into statement text.
struct FilterTerm {
    enum class Match { Equal, Like, Contains, BeginsWith };
    QString field;
    QVariant value;
    Match match = Match::Equal;
    bool operator==(const FilterTerm&) const = default;
};

// A store table: its rows (only those of the master's current row and the filter) in memory,
// their values read from the database as they are first used, each post written with one bound
// INSERT, UPDATE or DELETE.
class Table : public DataSet {
    Q_OBJECT
public:
    // The table of the store's schema of that name; its fields carry the schema's types.
    Table(Database& db, const QString& tableName);

    // From this many rows, rows in an order an index gives are counted on open and read where
    // they are used, in batches by their place; fewer are read all at once.
    static constexpr qint64 manyRows = 4096;

    const TableDef& definition() const { return def_; }
    const QString& tableName() const { return def_.name; }

    // Every term must hold; the rows are read again when the table is open and the terms are
    // not those in force already.
    void setFilter(const QVector<FilterTerm>& terms);
    void clearFilter() { setFilter({}); }
    bool filtered() const { return !filter_.isEmpty(); }

    // Follows the master's current row: only rows whose link fields equal the master's are
    // read, and a new row gets the master's values. links: (this table's field, master's field).
    void setMaster(DataSet& master, const QVector<QPair<QString, QString>>& links);

protected:
    // Reads only the row ids (and the sort keys, to order them); the values of a row are read
    // when it is first shown or used.
    void fetch(QVector<DataRow>& rows) override;
    bool fetchesSorted() const override { return true; }
    void readValues(const QVector<DataRow*>& rows) override;
    void readPlaces(int first, const QVector<DataRow*>& rows, bool withValues) override;
    int storedRowsBefore(qint64 rowid) const override;
    std::optional<QSet<qint64>> storedMatches(const QVector<Match>& conditions) const override;
    void writeInsert(DataRow& row) override;
    void writeUpdate(const DataRow& before, const DataRow& after) override;
    void writeDelete(const DataRow& row) override;
    void initNewRow(DataRow& row) override;
    void masterChanged() override;

private:
    QVector<QVariant> masterValues() const;
    // The conditions of the rows read (master link and filter), joined by AND, and their values.
    struct Selection {
        QString where;
        QVector<QVariant> binds;
    };
    Selection selection();
    // Many rows in an order the database gives from an index: only their count is read, their
    // places as they are used. False when the rows are better read and sorted here.
    bool fetchPlaces(QVector<DataRow>& rows, const Selection& selection);
    // The values of a row as its fields hold them.
    void readRow(const Statement& st, DataRow& row) const;
    // A write that changes a sort key or a selected column moves the row in the store's order.
    bool movesInOrder(const DataRow& before, const DataRow& after) const;

    TableDef def_;
    // The statement that inserts a row, every column bound: its text built once.
    QString insertSql_;
    QVector<FilterTerm> filter_;
    DataSet* master_ = nullptr;
    QVector<QPair<int, QString>> links_;
    QVector<QVariant> loadedMasterValues_;
    // Reading places: the statement (its values, then the highest row id when the rows were
    // counted, the number of rows and the first place are bound), and its own values. Rows
    // stored after the count are not among them.
    QString placesSql_;
    Selection placesSelection_;
    qint64 lastCountedRowid_ = -1;
};

} // namespace kasomir
