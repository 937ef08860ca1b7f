#include "reports/engine/Report.h"
#include "reports/qt/ReportPreview.h"

#include <QAction>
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

} // namespace
} // namespace kasomir::report
