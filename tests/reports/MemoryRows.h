/*
 * Serves the rows handed to its constructor through the DataSet interface. fetch declares the
 * columns first and then appends the rows, while the write hooks do nothing, so edits are stored
 * nowhere.
 */
#pragma once

#include "data/DataSet.h"
#include "data/Database.h"

#include <QVariantList>

namespace kasomir::test {

// A dataset of fixed rows, for laying out reports without a database.
class MemoryRows : public DataSet {
public:
    MemoryRows(QVector<ColumnDef> columns, QVector<QVariantList> rows)
        : DataSet(unconnected_), columns_(std::move(columns)), rows_(std::move(rows))
    {
    }

protected:
    void fetch(QVector<DataRow>& rows) override
    {
        defineFields(columns_);
        for (const QVariantList& r : rows_)
            rows.append(DataRow{-1, QVector<QVariant>(r.begin(), r.end())});
    }
    void writeInsert(DataRow&) override {}
    void writeUpdate(const DataRow&, const DataRow&) override {}
    void writeDelete(const DataRow&) override {}

private:
    // Static, so it already exists when the base class constructor receives it; an ordinary member
    // would not yet.
    static inline Database unconnected_;
    QVector<ColumnDef> columns_;
    QVector<QVariantList> rows_;
};

} // namespace kasomir::test
