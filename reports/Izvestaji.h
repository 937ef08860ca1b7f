#pragma once

#include "reports/TForm6.h"
#include "reports/TfrmIzvestaji.h"
#include "reports/TfrmPromet.h"
#include "reports/engine/ReportViewer.h"

namespace kasomir {

class Dialogs;
class Scheduler;
class TForm1;
class TfrmArtMain;

// The back office's database and device reports: the reports window, the date dialog and the
// best-sellers dialog with the reports they start, all shown through one report viewer.
class Izvestaji {
    // Hands every preview to the viewer the program sets (the print preview).
    struct Viewer : report::ReportViewer {
        report::ReportViewer* target = nullptr;
        void preview(report::Report& r) override
        {
            if (target)
                target->preview(r);
        }
    } viewer_;

public:
    Izvestaji(TfrmArtMain& dm, Dialogs& dialogs, TForm1& link, Scheduler& clock);

    // The viewer every report is shown in; the Qt program sets the print preview.
    void setViewer(report::ReportViewer* viewer) { viewer_.target = viewer; }

    TfrmPromet frmPromet;
    TForm6 Form6;
    TfrmIzvestaji frmIzvestaji;
};

} // namespace kasomir
