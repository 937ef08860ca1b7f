#pragma once

#include "reports/engine/Report.h"

#include <QVector>

namespace kasomir {

class ModalModel;
class Scheduler;

namespace layouts {

// One column of a report: its element name, its caption in the column header, where it stands
// across the 190 mm between the margins, and what its detail cell shows: "#" the running row
// number, a dataset column in the number format (none: as the dataset shows it), or nothing
// (an empty text that the band's handler fills).
struct Column {
    QString name;
    QString caption;
    double left;
    double width;
    Qt::Alignment alignment = Qt::AlignLeft;
    QString field = {};
    QString format = {};
};

inline constexpr double RowHeight = 5.5;

// The title band: the report's title, centred and bold.
report::Band& addTitle(report::Report& r);
// "Strana:" and the page number at the right of a band ("Strana" without the colon on request).
void addPageNumber(report::Band& band, const QString& caption = QStringLiteral("Strana:"));
// "Datum: " and today's date, with "Vreme: " and the time of day when asked, at the left of a band.
void addToday(report::Band& band, Scheduler& clock, bool withTime);
// The captions of the columns in bold with a rule under them, in a band of its own or the given one.
void addCaptions(report::Band& band, const QVector<Column>& columns, double top = 0);
report::Band& addColumnHeader(report::Report& r, const QVector<Column>& columns);
// The detail band with a cell for each column.
report::Band& addDetail(report::Report& r, const QVector<Column>& columns);
// The summary band: a rule across the page, then the totals in bold one row below it (their
// rectangles' tops counted from that row).
report::Band& addSummary(report::Report& r, std::vector<report::Element> totals);
// The column's rectangle in a detail row.
QRectF cellRect(const Column& c, double top = 0, double height = RowHeight);
// Closes the dialog that asked for the report's parameters when it is still shown.
void closeAsker(ModalModel* asker);

} // namespace layouts
} // namespace kasomir
