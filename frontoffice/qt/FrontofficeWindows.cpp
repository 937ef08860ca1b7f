/*
 * Links three model names to their dialogs: TForm3 and TForm4 share LoginWindow, which has a
 * constructor for either model type, and TForm5 gets Form5Window.
 */
#include "frontoffice/qt/FrontofficeWindows.h"

#include "dialogs/qt/QtDialogService.h"
#include "frontoffice/qt/Form5Window.h"
#include "frontoffice/TForm3.h"
#include "frontoffice/TForm4.h"
#include "frontoffice/qt/LoginWindow.h"

namespace kasomir {

void registerFrontofficeWindows(QtDialogService& service)
{
    service.registerWindow<Form5Window, TForm5>(QStringLiteral("TForm5"));
    service.registerWindow<LoginWindow, TForm3>(QStringLiteral("TForm3"));
    service.registerWindow<LoginWindow, TForm4>(QStringLiteral("TForm4"));
}

} // namespace kasomir
