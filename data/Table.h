#pragma once

#include "data/DataSet.h"
#include "data/Schema.h"

#include <QPair>

namespace kasomir {

// One condition of a table's filter: the field equals the value, matches it as a LIKE
// pattern, or contains or begins with the value's text taken literally (a typed % or _ is an
// ordinary character); the last three ignore letter case. Values are always bound, never
// pasted into statement text.
struct FilterTerm {
    enum class Match { Equal, Like, Contains, BeginsWith };
    QString field;
    QVariant value;
    Match match = Match::Equal;
};

// A store table: its rows (only those of the master's current row and the filter) in memory,
// their values read from the database as they are first used, each post written with one bound
// INSERT, UPDATE or DELETE.
class Table : public DataSet {
    Q_OBJECT
public:
    // The table of the store's schema of that name; its fields carry the schema's types.
    Table(Database& db, const QString& tableName);

    const TableDef& definition() const { return def_; }
    const QString& tableName() const { return def_.name; }

    // Every term must hold; the rows are read again when the table is open.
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
    std::optional<QSet<qint64>> storedMatches(const QVector<Match>& conditions) const override;
    void writeInsert(DataRow& row) override;
    void writeUpdate(const DataRow& before, const DataRow& after) override;
    void writeDelete(const DataRow& row) override;
    void initNewRow(DataRow& row) override;
    void masterChanged() override;

private:
    QVector<QVariant> masterValues() const;

    TableDef def_;
    // The statement that inserts a row, every column bound: its text built once.
    QString insertSql_;
    QVector<FilterTerm> filter_;
    DataSet* master_ = nullptr;
    QVector<QPair<int, QString>> links_;
    QVector<QVariant> loadedMasterValues_;
};

} // namespace kasomir
