#pragma once

namespace kasomir::report {

class Report;

// Shows a report: the program's viewer is the print preview, from which the user prints (to
// any printer the system knows) or saves a PDF; each of those generates the report again.
// Screen models preview through this interface; tests put a recording viewer in its place.
class ReportViewer {
public:
    virtual ~ReportViewer() = default;
    // Returns when the user closes the preview.
    virtual void preview(Report& report) = 0;
};

} // namespace kasomir::report
