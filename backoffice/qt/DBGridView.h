#pragma once

#include "data/DBGrid.h"

#include <QTableView>

#include <functional>

namespace kasomir {

class DataSet;

// The grid widget of the back office's windows: a data-aware grid in the fixed-pitch bold
// face, whose column titles sort, whose look-up columns edit through a drop-down of another
// table's rows, and whose Enter and Delete keys go to the window.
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

private:
    DBGrid& grid_;
};

} // namespace kasomir
