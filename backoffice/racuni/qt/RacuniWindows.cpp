/*
 * Pairs each dialog model type with the Qt window class that shows it, under the model's type name
 * as text.
 */
#include "backoffice/racuni/qt/RacuniWindows.h"

#include "backoffice/racuni/qt/RacuniWindow.h"
#include "backoffice/racuni/qt/RateWindow.h"
#include "dialogs/qt/QtDialogService.h"

namespace kasomir {

void registerRacuniWindows(QtDialogService& service)
{
    service.registerWindow<RacuniWindow, TfrmRacuni>(QStringLiteral("TfrmRacuni"));
    service.registerWindow<RateWindow, TfrmRate>(QStringLiteral("TfrmRate"));
}

} // namespace kasomir
