#pragma once

#include "backoffice/DBGrid.h"

#include <QTableView>

#include <functional>

namespace kasomir {

class DataSet;

// The widget of a DBGrid: the dataset's rows in the grid's columns, editable in edit mode,
// whole rows selected in picker mode, the dataset's current row as the current row. A row
// edited in the grid is posted when the grid moves to another row. Boolean fields show as
// check boxes, columns with a pick list or a look-up edit through a drop-down list.
class DBGridView : public QTableView {
    Q_OBJECT
public:
    DBGridView(DBGrid& grid, QWidget* parent);

    // The column's drop-down lists the rows of the list dataset as "key - name"; the key
    // is stored.
    void setLookup(const QString& field, DataSet& list, const QString& keyField, const QString& nameField);

    std::function<void()> onEnter;
    std::function<void(int column)> onTitleClick;
    // The Delete key in that column, instead of the grid's own.
    std::function<void(const QString& field)> onDelete;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void showColumns();
    void showMode();
    void showCurrentRow();

    DBGrid& grid_;
    bool following_ = false;
};

} // namespace kasomir
