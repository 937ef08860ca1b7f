/*
 * Connects a DataGrid and its dataset to a QTableView in both directions. A read-only item model
 * serves the dataset's rows, and its resets and the dataset's currentRowChanged set the view's
 * selection again, while clicks, double clicks and Enter go back to the grid as row numbers.
 * Dataset fields and grid columns are matched by name, so the layout is worked out again after
 * each model reset.
 */
#include "frontoffice/restoran/qt/DataGridBinding.h"

#include "core/bind/Bind.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>

namespace kasomir {

namespace {

// The dataset's rows, read-only, headed by the grid's own titles.
class GridModel : public DataSetModel {
public:
    GridModel(DataGrid& grid, QObject* parent) : DataSetModel(grid.dataSet(), parent), grid_(grid) {}

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role == Qt::DisplayRole && orientation == Qt::Horizontal)
            if (const DataGrid::Column* c = column(section); c && !c->title.isEmpty())
                return c->title;
        return DataSetModel::headerData(section, orientation, role);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return DataSetModel::flags(index) & ~Qt::ItemIsEditable;
    }
    // Matches by field name, ignoring case. Null means a section outside the dataset's fields or a
    // field the grid does not list; headerData then falls back on the base model and layOut hides
    // the column.
    const DataGrid::Column* column(int section) const
    {
        if (section < 0 || section >= grid_.dataSet().fieldCount())
            return nullptr;
        const QString name = grid_.dataSet().field(section).name();
        for (const DataGrid::Column& c : grid_.columns())
            if (c.field.compare(name, Qt::CaseInsensitive) == 0)
                return &c;
        return nullptr;
    }

private:
    DataGrid& grid_;
};

// Enter on the view picks its current row.
class PickOnEnter : public QObject {
public:
    PickOnEnter(DataGrid& grid, QTableView* view) : QObject(view), grid_(grid), view_(view) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        // Without a current index row() is -1, and pick receives that.
        grid_.pick(view_->currentIndex().row());
        return true;
    }

private:
    DataGrid& grid_;
    QTableView* view_;
};

void layOut(GridModel* model, QTableView* view)
{
    for (int col = 0; col < model->columnCount(); ++col) {
        const DataGrid::Column* c = model->column(col);
        view->setColumnHidden(col, !c || !c->visible);
        if (c && c->width > 0)
            view->setColumnWidth(col, c->width);
    }
}

void showCurrentRow(DataSet& ds, QTableView* view)
{
    // recNo counts from 1 and the view from 0, so record 1 selects row 0; a recNo of 0, or one
    // beyond the model's rows, clears the selection.
    const int row = ds.recNo() - 1;
    if (row >= 0 && row < view->model()->rowCount())
        view->selectRow(row);
    else
        view->clearSelection();
}

} // namespace

void bind(DataGrid& m, QTableView* view)
{
    // The cast picks the overload for Control; without it this function would call itself without
    // end.
    bind(static_cast<const Control&>(m), view);
    auto* model = new GridModel(m, view);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(22);
    layOut(model, view);
    showCurrentRow(m.dataSet(), view);
    // Connected after setModel, so it runs after the view's own handling of the reset, which drops
    // the selection that is restored here.
    QObject::connect(model, &QAbstractItemModel::modelReset, view, [&m, model, view] {
        layOut(model, view);
        showCurrentRow(m.dataSet(), view);
    });
    QObject::connect(&m.dataSet(), &DataSet::currentRowChanged, view, [&m, view] { showCurrentRow(m.dataSet(), view); });
    QObject::connect(view, &QTableView::clicked, &m, [&m](const QModelIndex& i) { m.click(i.row()); });
    QObject::connect(view, &QTableView::doubleClicked, &m, [&m](const QModelIndex& i) { m.pick(i.row()); });
    view->installEventFilter(new PickOnEnter(m, view));
}

} // namespace kasomir
