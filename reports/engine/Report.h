#pragma once

// The banded report engine: every printed report, ticket and invoice of the program is a
// Report. A report is a set of bands laid out top to bottom on A4 portrait pages, measured in
// millimetres; generate() walks the report's dataset and returns the laid-out pages, a model
// of bands and text cells that the painter draws (ReportPainter.h) and tests read.
//
// Usage:
//
//     Report r;
//     r.setDataSet(&data.QProdato);                 // detail rows; none for a one-band report
//     Band& title = r.band(BandKind::Title, 10);    // kind and height in mm
//     title.add(Element::label("title", {0, 0, 190, 8}, "Promet", Qt::AlignHCenter).bold());
//     Band& head = r.band(BandKind::PageHeader, 6);
//     head.add(Element::label("strana", {150, 0, 20, 5}, "Strana:"));
//     head.add(Element::pageNumber("page", {170, 0, 20, 5}));
//     Band& row = r.band(BandKind::Detail, 5);
//     row.add(Element::rowNumber("rbr", {0, 0, 10, 5}));
//     row.add(Element::field("naziv", {10, 0, 80, 5}, "NAZIV"));
//     row.add(Element::field("iznos", {150, 0, 40, 5}, "IZNOS", AmountFormat));
//     row.add(Element::expression("pdv", {110, 0, 40, 5}, [&] { return formatNumber(vat, AmountFormat); }));
//     row.beforePrint = [&](Band& b) { return keepRow(); };     // false: the row is not printed
//     Band& sum = r.band(BandKind::Summary, 6);
//     sum.add(Element::sum("total", {150, 0, 40, 5}, "IZNOS", AmountFormat));
//     r.onStart = [&] { vat = 0; };                  // runs at the start of EVERY generation
//     ReportDocument doc = r.generate();
//     doc.bands("Detail")[0]->text("naziv");      // what tests read: band, row, cell
//     viewer.preview(r);                            // a screen model shows it (ReportViewer.h)
//
// The program's viewer is report::ReportPreview (reports/qt/ReportPreview.h): the print preview,
// printing to any system printer and "Sacuvaj kao PDF". Drawing without a window:
// writePdf(r.generate(), path) or paintDocument(device, r.generate()) (ReportPainter.h).
// Handlers may throw (a failing look-up statement): the preview shows the error box.
//
// Rules: onStart and every beforePrint run again on each generate(), so a preview followed by
// a print gives the same pages (handlers reset their running totals in onStart). Sums and row
// numbers count printed detail rows; a sum in a group footer starts again at 0 for each group,
// one in the summary runs over the whole report. A group (addGroup) prints its header before
// the first row of each run of equal values of its column and its footer after the run's last
// row; rows of one group must follow each other in the dataset. The title prints once, after
// the first page header; the page header and the column header head every page; the page
// footer sits at the bottom of every page; the summary follows the last row. Numbers are
// formatted in the locale's regional form (QLocale()). A band's name is its kind's name
// unless set; element names identify cells in the pages.

#include "reports/engine/ReportDocument.h"

#include <QImage>
#include <QLocale>
#include <QMarginsF>
#include <QRectF>
#include <QString>
#include <QVariant>

#include <deque>
#include <functional>
#include <vector>

namespace kasomir {

class DataSet;

namespace report {

// The report's two number formats: amounts and quantities.
inline const QString AmountFormat = QStringLiteral("###,###,###,##0.00");
inline const QString QuantityFormat = QStringLiteral("###,###,###,##0.000");

// A number in a format of '#', '0', ',' and '.': the digits after the point are the decimals
// (rounded half away from zero), the '0's before it the least integer digits, and any ',' turns
// on thousands grouping; separators are the locale's. Text around the pattern is kept.
QString formatNumber(double value, const QString& format, const QLocale& locale = QLocale());

// One printed thing of a band: a text, a dataset column, a computed text, a sum, the page
// number, the row number, an image or a line. Its rectangle is in mm from the band's top left.
struct Element {
    enum class Kind { Label, Field, Expression, Sum, PageNumber, RowNumber, Image, Line };

    Kind kind = Kind::Label;
    QString name;
    QRectF rect;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool isBold = false;
    double pointSize = 10;
    // Label: its text, which band handlers may change before the band prints.
    QString text;
    // Field and Sum: the dataset column; Field, Sum: the number format (empty: as shown).
    QString column;
    QString format;
    // Expression: the text; Sum: the value added for each printed row (default: the column).
    std::function<QString()> textOf;
    std::function<double()> valueOf;
    QImage image;

    static Element label(const QString& name, QRectF rect, const QString& text, Qt::Alignment a = Qt::AlignLeft);
    static Element field(const QString& name, QRectF rect, const QString& column, const QString& format = {},
                         Qt::Alignment a = Qt::AlignLeft);
    static Element expression(const QString& name, QRectF rect, std::function<QString()> text,
                              Qt::Alignment a = Qt::AlignLeft);
    static Element sum(const QString& name, QRectF rect, const QString& column, const QString& format,
                       Qt::Alignment a = Qt::AlignRight);
    static Element sumOf(const QString& name, QRectF rect, std::function<double()> value, const QString& format,
                         Qt::Alignment a = Qt::AlignRight);
    static Element pageNumber(const QString& name, QRectF rect, Qt::Alignment a = Qt::AlignLeft);
    static Element rowNumber(const QString& name, QRectF rect, Qt::Alignment a = Qt::AlignLeft);
    static Element picture(const QString& name, QRectF rect, const QImage& image);
    // A horizontal rule along the top of the rectangle.
    static Element line(const QString& name, QRectF rect);

    Element& bold(bool on = true)
    {
        isBold = on;
        return *this;
    }
    Element& size(double pt)
    {
        pointSize = pt;
        return *this;
    }
};

struct Band {
    BandKind kind;
    double height; // mm
    QString name;
    std::vector<Element> elements;
    // Runs before the band prints, on every generation; false leaves the band out (a detail
    // row left out is not counted or summed).
    std::function<bool(Band&)> beforePrint;

    Element& add(Element e);
    // The element of that name; throws std::out_of_range when there is none.
    Element& element(const QString& name);
};

class Report {
public:
    Report() = default;
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // The rows of the detail band; without one the detail band prints once.
    void setDataSet(DataSet* data) { data_ = data; }
    DataSet* dataSet() const { return data_; }

    // Adds a band (Title, PageHeader, ColumnHeader, Detail, Summary, PageFooter: one each).
    Band& band(BandKind kind, double height, const QString& name = {});
    // A group on a dataset column, with its header and footer bands (either may be null).
    void addGroup(const QString& column, Band* header, Band* footer);
    // The band of that name; throws std::out_of_range when there is none.
    Band& bandNamed(const QString& name);

    // Page in mm: A4 portrait and 10 mm margins unless changed.
    QSizeF pageSize{210, 297};
    QMarginsF margins{10, 10, 10, 10};
    // The report's title, for the caller to set before a preview.
    QString title;

    // The start-of-report handler: runs first in every generation.
    std::function<void()> onStart;

    ReportDocument generate();

private:
    struct Group {
        QString column;
        Band* header;
        Band* footer;
    };

    std::deque<Band> bands_;
    std::vector<Group> groups_;
    DataSet* data_ = nullptr;
};

} // namespace report
} // namespace kasomir
