#pragma once

#include "reports/engine/Report.h"
#include "reports/engine/ReportViewer.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace kasomir::test {

// The report viewer of the tests: each preview generates the report twice, as the preview and
// then the print from it, and fails the test when the two differ.
class RecordingViewer : public report::ReportViewer {
public:
    void preview(report::Report& r) override
    {
        report::ReportDocument shown = r.generate();
        const report::ReportDocument printed = r.generate();
        EXPECT_EQ(shown.lines(), printed.lines()) << "the print differs from the preview";
        last = std::move(shown);
        ++previews;
        if (onPreview)
            onPreview(r);
    }

    report::ReportDocument last;
    int previews = 0;
    std::function<void(report::Report&)> onPreview;
};

} // namespace kasomir::test
