/*
 * Ties each dialog name to its Qt window class and its model class in the dialog service. The
 * merge and rounds names repeat their models' windowName(), so change them together.
 */
#include "frontoffice/rastavljanje/qt/RastavljanjeWindows.h"

#include "dialogs/qt/QtDialogService.h"
#include "frontoffice/rastavljanje/qt/RastaviArtWindow.h"
#include "frontoffice/rastavljanje/qt/RastaviTureWindow.h"
#include "frontoffice/rastavljanje/qt/SpajanjeWindow.h"

namespace kasomir {

void registerRastavljanjeWindows(QtDialogService& service)
{
    service.registerWindow<SpajanjeWindow, TfrmSpajanje>(QStringLiteral("TfrmSpajanje"));
    service.registerWindow<RastaviArtWindow, TFrmRastaviArt>(QStringLiteral("TFrmRastaviArt"));
    service.registerWindow<RastaviTureWindow, TfrmRastaviTure>(QStringLiteral("TfrmRastaviTure"));
}

} // namespace kasomir
