/*
 * Pairs each of the two window classes with its model class under the name by which the dialog
 * service knows them.
 */
#include "frontoffice/restoran/qt/RestoranWindows.h"

#include "dialogs/qt/QtDialogService.h"
#include "frontoffice/restoran/qt/OtvStoWindow.h"
#include "frontoffice/restoran/qt/RestoranWindow.h"

namespace kasomir {

void registerRestoranWindows(QtDialogService& service)
{
    service.registerWindow<RestoranWindow, TfrmRestoran>(QStringLiteral("TfrmRestoran"));
    service.registerWindow<OtvStoWindow, TfrmOtvSto>(QStringLiteral("TfrmOtvSto"));
}

} // namespace kasomir
