#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>

namespace kasomir::report {

enum class BandKind { Title, PageHeader, ColumnHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

// The kind's name: "Title", "PageHeader", "ColumnHeader", "GroupHeader", "Detail" ...
QString bandKindName(BandKind kind);

// One laid-out cell: where it lands on the page (mm from the page's top left) and what it shows.
struct Cell {
    QString name;
    QString text;
    QRectF rect;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool bold = false;
    double pointSize = 10;
    QImage image; // an image cell
    bool line = false; // a horizontal rule along the top of rect
};

// One printed band on a page.
struct PlacedBand {
    BandKind kind;
    QString name;
    double top = 0; // mm from the page's top edge
    double height = 0;
    int row = 0; // detail rows: the printed row's running number from 1; 0 for other bands
    QVector<Cell> cells;

    // The text of the cell of that name; empty when there is none.
    QString text(const QString& cellName) const;
    const Cell* cell(const QString& cellName) const;
    // The texts of its text cells, left to right.
    QStringList texts() const;
};

struct ReportPage {
    int number = 1;
    QVector<PlacedBand> bands;
};

// What a generation of a report prints: its pages, to be drawn or read.
struct ReportDocument {
    QSizeF pageSize{210, 297};
    QString title;
    QVector<ReportPage> pages;

    // Every printed band of that name, over all pages in print order.
    QVector<const PlacedBand*> bands(const QString& name) const;
    // Every printed band of that kind, over all pages in print order.
    QVector<const PlacedBand*> bands(BandKind kind) const;
    // Each printed band as one line: its name, then its texts joined by " | ".
    QStringList lines() const;
};

} // namespace kasomir::report
