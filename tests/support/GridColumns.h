#pragma once

#include "data/DBGrid.h"
#include "data/DataSet.h"

#include <QHeaderView>
#include <QStyle>
#include <QTableView>

#include <gtest/gtest.h>

namespace kasomir::test {

// No shown column of a data-aware grid cuts its title, nor (unless it gives way to the others)
// the widest value its field can hold or any value it shows, measured with the grid's fonts.
inline void expectNoColumnCut(const QTableView& view, const DBGrid& grid)
{
    for (int c = 0; c < grid.columns().size(); ++c) {
        if (view.isColumnHidden(c))
            continue;
        const DBGridColumn& column = grid.columns()[c];
        const std::string name = column.field.toStdString();
        const int width = view.columnWidth(c);
        EXPECT_GE(width, view.horizontalHeader()->sectionSizeHint(c)) << "the title of " << name;
        if (column.givesWay)
            continue;
        // What an item shows of a text: its cell less the grid line and the text margins.
        const int room = width - 1 - 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
        const auto whole = [&](const QString& text) {
            return view.fontMetrics().elidedText(text, Qt::ElideRight, room) == text
                && view.fontMetrics().boundingRect(text).width() <= room;
        };
        const Field* field = grid.dataSet().findField(column.field);
        ASSERT_NE(field, nullptr) << name;
        EXPECT_TRUE(whole(widestGridText(*field))) << "the widest value of " << name;
        for (int row = 0; row < view.model()->rowCount(); ++row) {
            const QString text = view.model()->index(row, c).data().toString();
            EXPECT_TRUE(whole(text)) << name << " \"" << text.toStdString() << '"';
        }
    }
}

} // namespace kasomir::test
