/*
 * Keeps a grid's column layout, editing option and focused column, and turns navigator presses
 * into dataset operations. Column setters look the column up by field name and signal after
 * storing the value. The editing, focus and edit-button setters signal just when the value really
 * changes, so slots that set the same value again cause no loop.
 */
#include "backoffice/DBGrid.h"

#include "backoffice/KorakTabele.h"
#include "data/DataSet.h"

namespace kasomir {

int DBGrid::columnOf(const QString& field) const
{
    // Case is ignored, so "SIFRA" finds "sifra"; if a field appears twice, the first column wins.
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

DBGrid::Column* DBGrid::find(const QString& field)
{
    const int i = columnOf(field);
    return i < 0 ? nullptr : &columns_[i];
}

void DBGrid::setColumnWidth(const QString& field, int width)
{
    // A field the grid does not have is ignored, without a signal.
    if (Column* c = find(field)) {
        c->width = width;
        emit columnsChanged();
    }
}

void DBGrid::setColumnVisible(const QString& field, bool visible)
{
    if (Column* c = find(field)) {
        c->visible = visible;
        emit columnsChanged();
    }
}

void DBGrid::setColumnReadOnly(const QString& field, bool readOnly)
{
    if (Column* c = find(field)) {
        c->readOnly = readOnly;
        emit columnsChanged();
    }
}

void DBGrid::setEditing(bool on)
{
    if (editing_ == on)
        return;
    // Stored before the signal, so a slot that calls editing() reads the new value.
    editing_ = on;
    emit editingChanged(on);
}

void DBGrid::setSelectedIndex(int column)
{
    if (selected_ == column)
        return;
    selected_ = column;
    emit selectedIndexChanged(column);
}

void DBNavigator::setEditButtons(bool on)
{
    if (editButtons_ == on)
        return;
    editButtons_ = on;
    emit editButtonsChanged(on);
}

void DBNavigator::press(Btn button)
{
    if (!enabled() || !visible() || ((button == Insert || button == Delete) && !editButtons_))
        return;
    korakTabele([&] {
        switch (button) {
        case First: dataSet_.first(); break;
        case Prior: dataSet_.prior(); break;
        case Next: dataSet_.next(); break;
        case Last: dataSet_.last(); break;
        case Insert: dataSet_.insert(); break;
        case Delete:
            // An empty dataset is left alone unless an edit or insert is in progress.
            if (!dataSet_.isEmpty() || dataSet_.editing())
                dataSet_.remove();
            break;
        }
    });
}

} // namespace kasomir
