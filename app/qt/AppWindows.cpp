#include "app/qt/AppWindows.h"

#include "app/qt/GlavnaWindow.h"
#include "dialogs/qt/QtDialogService.h"
#include "frontoffice/qt/FrontofficeWindows.h"
#include "settings/qt/SettingsWindows.h"

namespace kasomir {

void registerAppWindows(QtDialogService& service)
{
    registerSettingsWindows(service);
    registerFrontofficeWindows(service);
    service.registerWindow<GlavnaWindow, TGlavna>(QStringLiteral("TGlavna"));
}

} // namespace kasomir
