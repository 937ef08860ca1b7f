#pragma once

#include "core/Controls.h"

#include <QString>
#include <QVector>

namespace kasomir {

class DataSet;

// A read-only grid over a dataset, whole rows selected: which fields it shows, with their
// titles and widths, and the row the user clicks or picks. The rows and the current row are
// the dataset's own.
class DataGrid : public Control {
    Q_OBJECT
public:
    struct Column {
        QString field;
        QString title; // empty: the field's display label
        int width = 0; // 0: the window's choice
        bool visible = true;
    };

    DataGrid(DataSet& dataSet, QVector<Column> columns) : dataSet_(dataSet), columns_(std::move(columns)) {}

    DataSet& dataSet() const { return dataSet_; }
    // The fields listed here are laid out as given; any other field is not shown.
    const QVector<Column>& columns() const { return columns_; }

    // The user clicked the row (from 0) or picked it (Enter, double click): it becomes the
    // dataset's current row, then clicked or picked follows. Nothing happens while the grid
    // is disabled or for a row that is not there.
    void click(int row);
    void pick(int row);

signals:
    void clicked();
    void picked();

private:
    bool moveTo(int row);

    DataSet& dataSet_;
    QVector<Column> columns_;
};

} // namespace kasomir
