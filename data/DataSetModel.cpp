#include "data/DataSetModel.h"

#include "core/SilentAbort.h"
#include "data/DataError.h"
#include "data/DataSet.h"

namespace kasomir {

DataSetModel::DataSetModel(const DBGrid& grid, QObject* parent) : DataSetModel(grid.dataSet(), parent)
{
    grid_ = &grid;
}

DataSetModel::DataSetModel(DataSet& dataSet, QObject* parent) : QAbstractTableModel(parent), ds_(dataSet)
{
    connect(&ds_, &DataSet::rowsReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(&ds_, &DataSet::valueChanged, this, [this](int row, int field) {
        for (int column = 0; column < columnCount(); ++column)
            if (fieldIndex(column) == field)
                emit dataChanged(index(row, column), index(row, column));
    });
}

int DataSetModel::fieldIndex(int column) const
{
    if (!grid_)
        return column;
    const Field* f = ds_.findField(grid_->columns().value(column).field);
    return f ? f->index() : -1;
}

bool DataSetModel::editable(int column) const
{
    return !grid_ || (!grid_->readOnly() && !grid_->columns().value(column).readOnly);
}

int DataSetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ds_.viewRowCount(); }

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return grid_ ? int(grid_->columns().size()) : ds_.fieldCount();
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    const int field = fieldIndex(index.column());
    if (!index.isValid() || field < 0 || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return displayText(ds_.viewValue(index.row(), field), ds_.field(field).type());
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const int field = fieldIndex(section);
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= columnCount() || field < 0)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (grid_ && !grid_->columns()[section].title.isEmpty())
        return grid_->columns()[section].title;
    return ds_.field(field).displayLabel();
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    return editable(index.column()) && fieldIndex(index.column()) >= 0 ? flags | Qt::ItemIsEditable : flags;
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int field = fieldIndex(index.column());
    if (!index.isValid() || role != Qt::EditRole || field < 0 || !editable(index.column()))
        return false;
    try {
        if (index.row() != ds_.viewCurrentRow())
            ds_.setRecNo(index.row() + 1);
        ds_.edit();
        ds_.field(field).setText(value.toString());
        return true;
    } catch (const SilentAbort&) {
        return false;
    } catch (const DataError&) {
        return false;
    }
}

} // namespace kasomir
