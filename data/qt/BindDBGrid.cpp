#include "data/qt/BindDBGrid.h"

#include "core/SilentAbort.h"
#include "core/bind/Bind.h"
#include "data/DataError.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>

namespace kasomir {

namespace {

// The editor of a column with a pick list: a drop-down of its values.
class PickListDelegate : public QStyledItemDelegate {
public:
    PickListDelegate(QStringList values, QObject* parent) : QStyledItemDelegate(parent), values_(std::move(values)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        box->addItems(values_);
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        static_cast<QComboBox*>(editor)->setCurrentText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }

private:
    QStringList values_;
};

// A dataset operation started by a key: a refusal of the table rules has shown its message.
template <class F>
void guarded(F&& work)
{
    try {
        work();
    } catch (const SilentAbort&) {
    } catch (const DataError&) {
    }
}

// The grid's keys: Enter picks the row of a read-only grid; the others edit rows.
class RowKeys : public QObject {
public:
    RowKeys(DBGrid& model, QTableView* view) : QObject(view), model_(model), view_(view) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (model_.readOnly()) {
            if (key != Qt::Key_Return && key != Qt::Key_Enter)
                return false;
            model_.pick(view_->currentIndex().row());
            return true;
        }
        DataSet& ds = model_.dataSet();
        if (model_.insertsRows()
            && (key == Qt::Key_Insert
                || (key == Qt::Key_Down && ds.state() != DataSetState::Insert
                    && view_->currentIndex().row() == view_->model()->rowCount() - 1))) {
            guarded([&] { ds.insert(); });
            return true;
        }
        if (key == Qt::Key_Escape && ds.editing()) {
            ds.cancel();
            return true;
        }
        return false;
    }

private:
    DBGrid& model_;
    QTableView* view_;
};

// The width a column needs so that neither its title nor the widest value of its field is cut.
int neededWidth(const DBGrid& model, QTableView* view, int column)
{
    const Field* field = model.dataSet().findField(model.columns()[column].field);
    // The item's text margins, the grid line and room for the text layout's rounding.
    const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 1 + 4;
    const int value = field ? view->fontMetrics().horizontalAdvance(widestGridText(*field)) + margin : 0;
    return std::max(value, view->horizontalHeader()->sectionSizeHint(column));
}

// Every shown column as wide as its title and its widest value; the columns that give way
// share what the others leave of the grid's width.
void layOutColumns(const DBGrid& model, QTableView* view)
{
    int fixed = 0;
    int givingWay = 0;
    for (int c = 0; c < model.columns().size(); ++c) {
        const DBGridColumn& column = model.columns()[c];
        view->setColumnHidden(c, !column.visible);
        if (!column.visible)
            continue;
        if (column.givesWay) {
            ++givingWay;
            continue;
        }
        const int width = std::max(column.width, neededWidth(model, view, c));
        view->setColumnWidth(c, width);
        fixed += width;
    }
    if (givingWay == 0)
        return;
    const int share = (view->viewport()->width() - fixed) / givingWay;
    for (int c = 0; c < model.columns().size(); ++c)
        if (model.columns()[c].visible && model.columns()[c].givesWay)
            view->setColumnWidth(c, std::max(share, view->horizontalHeader()->sectionSizeHint(c)));
}

// Lays the columns out again when the grid's room (a vertical scroll bar comes or goes) or its
// font changes.
class ColumnRoom : public QObject {
public:
    ColumnRoom(const DBGrid& model, QTableView* view) : QObject(view), model_(model), view_(view) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)
            layOutColumns(model_, view_);
        return false;
    }

private:
    const DBGrid& model_;
    QTableView* view_;
};

void showCurrentRow(DBGrid& model, QTableView* view)
{
    const int row = model.dataSet().viewCurrentRow();
    if (row < 0 || row == view->currentIndex().row())
        return;
    // The view scrolls to the current cell only when its column is shown.
    int column = std::max(view->currentIndex().column(), 0);
    while (column + 1 < view->model()->columnCount() && view->isColumnHidden(column))
        ++column;
    view->setCurrentIndex(view->model()->index(row, column));
}

} // namespace

void bind(DBGrid& model, QTableView* view)
{
    bind(static_cast<const Control&>(model), view);
    auto* items = new DataSetModel(model, view);
    view->setModel(items);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    const auto showMode = [&model, view] {
        view->setSelectionBehavior(model.readOnly() ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
        view->setEditTriggers(model.readOnly() ? QAbstractItemView::NoEditTriggers
                                               : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                                     | QAbstractItemView::AnyKeyPressed);
    };
    const auto showColumns = [&model, view] { layOutColumns(model, view); };
    showMode();
    showColumns();
    for (int c = 0; c < model.columns().size(); ++c)
        if (!model.columns()[c].pickList.isEmpty())
            view->setItemDelegateForColumn(c, new PickListDelegate(model.columns()[c].pickList, view));
    QObject::connect(&model, &DBGrid::readOnlyChanged, view, showMode);
    QObject::connect(&model, &DBGrid::columnsChanged, view, showColumns);
    view->installEventFilter(new RowKeys(model, view));
    view->viewport()->installEventFilter(new ColumnRoom(model, view));

    DataSet& ds = model.dataSet();
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, view,
                     [&ds](const QModelIndex& current) {
                         if (current.isValid() && current.row() != ds.viewCurrentRow() && ds.active())
                             guarded([&] { ds.setRecNo(current.row() + 1); });
                     });
    QObject::connect(&ds, &DataSet::currentRowChanged, view, [&model, view] { showCurrentRow(model, view); });
    QObject::connect(view, &QTableView::clicked, &model, [&model](const QModelIndex& i) {
        if (model.readOnly())
            model.click(i.row());
    });
    QObject::connect(items, &QAbstractItemModel::modelReset, view, [&model, view, showColumns] {
        showColumns();
        showCurrentRow(model, view);
    });
    showCurrentRow(model, view);
}

} // namespace kasomir
