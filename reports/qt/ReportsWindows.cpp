/*
 * Tells the dialog service which window class goes with which model, under a name equal to the
 * model's class name.
 */
#include "reports/qt/ReportsWindows.h"

#include "dialogs/qt/QtDialogService.h"
#include "reports/qt/Form6Window.h"
#include "reports/qt/IzvestajiWindow.h"
#include "reports/qt/PrometWindow.h"

namespace kasomir {

void registerReportsWindows(QtDialogService& service)
{
    service.registerWindow<IzvestajiWindow, TfrmIzvestaji>(QStringLiteral("TfrmIzvestaji"));
    service.registerWindow<PrometWindow, TfrmPromet>(QStringLiteral("TfrmPromet"));
    service.registerWindow<Form6Window, TForm6>(QStringLiteral("TForm6"));
}

} // namespace kasomir
