#pragma once

#include "core/Controls.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace kasomir {

class DataSet;

// One column of a data-aware grid: the field it shows, its title (the field's display label
// when empty), whether the user may edit it, whether it is shown, the values its editor
// offers to pick from (none: typed text), its least width in pixels (it is widened to its
// title and its field's widest value), whether its title is right-aligned, and whether it
// gives way: takes the room the other columns leave in the grid, at least its title's width
// (a name in a window of fixed size).
struct DBGridColumn {
    DBGridColumn() = default;
    DBGridColumn(QString f, QString t = {}, bool ro = false, bool shown = true, QStringList picks = {}, int w = 0)
        : field(std::move(f)), title(std::move(t)), readOnly(ro), visible(shown), pickList(std::move(picks)), width(w)
    {
    }

    QString field;
    QString title;
    bool readOnly = false;
    bool visible = true;
    QStringList pickList;
    int width = 0;
    bool rightAligned = false;
    bool givesWay = false;
};

// A grid bound to a dataset: the dataset's rows, its current row, and the columns in order.
// Editing a cell edits the dataset's current row, which is posted when the grid moves to
// another row; a read-only grid edits nothing, selects whole rows and tells the row the user
// clicks or picks, and an editable one may be kept from adding rows. A window may switch the
// grid between the two and lay its columns out.
class DBGrid : public Control {
    Q_OBJECT
public:
    DBGrid(DataSet& dataSet, QVector<DBGridColumn> columns, bool readOnly = false)
        : dataSet_(dataSet), columns_(std::move(columns)), readOnly_(readOnly)
    {
    }

    DataSet& dataSet() const { return dataSet_; }
    const QVector<DBGridColumn>& columns() const { return columns_; }
    bool readOnly() const { return readOnly_; }
    bool insertsRows() const { return !readOnly_ && insertsRows_; }
    void setInsertsRows(bool on) { insertsRows_ = on; }
    void setReadOnly(bool on);

    // The column of that field (letter case ignored), -1 when the grid has none.
    int columnOf(const QString& field) const;
    void setColumnWidth(const QString& field, int width);
    void setColumnVisible(const QString& field, bool visible);
    void setColumnReadOnly(const QString& field, bool readOnly);

    // The user clicked the row (from 0) or picked it (Enter, or a double click where the
    // window takes one): it becomes the dataset's current row, then clicked or picked
    // follows. Nothing happens while the grid is disabled or hidden, or for a row that is not
    // there.
    void click(int row);
    void pick(int row);

signals:
    void readOnlyChanged(bool);
    void columnsChanged();
    void clicked();
    void picked();

private:
    DBGridColumn* find(const QString& field);
    bool moveTo(int row);

    DataSet& dataSet_;
    QVector<DBGridColumn> columns_;
    bool readOnly_;
    bool insertsRows_ = true;
};

} // namespace kasomir
