#pragma once

#include "reports/engine/ReportDocument.h"

#include <QString>

class QPagedPaintDevice;
class QPainter;

namespace kasomir::report {

// Sets the device to a report's page size in mm (A4 portrait for every report), with no
// margins of its own: the report's margins are part of its layout.
void preparePage(QPagedPaintDevice& device, QSizeF pageSizeMm);

// Draws one page with a painter active on a paged device whose page is prepared.
void paintPage(QPainter& painter, const ReportPage& page);

// Draws every page on the device (a printer, the preview's printer or a PDF writer), a new
// device page for each; false when the device cannot be painted on.
bool paintDocument(QPagedPaintDevice& device, const ReportDocument& doc);

// Writes the document as a PDF file; false, with the reason in error, when it cannot.
bool writePdf(const ReportDocument& doc, const QString& path, QString* error = nullptr);

} // namespace kasomir::report
