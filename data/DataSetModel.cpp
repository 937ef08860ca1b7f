#include "data/DataSetModel.h"

#include "core/SilentAbort.h"
#include "data/DataError.h"
#include "data/DataSet.h"

namespace kasomir {

DataSetModel::DataSetModel(DataSet& dataSet, QObject* parent) : QAbstractTableModel(parent), ds_(dataSet)
{
    connect(&ds_, &DataSet::rowsReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(&ds_, &DataSet::valueChanged, this, [this](int row, int column) {
        emit dataChanged(index(row, column), index(row, column));
    });
}

int DataSetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ds_.viewRowCount(); }

int DataSetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ds_.fieldCount(); }

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return displayText(ds_.viewValue(index.row(), index.column()), ds_.field(index.column()).type());
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= ds_.fieldCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return ds_.field(section).displayLabel();
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const
{
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    try {
        if (index.row() != ds_.viewCurrentRow())
            ds_.setRecNo(index.row() + 1);
        ds_.edit();
        ds_.field(index.column()).setText(value.toString());
        return true;
    } catch (const SilentAbort&) {
        return false;
    } catch (const DataError&) {
        return false;
    }
}

} // namespace kasomir
