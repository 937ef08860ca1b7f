/*
 * Shows a report in Qt's print preview and adds a button that saves it as a PDF. The pages are not
 * kept: each paint request and each save calls generate() again, and a standard exception from it
 * is caught in the handler and shown as a message. A failed paint closes the preview, a failed
 * save leaves it open.
 */
#include "reports/qt/ReportPreview.h"

#include "reports/engine/Report.h"
#include "reports/engine/ReportPainter.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>

#include <exception>

namespace kasomir::report {

void ReportPreview::preview(Report& report)
{
    // Made before the dialog, which keeps a pointer to it, and so destroyed after it.
    QPrinter printer(QPrinter::HighResolution);
    preparePage(printer, report.pageSize);
    printer.setDocName(report.title);

    QWidget* owner = owner_ ? owner_ : QApplication::activeWindow();
    QPrintPreviewDialog dialog(&printer, owner);
    dialog.setObjectName(QStringLiteral("ReportPreview"));
    dialog.setWindowTitle(report.title.isEmpty() ? QStringLiteral("Pregled") : report.title);
    dialog.resize(900, 1000);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&report, &dialog](QPrinter* target) {
        // A report whose generation fails (a failing look-up statement) ends with the error box.
        try {
            paintDocument(*target, report.generate());
        } catch (const std::exception& e) {
            QMessageBox::critical(&dialog, QStringLiteral("Greska"), QString::fromStdString(e.what()));
            // Queued, so that the dialog closes after this paint handler has returned, not in the
            // middle of it.
            QMetaObject::invokeMethod(&dialog, &QDialog::reject, Qt::QueuedConnection);
        }
    });

    // The dialog's own tool bar; if none is found, the preview opens without the PDF button.
    if (auto* toolBar = dialog.findChild<QToolBar*>()) {
        QAction* save = toolBar->addAction(QStringLiteral("Sacuvaj kao PDF"));
        save->setObjectName(QStringLiteral("SacuvajPdf"));
        QObject::connect(save, &QAction::triggered, &dialog, [&dialog, &report] {
            QString path = QFileDialog::getSaveFileName(&dialog, QStringLiteral("Sacuvaj kao PDF"),
                                                        QStringLiteral("Izvestaj.pdf"),
                                                        QStringLiteral("PDF fajlovi (*.pdf)"));
            if (path.isEmpty())
                return;
            // "Dan.PDF" stays as it is, "Dan.1" becomes "Dan.1.pdf".
            if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
                path += QStringLiteral(".pdf");
            QString error;
            try {
                if (!writePdf(report.generate(), path, &error))
                    QMessageBox::critical(&dialog, QStringLiteral("Greska"), error);
            } catch (const std::exception& e) {
                QMessageBox::critical(&dialog, QStringLiteral("Greska"), QString::fromStdString(e.what()));
            }
        });
    }
    // Blocks until the dialog closes, so the references the handlers captured stay valid.
    dialog.exec();
}

} // namespace kasomir::report
