/*
 * Opens the modal print preview and tests it from inside. The call to preview returns only when
 * the window closes, so each test sets a timer first, and the callback inspects and closes
 * whatever modal window is on top. Locals captured by reference carry the findings back to the
 * checks that follow preview.
 */
#include "reports/engine/Report.h"
#include "reports/qt/ReportPreview.h"

#include "data/DataError.h"

#include <QAction>
#include <QMessageBox>
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QTimer>

#include <gtest/gtest.h>

namespace kasomir::report {
namespace {

TEST(ReportPreviewWindow, ShowsTheGeneratedPagesWithPrintAndSaveAsPdf)
{
    Report r;
    r.title = QStringLiteral("Lager lista");
    int generations = 0;
    r.onStart = [&] { ++generations; };
    r.band(BandKind::Title, 10).add(Element::label("title", {0, 0, 190, 8}, "Lager lista", Qt::AlignHCenter));

    bool seen = false;
    // A zero delay still needs an event loop, so this runs once preview has one. A failed
    // ASSERT_NE leaves only the lambda, hence the check of seen afterwards.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        EXPECT_EQ(dialog->windowTitle(), "Lager lista");
        EXPECT_NE(dialog->findChild<QAction*>("SacuvajPdf"), nullptr);
        dialog->reject();
    });
    ReportPreview().preview(r);
    EXPECT_TRUE(seen);
    EXPECT_GE(generations, 1);
}

TEST(ReportPreviewWindow, AReportThatFailsToGenerateEndsWithTheErrorBox)
{
    Report r;
    r.onStart = [] { throw DataError(QStringLiteral("no such table: konobari")); };
    r.band(BandKind::Title, 10);

    QString error;
    int ticks = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            error = box->text();
            // Counts only while a modal window other than the box is up: 200 ticks of 5 ms allow
            // about a second.
            box->accept();
        } else if (modal && ++ticks > 200) {
            modal->close(); // the preview did not close itself
        }
    });
    watch.start(5);
    ReportPreview().preview(r);
    EXPECT_EQ(error, "no such table: konobari");
    EXPECT_LE(ticks, 200) << "the preview closes itself after the error";
}

} // namespace
} // namespace kasomir::report
