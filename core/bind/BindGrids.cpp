/*
 * Shows grids and key-value lists in table widgets and carries row changes and edited values back
 * to the models. A change of size or items refills the whole table, while a change of one cell or
 * value touches that cell alone. Writes of cell text run with the widget's signals blocked,
 * because Qt reports a text set in code through the same itemChanged signal as a user's edit.
 */
#include "Bind.h"

#include "core/bind/ListKeys.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidget>

#include <algorithm>

namespace kasomir {

namespace {

void setCellText(QTableWidget* w, int row, int col, const QString& text, bool editable)
{
    QTableWidgetItem* item = w->item(row, col);
    // A cell gets its item on first use and keeps it, so editable counts just at that moment;
    // later calls replace the text.
    if (!item) {
        item = new QTableWidgetItem;
        if (!editable)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        w->setItem(row, col, item);
    }
    item->setText(text);
}

void showColWidth(const StringGrid& m, QTableWidget* w, int col)
{
    // A width of 0 or less leaves the column as the widget has it.
    if (m.colWidth(col) > 0)
        w->setColumnWidth(col, m.colWidth(col));
}

void showCurrentRow(const StringGrid& m, QTableWidget* w)
{
    // Keeps the user's current column when the row moves; with no current cell Qt gives -1, which
    // becomes column 0.
    if (m.rowCount() > 0 && m.colCount() > 0)
        w->setCurrentCell(m.row(), std::max(w->currentColumn(), 0));
}

// Everything of the grid at once; the widget's own signals stay silent meanwhile so that
// resizing cannot move the model's row.
void showGrid(const StringGrid& m, QTableWidget* w)
{
    const QSignalBlocker quiet(w);
    w->setRowCount(m.rowCount());
    w->setColumnCount(m.colCount());
    // The model's cell takes the column first, setCellText the row first.
    for (int r = 0; r < m.rowCount(); ++r)
        for (int c = 0; c < m.colCount(); ++c)
            setCellText(w, r, c, m.cell(c, r), false);
    for (int c = 0; c < m.colCount(); ++c)
        showColWidth(m, w, c);
    showCurrentRow(m, w);
}

void showItems(const KeyValueList& m, QTableWidget* w)
{
    const QSignalBlocker quiet(w);
    w->setColumnCount(2);
    w->setRowCount(m.count());
    for (int i = 0; i < m.count(); ++i) {
        setCellText(w, i, 0, m.key(i), false);
        setCellText(w, i, 1, m.value(i), true);
    }
    // A negative row means no row to show, and the widget's current cell stays as it is.
    if (m.row() >= 0)
        w->setCurrentCell(m.row(), std::max(w->currentColumn(), 0));
}

} // namespace

void bind(StringGrid& m, QTableWidget* w)
{
    bind(static_cast<const Control&>(m), w);
    w->setEditTriggers(QAbstractItemView::NoEditTriggers);
    w->setSelectionBehavior(QAbstractItemView::SelectRows);
    w->setSelectionMode(QAbstractItemView::SingleSelection);
    showGrid(m, w);
    QObject::connect(&m, &StringGrid::sizeChanged, w, [&m, w] { showGrid(m, w); });
    QObject::connect(&m, &StringGrid::cellChanged, w, [&m, w](int col, int row) {
        const QSignalBlocker quiet(w);
        setCellText(w, row, col, m.cell(col, row), false);
    });
    QObject::connect(&m, &StringGrid::colWidthChanged, w, [&m, w](int col) { showColWidth(m, w, col); });
    QObject::connect(&m, &StringGrid::rowChanged, w, [&m, w] { showCurrentRow(m, w); });
    // Qt reports row -1 when the table loses its current cell, and that is not passed on.
    QObject::connect(w, &QTableWidget::currentCellChanged, &m, [&m](int row) {
        if (row >= 0)
            m.setRow(row);
    });
}

void showFirstRowAsTitles(const StringGrid& m, QTableWidget* w)
{
    w->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    w->horizontalHeader()->show();
    const auto showTitles = [&m, w] {
        if (m.rowCount() == 0)
            return;
        // The title row is hidden, not removed, so row numbers stay equal on both sides: model row
        // 3 is still widget row 3.
        w->setRowHidden(0, true);
        w->setHorizontalHeaderLabels(m.rowCells(0));
    };
    showTitles();
    // Qt calls slots in the order they were connected, so after the grid's own bind the table is
    // already resized when the titles are set.
    QObject::connect(&m, &StringGrid::sizeChanged, w, showTitles);
    QObject::connect(&m, &StringGrid::cellChanged, w, [showTitles](int, int row) {
        if (row == 0)
            showTitles();
    });
}

void bind(KeyValueList& m, QTableWidget* w)
{
    bind(static_cast<const Control&>(m), w);
    doubleClickOnEnter(w);
    showItems(m, w);
    QObject::connect(&m, &KeyValueList::itemsChanged, w, [&m, w] { showItems(m, w); });
    QObject::connect(&m, &KeyValueList::valueChanged, w, [&m, w](int i) {
        // Unblocked, the new text would come back through itemChanged as a setValue call.
        const QSignalBlocker quiet(w);
        setCellText(w, i, 1, m.value(i), true);
    });
    QObject::connect(w, &QTableWidget::itemChanged, &m, [&m](QTableWidgetItem* item) {
        // Column 0 holds the keys, which are not written back.
        if (item->column() == 1)
            m.setValue(item->row(), item->text());
    });
    QObject::connect(&m, &KeyValueList::rowChanged, w, [&m, w] {
        const QSignalBlocker quiet(w);
        if (m.row() >= 0)
            w->setCurrentCell(m.row(), std::max(w->currentColumn(), 0));
    });
    QObject::connect(w, &QTableWidget::currentCellChanged, &m, [&m](int row) {
        if (row >= 0)
            m.setRow(row);
    });
}

} // namespace kasomir
