#include "frontoffice/qt/FrontofficeWindows.h"

#include "dialogs/qt/QtDialogService.h"
#include "frontoffice/qt/Form5Window.h"

namespace kasomir {

void registerFrontofficeWindows(QtDialogService& service)
{
    service.registerWindow<Form5Window, TForm5>(QStringLiteral("TForm5"));
}

} // namespace kasomir
