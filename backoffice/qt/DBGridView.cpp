#include "backoffice/qt/DBGridView.h"

#include "backoffice/KorakTabele.h"
#include "core/bind/Bind.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"

#include <QAbstractProxyModel>
#include <QColor>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace kasomir {

namespace {

// The dataset's fields in the grid's columns.
class GridColumns : public QAbstractProxyModel {
public:
    GridColumns(DBGrid& grid, QObject* parent) : QAbstractProxyModel(parent), grid_(grid)
    {
        auto* source = new DataSetModel(grid.dataSet(), this);
        setSourceModel(source);
        connect(source, &QAbstractItemModel::modelReset, this, [this] {
            beginResetModel();
            endResetModel();
        });
        connect(source, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
            emit dataChanged(index(from.row(), 0), index(to.row(), columnCount() - 1));
        });
        connect(&grid, &DBGrid::columnsChanged, this, [this] {
            beginResetModel();
            endResetModel();
        });
    }

    int fieldOf(int column) const
    {
        const Field* f = grid_.dataSet().findField(grid_.columns().value(column).field);
        return f ? f->index() : -1;
    }
    bool boolean(int column) const
    {
        const int f = fieldOf(column);
        return f >= 0 && grid_.dataSet().field(f).type() == FieldType::Boolean;
    }
    bool numeric(int column) const
    {
        const int f = fieldOf(column);
        if (f < 0)
            return false;
        const FieldType t = grid_.dataSet().field(f).type();
        return t == FieldType::Int16 || t == FieldType::Int32 || t == FieldType::Decimal || t == FieldType::Double;
    }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? QModelIndex() : createIndex(row, column);
    }
    QModelIndex parent(const QModelIndex&) const override { return {}; }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : sourceModel()->rowCount();
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(grid_.columns().size());
    }
    QModelIndex mapToSource(const QModelIndex& proxy) const override
    {
        if (!proxy.isValid() || fieldOf(proxy.column()) < 0)
            return {};
        return sourceModel()->index(proxy.row(), fieldOf(proxy.column()));
    }
    QModelIndex mapFromSource(const QModelIndex& source) const override
    {
        for (int c = 0; source.isValid() && c < columnCount(); ++c)
            if (fieldOf(c) == source.column())
                return index(source.row(), c);
        return {};
    }
    QVariant data(const QModelIndex& proxy, int role) const override
    {
        const DBGrid::Column column = grid_.columns().value(proxy.column());
        if (role == Qt::BackgroundRole && column.readOnly)
            return QColor(Qt::lightGray);
        if (role == Qt::TextAlignmentRole && numeric(proxy.column()))
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        if (boolean(proxy.column())) {
            if (role == Qt::CheckStateRole)
                return grid_.dataSet().viewValue(proxy.row(), fieldOf(proxy.column())).toBool() ? Qt::Checked
                                                                                                  : Qt::Unchecked;
            if (role == Qt::DisplayRole || role == Qt::EditRole)
                return {};
        }
        return QAbstractProxyModel::data(proxy, role);
    }
    bool setData(const QModelIndex& proxy, const QVariant& value, int role) override
    {
        if (role == Qt::CheckStateRole && boolean(proxy.column())) {
            DataSet& ds = grid_.dataSet();
            const int f = fieldOf(proxy.column());
            return korakTabele([&] {
                if (proxy.row() != ds.viewCurrentRow())
                    ds.setRecNo(proxy.row() + 1);
                ds.edit();
                ds.field(f).setValue(value.toInt() == Qt::Checked);
            });
        }
        return QAbstractProxyModel::setData(proxy, value, role);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal)
            return {};
        const DBGrid::Column column = grid_.columns().value(section);
        if (role == Qt::DisplayRole)
            return column.title;
        if (role == Qt::TextAlignmentRole && column.rightAligned)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& proxy) const override
    {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        const bool editable = grid_.editing() && !grid_.columns().value(proxy.column()).readOnly;
        if (editable)
            f |= boolean(proxy.column()) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
        return f;
    }

private:
    DBGrid& grid_;
};

// A drop-down list of choices, each stored as its key.
class ChoiceDelegate : public QStyledItemDelegate {
public:
    using Choices = std::function<QList<QPair<QString, QString>>()>;
    ChoiceDelegate(Choices choices, QObject* parent) : QStyledItemDelegate(parent), choices_(std::move(choices)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        for (const auto& [key, text] : choices_())
            box->addItem(text, key);
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        box->setCurrentIndex(std::max(0, box->findData(index.data(Qt::EditRole).toString().trimmed())));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, static_cast<QComboBox*>(editor)->currentData(), Qt::EditRole);
    }

private:
    Choices choices_;
};

} // namespace

DBGridView::DBGridView(DBGrid& grid, QWidget* parent) : QTableView(parent), grid_(grid)
{
    bind(static_cast<const Control&>(grid), this);
    setModel(new GridColumns(grid, this));
    verticalHeader()->setDefaultSectionSize(20);
    verticalHeader()->setFixedWidth(14);
    horizontalHeader()->setSectionsClickable(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    mono.setBold(true);
    setFont(mono);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (onTitleClick)
            onTitleClick(column);
    });
    connect(model(), &QAbstractItemModel::modelReset, this, [this] {
        showColumns();
        showCurrentRow();
    });
    connect(&grid.dataSet(), &DataSet::currentRowChanged, this, [this] { showCurrentRow(); });
    connect(&grid, &DBGrid::editingChanged, this, [this] { showMode(); });
    for (int c = 0; c < grid.columns().size(); ++c) {
        const QStringList pick = grid.columns()[c].pickList;
        if (pick.isEmpty())
            continue;
        setItemDelegateForColumn(c, new ChoiceDelegate([pick] {
            QList<QPair<QString, QString>> out;
            for (const QString& p : pick)
                out.append({p, p});
            return out;
        }, this));
    }
    showColumns();
    showMode();
    showCurrentRow();
}

void DBGridView::setLookup(const QString& field, DataSet& list, const QString& keyField, const QString& nameField)
{
    const int column = grid_.columnOf(field);
    if (column < 0)
        return;
    setItemDelegateForColumn(column, new ChoiceDelegate([&list, keyField, nameField] {
        QList<QPair<QString, QString>> out;
        out.append({QString(), QString()});
        const int key = list.field(keyField).index();
        const int name = list.field(nameField).index();
        for (int row = 0; row < list.recordCount(); ++row) {
            const QString k = list.viewValue(row, key).toString();
            out.append({k, k + QStringLiteral(" - ") + list.viewValue(row, name).toString()});
        }
        return out;
    }, this));
}

void DBGridView::showColumns()
{
    for (int c = 0; c < grid_.columns().size(); ++c) {
        const DBGrid::Column& column = grid_.columns()[c];
        setColumnHidden(c, !column.visible);
        if (column.width > 0)
            setColumnWidth(c, column.width);
    }
}

void DBGridView::showMode()
{
    setSelectionBehavior(grid_.editing() ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    setEditTriggers(grid_.editing() ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                          | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                                    : QAbstractItemView::NoEditTriggers);
}

void DBGridView::showCurrentRow()
{
    const int row = grid_.dataSet().viewCurrentRow();
    if (row < 0 || row >= model()->rowCount())
        return;
    following_ = true;
    setCurrentIndex(model()->index(row, std::max(0, currentIndex().column())));
    following_ = false;
}

void DBGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (current.isValid())
        grid_.setSelectedIndex(current.column());
    if (following_ || !current.isValid() || current.row() == grid_.dataSet().viewCurrentRow())
        return;
    DataSet& ds = grid_.dataSet();
    const int row = current.row();
    korakTabele([&] {
        if (row < ds.recordCount())
            ds.setRecNo(row + 1);
    });
    showCurrentRow();
}

void DBGridView::keyPressEvent(QKeyEvent* e)
{
    if (state() != QAbstractItemView::EditingState) {
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && onEnter) {
            onEnter();
            return;
        }
        if (e->key() == Qt::Key_Delete && onDelete) {
            onDelete(grid_.selectedField());
            return;
        }
        if (e->key() == Qt::Key_Insert && grid_.editing()) {
            korakTabele([this] { grid_.dataSet().insert(); });
            return;
        }
    }
    QTableView::keyPressEvent(e);
}

} // namespace kasomir
