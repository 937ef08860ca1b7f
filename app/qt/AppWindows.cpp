#include "app/qt/AppWindows.h"

#include "app/qt/GlavnaWindow.h"
#include "backoffice/racuni/qt/RacuniWindows.h"
#include "dialogs/qt/QtDialogService.h"
#include "frontoffice/qt/FrontofficeWindows.h"
#include "frontoffice/retail/qt/RetailWindow.h"
#include "settings/qt/SettingsWindows.h"

namespace kasomir {

void registerAppWindows(QtDialogService& service)
{
    registerSettingsWindows(service);
    registerFrontofficeWindows(service);
    registerRacuniWindows(service);
    service.registerWindow<GlavnaWindow, TGlavna>(QStringLiteral("TGlavna"));
    service.registerWindow<RetailWindow, TForm2>(QStringLiteral("TForm2"));
}

} // namespace kasomir
