#pragma once

#include "reports/engine/ReportViewer.h"

class QWidget;

namespace kasomir::report {

// The program's report viewer: the print preview of the report's pages, with printing to any
// printer the system knows and "Sacuvaj kao PDF". The preview, a print and a saved PDF each
// generate the report again.
class ReportPreview : public ReportViewer {
public:
    explicit ReportPreview(QWidget* owner = nullptr) : owner_(owner) {}
    void preview(Report& report) override;

private:
    QWidget* owner_;
};

} // namespace kasomir::report
