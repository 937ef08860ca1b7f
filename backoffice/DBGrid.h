#pragma once

#include "core/Controls.h"

#include <QStringList>
#include <QVector>

namespace kasomir {

class DataSet;

// A grid bound to a dataset of the data module: its columns with their titles and layout,
// and its editing option. With editing on the rows are typed into the grid (edit mode);
// with it off the grid is read-only and selects whole rows (picker mode). The current row
// is the dataset's own.
class DBGrid : public Control {
    Q_OBJECT
public:
    struct Column {
        Column() = default;
        Column(QString fieldName, QString titleText) : field(std::move(fieldName)), title(std::move(titleText)) {}
        QString field;
        QString title;
        int width = 0;          // pixels; 0 leaves it to the grid
        bool visible = true;
        bool readOnly = false;
        bool rightAligned = false;
        QStringList pickList;   // the drop-down choices of the cell, when it has some
    };

    DBGrid(DataSet& dataSet, QVector<Column> columns) : dataSet_(dataSet), columns_(std::move(columns)) {}

    DataSet& dataSet() const { return dataSet_; }
    const QVector<Column>& columns() const { return columns_; }
    // The column of that field, -1 when the grid has none.
    int columnOf(const QString& field) const;
    void setColumnWidth(const QString& field, int width);
    void setColumnVisible(const QString& field, bool visible);
    void setColumnReadOnly(const QString& field, bool readOnly);

    // dgEditing on and dgRowSelect off, or the other way round.
    bool editing() const { return editing_; }
    void setEditing(bool on);

    // The column that holds the focus (SelectedField), -1 when none.
    int selectedIndex() const { return selected_; }
    QString selectedField() const { return columns_.value(selected_).field; }
    void setSelectedIndex(int column);

signals:
    void columnsChanged();
    void editingChanged(bool);
    void selectedIndexChanged(int);

private:
    Column* find(const QString& field);

    DataSet& dataSet_;
    QVector<Column> columns_;
    bool editing_ = true;
    int selected_ = 0;
};

// The navigator of a grid's dataset: first, prior, next, last, insert and delete; delete
// asks no confirmation. Which buttons show is the window's choice.
class DBNavigator : public Control {
    Q_OBJECT
public:
    enum Btn { First, Prior, Next, Last, Insert, Delete };

    explicit DBNavigator(DataSet& dataSet) : dataSet_(dataSet) {}
    bool editButtons() const { return editButtons_; }
    // Insert and delete shown besides the four moves.
    void setEditButtons(bool on);
    // A press as the user makes it; a refusal of the table rules ends it after their message.
    void press(Btn button);

signals:
    void editButtonsChanged(bool);

private:
    DataSet& dataSet_;
    bool editButtons_ = true;
};

} // namespace kasomir
