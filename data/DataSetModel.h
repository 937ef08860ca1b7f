#pragma once

#include "data/DBGrid.h"

#include <QAbstractTableModel>

namespace kasomir {

class DataSet;

// A dataset as a Qt table model for grids: one column per field, headed by its display
// label, or the columns of a data-aware grid; editing a cell edits the dataset's row (posted
// when the grid moves to another row).
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(DataSet& dataSet, QObject* parent = nullptr);
    // The grid's columns in its order; its read-only columns, or all when the grid is
    // read-only, cannot be edited.
    explicit DataSetModel(const DBGrid& grid, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Moves to the row, starts editing and sets the field from the text; false when refused.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    // The dataset's field index of a model column.
    int fieldIndex(int column) const;
    bool editable(int column) const;

    DataSet& ds_;
    const DBGrid* grid_ = nullptr;
};

} // namespace kasomir
