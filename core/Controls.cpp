/*
 * Holds control states and announces their changes. A setter returns when the new value equals the
 * held one, and otherwise stores it before it emits. A widget bound both ways therefore does not
 * send a change round in a loop, and a slot that reads the control back finds the new value.
 */
#include "Controls.h"

namespace kasomir {

void Control::setEnabled(bool on)
{
    if (enabled_ == on)
        return;
    enabled_ = on;
    emit enabledChanged(on);
}

void Control::setVisible(bool on)
{
    if (visible_ == on)
        return;
    visible_ = on;
    emit visibleChanged(on);
}

void Control::setLeft(int x)
{
    if (left_ == x)
        return;
    left_ = x;
    emit leftChanged(x);
}

void TextField::setText(const QString& t)
{
    // Cut before the comparison: with a limit of 3, setting "abcd" over "abc" changes nothing and
    // emits nothing.
    const QString cut = maxLength_ > 0 ? t.left(maxLength_) : t;
    if (text_ == cut)
        return;
    text_ = cut;
    emit textChanged(text_);
}

void TextField::setReadOnly(bool on)
{
    if (readOnly_ == on)
        return;
    readOnly_ = on;
    emit readOnlyChanged(on);
}

void TextField::setMaxLength(int n)
{
    if (maxLength_ == n)
        return;
    maxLength_ = n;
    emit maxLengthChanged(n);
    // Applies the new limit to the text already held: a limit of 3 turns "abcde" into "abc", and
    // textChanged follows just when something was cut.
    setText(text_);
}

void Label::setCaption(const QString& c)
{
    if (caption_ == c)
        return;
    caption_ = c;
    emit captionChanged(c);
}

void Button::setCaption(const QString& c)
{
    if (caption_ == c)
        return;
    caption_ = c;
    emit captionChanged(c);
}

void Button::click()
{
    if (enabled() && visible())
        emit clicked();
}

void CheckBox::setChecked(bool on)
{
    if (checked_ == on)
        return;
    checked_ = on;
    emit checkedChanged(on);
}

void StringGrid::setSize(int rows, int cols)
{
    rows = std::max(rows, 0);
    cols = std::max(cols, 0);
    if (rows == rows_ && cols == cols_)
        return;
    QVector<QString> cells(rows * cols);
    // The index of a cell depends on the column count, so cells are copied one by one: going from
    // 2 to 3 columns moves the first cell of row 1 from index 2 to 3. Cells outside the common
    // area are dropped or start empty.
    for (int r = 0; r < std::min(rows, rows_); ++r)
        for (int c = 0; c < std::min(cols, cols_); ++c)
            cells[r * cols + c] = cells_[r * cols_ + c];
    cells_ = std::move(cells);
    widths_.resize(cols);
    rows_ = rows;
    cols_ = cols;
    // Keeps the current row inside the grid: row 4 becomes 2 when 3 rows remain, and 0 when none
    // do.
    if (row_ >= rows_)
        row_ = std::max(rows_ - 1, 0);
    emit sizeChanged();
}

QString StringGrid::cell(int col, int row) const
{
    if (col < 0 || col >= cols_ || row < 0 || row >= rows_)
        return {};
    return cells_[row * cols_ + col];
}

void StringGrid::setCell(int col, int row, const QString& text)
{
    if (col < 0 || col >= cols_ || row < 0 || row >= rows_)
        return;
    QString& c = cells_[row * cols_ + col];
    if (c == text)
        return;
    c = text;
    emit cellChanged(col, row);
}

QStringList StringGrid::rowCells(int row) const
{
    QStringList out;
    for (int c = 0; c < cols_; ++c)
        out << cell(c, row);
    return out;
}

void StringGrid::clearRow(int row)
{
    // Goes through setCell, so just the cells that held text emit cellChanged, and a row outside
    // the grid does nothing.
    for (int c = 0; c < cols_; ++c)
        setCell(c, row, {});
}

void StringGrid::setRow(int row)
{
    if (row < 0 || row >= rows_ || row == row_)
        return;
    row_ = row;
    emit rowChanged(row);
}

int StringGrid::colWidth(int col) const { return widths_.value(col, 0); }

void StringGrid::setColWidth(int col, int width)
{
    if (col < 0 || col >= cols_ || widths_[col] == width)
        return;
    widths_[col] = width;
    emit colWidthChanged(col);
}

QString KeyValueList::valueOf(const QString& key) const
{
    for (const auto& [k, v] : items_)
        if (k == key)
            return v;
    return {};
}

void KeyValueList::setValue(int i, const QString& value)
{
    if (i < 0 || i >= count() || items_[i].second == value)
        return;
    items_[i].second = value;
    emit valueChanged(i);
}

void KeyValueList::append(const QString& key, const QString& value)
{
    items_.append({key, value});
    emit itemsChanged();
}

void KeyValueList::clear()
{
    if (items_.isEmpty())
        return;
    items_.clear();
    // Otherwise the old position would come back once the list is filled again.
    row_ = 0;
    emit itemsChanged();
}

void KeyValueList::remove(int i)
{
    if (i < 0 || i >= count())
        return;
    items_.remove(i);
    emit itemsChanged();
    // row_ itself is not moved, because row() limits it to the list: with row_ at 2 of three rows,
    // removing the last gives 1. The signal goes out even when the number stays the same, as
    // another pair may now stand there; it carries -1 once the list is empty.
    emit rowChanged(row());
}

void KeyValueList::setRow(int i)
{
    if (i < 0 || i >= count() || i == row_)
        return;
    row_ = i;
    emit rowChanged(i);
}

} // namespace kasomir
