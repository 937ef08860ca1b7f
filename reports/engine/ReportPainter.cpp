#include "reports/engine/ReportPainter.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace kasomir::report {

namespace {

// Millimetres on the page to device pixels, from the device's paintable area's origin.
struct MmToDevice {
    double scale;
    QPointF origin;

    QRectF operator()(const QRectF& mm) const
    {
        return QRectF((mm.left() - origin.x()) * scale, (mm.top() - origin.y()) * scale, mm.width() * scale,
                      mm.height() * scale);
    }
};

MmToDevice mapping(QPainter& painter)
{
    auto* device = painter.device();
    QPointF origin;
    if (auto* paged = dynamic_cast<QPagedPaintDevice*>(device))
        origin = paged->pageLayout().paintRect(QPageLayout::Millimeter).topLeft();
    return {device->logicalDpiX() / 25.4, origin};
}

} // namespace

void preparePage(QPagedPaintDevice& device, QSizeF pageSizeMm)
{
    const QPageSize size(pageSizeMm, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    device.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

void paintPage(QPainter& painter, const ReportPage& page)
{
    const MmToDevice toDevice = mapping(painter);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 0.2 * toDevice.scale));
    for (const PlacedBand& band : page.bands) {
        for (const Cell& c : band.cells) {
            const QRectF r = toDevice(c.rect);
            if (c.line) {
                painter.drawLine(r.topLeft(), r.topRight());
            } else if (!c.image.isNull()) {
                const QSizeF fitted = QSizeF(c.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
                painter.drawImage(QRectF(r.topLeft(), fitted), c.image);
            } else if (!c.text.isEmpty()) {
                QFont font(QStringLiteral("DejaVu Sans"));
                font.setStyleHint(QFont::SansSerif);
                font.setPointSizeF(c.pointSize);
                font.setBold(c.bold);
                painter.setFont(font);
                painter.drawText(r, int(c.alignment | Qt::AlignVCenter | Qt::TextSingleLine), c.text);
            }
        }
    }
    painter.restore();
}

bool paintDocument(QPagedPaintDevice& device, const ReportDocument& doc)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    bool first = true;
    for (const ReportPage& page : doc.pages) {
        if (!first)
            device.newPage();
        first = false;
        paintPage(painter, page);
    }
    return painter.end();
}

bool writePdf(const ReportDocument& doc, const QString& path, QString* error)
{
    {
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly)) {
            if (error)
                *error = probe.errorString();
            return false;
        }
    }
    QPdfWriter writer(path);
    writer.setResolution(300);
    writer.setTitle(doc.title);
    writer.setCreator(QStringLiteral("Kasomir"));
    preparePage(writer, doc.pageSize);
    if (!paintDocument(writer, doc)) {
        if (error)
            *error = QStringLiteral("PDF file cannot be written: ") + path;
        QFile::remove(path);
        return false;
    }
    return true;
}

} // namespace kasomir::report
