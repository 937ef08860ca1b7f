/*
 * Keeps a grid's read-only state and column layout, and signals changes so that whatever shows the
 * grid can follow them. The column setters share one lookup by field name; for a field the grid
 * does not have they change nothing and signal nothing.
 */
#include "data/DBGrid.h"

namespace kasomir {

void DBGrid::setReadOnly(bool on)
{
    if (readOnly_ == on)
        return;
    readOnly_ = on;
    emit readOnlyChanged(on);
}

int DBGrid::columnOf(const QString& field) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The pointer leads into columns_, so it is good only until that vector is next changed in size or
// replaced.
DBGridColumn* DBGrid::find(const QString& field)
{
    const int i = columnOf(field);
    return i < 0 ? nullptr : &columns_[i];
}

void DBGrid::setColumnWidth(const QString& field, int width)
{
    if (DBGridColumn* c = find(field)) {
        c->width = width;
        emit columnsChanged();
    }
}

void DBGrid::setColumnVisible(const QString& field, bool visible)
{
    if (DBGridColumn* c = find(field)) {
        c->visible = visible;
        emit columnsChanged();
    }
}

void DBGrid::setColumnReadOnly(const QString& field, bool readOnly)
{
    if (DBGridColumn* c = find(field)) {
        c->readOnly = readOnly;
        emit columnsChanged();
    }
}

} // namespace kasomir
