/*
 * Shows a DBGrid model as a table view and passes its title clicks and its Enter and Delete keys
 * to callbacks that a window may set. The constructor binds the model and installs a shading
 * delegate for the whole grid; setLookup then replaces that delegate in one column with a
 * drop-down editor. The view and its delegates hold plain references, so the grid model and the
 * list datasets must outlive them.
 */
#include "backoffice/qt/DBGridView.h"

#include "data/DataSet.h"
#include "data/qt/BindDBGrid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace kasomir {

namespace {

// A drop-down of another table's rows as "key - name", each stored as its key.
class LookupDelegate : public QStyledItemDelegate {
public:
    LookupDelegate(DataSet& list, QString keyField, QString nameField, QObject* parent)
        : QStyledItemDelegate(parent), list_(list), keyField_(std::move(keyField)), nameField_(std::move(nameField))
    {
    }

    // The list is built afresh whenever an editor opens, so rows added to the dataset since then
    // are offered the next time. The blank first entry stores an empty string, which lets the user
    // clear the cell. A row with key 5 and name Pica reads "5 - Pica" and carries "5" as its data.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        box->addItem(QString(), QString());
        const int key = list_.field(keyField_).index();
        const int name = list_.field(nameField_).index();
        for (int row = 0; row < list_.recordCount(); ++row) {
            const QString k = list_.viewValue(row, key).toString();
            box->addItem(k + QStringLiteral(" - ") + list_.viewValue(row, name).toString(), k);
        }
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        // findData returns -1 for a key that is not in the list, and max turns that into 0, the
        // blank entry. The cell's text is trimmed first, so "5  " still finds "5".
        box->setCurrentIndex(std::max(0, box->findData(index.data(Qt::EditRole).toString().trimmed())));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // Stores the key kept in the entry's data, not the text on display.
        model->setData(index, static_cast<QComboBox*>(editor)->currentData(), Qt::EditRole);
    }

private:
    DataSet& list_;
    QString keyField_;
    QString nameField_;
};

// Cells the user cannot edit in an editable grid are shaded.
class ShadedDelegate : public QStyledItemDelegate {
public:
    ShadedDelegate(const DBGrid& grid, QObject* parent) : QStyledItemDelegate(parent), grid_(grid) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // A grid that is read-only as a whole stays unshaded.
        if (!grid_.readOnly() && grid_.columns().value(index.column()).readOnly)
            option->backgroundBrush = QBrush(Qt::lightGray);
    }

private:
    const DBGrid& grid_;
};

} // namespace

DBGridView::DBGridView(DBGrid& grid, QWidget* parent) : QTableView(parent), grid_(grid)
{
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    mono.setBold(true);
    setFont(mono);
    setItemDelegate(new ShadedDelegate(grid, this));
    bind(grid, this);
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (onTitleClick)
            onTitleClick(column);
    });
}

void DBGridView::setLookup(const QString& field, DataSet& list, const QString& keyField, const QString& nameField)
{
    const int column = grid_.columnOf(field);
    // A column delegate takes precedence over the grid's own, so a look-up column is not shaded by
    // ShadedDelegate. A negative column leaves the grid as it was.
    if (column >= 0)
        setItemDelegateForColumn(column, new LookupDelegate(list, keyField, nameField, this));
}

void DBGridView::keyPressEvent(QKeyEvent* e)
{
    // While a cell editor is open, both keys keep their usual meaning. Otherwise a key is taken
    // over only when its callback is set, and Delete also needs a current cell.
    if (state() != QAbstractItemView::EditingState) {
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && onEnter) {
            onEnter();
            return;
        }
        if (e->key() == Qt::Key_Delete && onDelete && currentIndex().isValid()) {
            onDelete(grid_.columns().value(currentIndex().column()).field);
            return;
        }
    }
    QTableView::keyPressEvent(e);
}

} // namespace kasomir
