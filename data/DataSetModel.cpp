/*
 * Serves a dataset's rows to Qt views, either field by field or through the columns of a grid.
 * Reads, headers, flags and edits first turn the model column into a field index, where -1 means
 * that no field stands behind it. The model holds no cell values: it asks the dataset at each read
 * and turns the dataset's and grid's signals into model resets or cell changes. An edit moves the
 * dataset to the row, puts it in edit mode and then sets the field.
 */
#include "data/DataSetModel.h"

#include "core/SilentAbort.h"
#include "data/DataError.h"
#include "data/DataSet.h"

namespace kasomir {

// The other constructor runs first and makes the dataset connections; its handlers look at grid_
// when a signal arrives, so setting it afterwards is early enough. The grid is kept by address and
// must outlive the model's use.
DataSetModel::DataSetModel(const DBGrid& grid, QObject* parent) : DataSetModel(grid.dataSet(), parent)
{
    grid_ = &grid;
    const auto reset = [this] {
        beginResetModel();
        endResetModel();
    };
    connect(&grid, &DBGrid::columnsChanged, this, reset);
    connect(&grid, &DBGrid::readOnlyChanged, this, reset);
}

namespace {

// Variant is left out, so such a column keeps the view's default alignment even when it holds
// numbers.
bool numeric(FieldType t)
{
    return t == FieldType::Int16 || t == FieldType::Int32 || t == FieldType::Decimal || t == FieldType::Double;
}

} // namespace

DataSetModel::DataSetModel(DataSet& dataSet, QObject* parent) : QAbstractTableModel(parent), ds_(dataSet)
{
    connect(&ds_, &DataSet::rowsReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(&ds_, &DataSet::valueChanged, this, [this](int row, int field) {
        // The loop goes on after a match because two grid columns may show the same field.
        for (int column = 0; column < columnCount(); ++column)
            if (fieldIndex(column) == field)
                emit dataChanged(index(row, column), index(row, column));
    });
}

int DataSetModel::fieldIndex(int column) const
{
    if (!grid_)
        return column;
    // value() gives a default column for an index out of range, where [] would not be allowed.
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
    if (!index.isValid() || field < 0)
        return {};
    const Field& f = ds_.field(field);
    const FieldType type = f.type();
    QVariant value;
    try {
        value = ds_.viewValue(index.row(), field);
    } catch (const DataError&) {
        // A row that cannot be read (the database went away) shows empty.
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // A truth value shows as a check box; an edited number has no thousands separators.
        if (type == FieldType::Boolean)
            return {};
        // The editor's text goes back through Field::setText, whose number parser rejects group
        // separators, so 1234.5 at scale 2 is offered without grouping.
        return role == Qt::DisplayRole ? gridText(value, type, f.shownDecimals()) : displayText(value, type, f.scale());
    case Qt::CheckStateRole:
        return type == FieldType::Boolean ? QVariant(value.toBool() ? Qt::Checked : Qt::Unchecked) : QVariant();
    case Qt::TextAlignmentRole:
        return numeric(type) ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const int field = fieldIndex(section);
    if (role == Qt::TextAlignmentRole && orientation == Qt::Horizontal && grid_
        && grid_->columns().value(section).rightAligned)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    // The base class answers here, which numbers the rows in a vertical header from 1.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= columnCount() || field < 0)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (grid_ && !grid_->columns()[section].title.isEmpty())
        return grid_->columns()[section].title;
    return ds_.field(field).displayLabel();
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    const int field = fieldIndex(index.column());
    if (!editable(index.column()) || field < 0)
        return flags;
    // A truth value is checkable but not editable, so its cell opens no text editor.
    return flags | (ds_.field(field).type() == FieldType::Boolean ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int field = fieldIndex(index.column());
    // The field index is tested before ds_.field() is asked, since -1 is no field.
    const bool check = role == Qt::CheckStateRole && field >= 0 && ds_.field(field).type() == FieldType::Boolean;
    if (!index.isValid() || (role != Qt::EditRole && !check) || field < 0 || !editable(index.column()))
        return false;
    try {
        // Model rows count from 0 and record numbers from 1, so row 0 is record 1. Another cell of
        // the current row skips the move, since a move is what posts the row.
        if (index.row() != ds_.viewCurrentRow())
            ds_.setRecNo(index.row() + 1);
        ds_.edit();
        // Only Checked (2) means true; a partial check (1) is stored as false.
        if (check)
            ds_.field(field).setValue(value.toInt() == Qt::Checked);
        else
            ds_.field(field).setText(value.toString());
        return true;
    } catch (const SilentAbort&) {
        return false;
    } catch (const DataError&) {
        return false;
    }
}

} // namespace kasomir
