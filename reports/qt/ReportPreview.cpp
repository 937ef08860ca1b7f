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

namespace kasomir::report {

void ReportPreview::preview(Report& report)
{
    QPrinter printer(QPrinter::HighResolution);
    preparePage(printer, report.pageSize);
    printer.setDocName(report.title);

    QWidget* owner = owner_ ? owner_ : QApplication::activeWindow();
    QPrintPreviewDialog dialog(&printer, owner);
    dialog.setObjectName(QStringLiteral("ReportPreview"));
    dialog.setWindowTitle(report.title.isEmpty() ? QStringLiteral("Pregled") : report.title);
    dialog.resize(900, 1000);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&report](QPrinter* target) { paintDocument(*target, report.generate()); });

    if (auto* toolBar = dialog.findChild<QToolBar*>()) {
        QAction* save = toolBar->addAction(QStringLiteral("Sacuvaj kao PDF"));
        save->setObjectName(QStringLiteral("SacuvajPdf"));
        QObject::connect(save, &QAction::triggered, &dialog, [&dialog, &report] {
            QString path = QFileDialog::getSaveFileName(&dialog, QStringLiteral("Sacuvaj kao PDF"),
                                                        QStringLiteral("Izvestaj.pdf"),
                                                        QStringLiteral("PDF fajlovi (*.pdf)"));
            if (path.isEmpty())
                return;
            if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
                path += QStringLiteral(".pdf");
            QString error;
            if (!writePdf(report.generate(), path, &error))
                QMessageBox::critical(&dialog, QStringLiteral("Greska"), error);
        });
    }
    dialog.exec();
}

} // namespace kasomir::report
