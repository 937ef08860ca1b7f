// kasomir: the point-of-sale program. Its working directory holds the settings
// "Konfiguracija.dat", the owner file "vlasnik.ini", the article mirror "artikli.dat" and the
// program's log "kasomir.log".

#include "app/KasomirProgram.h"
#include "app/SystemPorts.h"
#include "app/qt/AppWindows.h"
#include "app/qt/PocetnaWindow.h"
#include "app/qt/QtCursor.h"
#include "core/ProgramLog.h"
#include "core/RealScheduler.h"
#include "dialogs/qt/QtDialogService.h"
#include "frontoffice/qt/FreeTextWindow.h"
#include "reports/qt/ReportPreview.h"

#include <QApplication>
#include <QDir>
#include <QLocale>

int main(int argc, char** argv)
{
    using namespace kasomir;

    // Qt needs the application object before any widget is created.
    QApplication app(argc, argv);
    // Installed before the program object is built, so that messages logged during its
    // construction are caught too.
    installProgramLog(QDir::currentPath());
    QLocale::setDefault(QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia));

    // Locals are destroyed in reverse order, so the scheduler, the dialog service and the ports
    // outlive the program built on them.
    RealScheduler scheduler;
    QtDialogService dialogService;
    registerAppWindows(dialogService);
    SystemPorts ports;
    KasomirProgram program(scheduler, dialogService, ports, QDir::currentPath());
    QtCursor cursor;
    program.link.windows.cursor = &cursor;
    report::ReportPreview preview;
    // The invoice, the reports and the order window all get this one preview.
    program.preview = &preview;
    program.izvestaji.setViewer(&preview);
    program.frmNarudzbina.viewer = &preview;

    PocetnaWindow pocetna(program.frmPocetna);
    // Declared after pocetna and so destroyed before it, while the window passed to it still
    // exists.
    FreeTextWindow freeText(program.FrmFreeText, &pocetna);
    pocetna.show();
    return app.exec();
}
