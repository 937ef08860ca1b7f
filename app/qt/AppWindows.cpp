/*
 * Tells the dialog service which Qt window class shows which model. Groups of windows register
 * through their own functions, and the three single windows are registered here directly. The
 * program's main calls this before it builds the program object, so the pairs are in place before
 * a modal window is asked for.
 */
#include "app/qt/AppWindows.h"

#include "app/qt/GlavnaWindow.h"
#include "backoffice/qt/BackofficeWindows.h"
#include "backoffice/artikli/qt/ArtikliWindow.h"
#include "backoffice/racuni/qt/RacuniWindows.h"
#include "dialogs/qt/QtDialogService.h"
#include "frontoffice/narudzbina/qt/NarudzbinaWindow.h"
#include "frontoffice/qt/FrontofficeWindows.h"
#include "frontoffice/rastavljanje/qt/RastavljanjeWindows.h"
#include "frontoffice/restoran/qt/RestoranWindows.h"
#include "frontoffice/retail/qt/RetailWindow.h"
#include "reports/qt/ReportsWindows.h"
#include "settings/qt/SettingsWindows.h"

namespace kasomir {

void registerAppWindows(QtDialogService& service)
{
    registerSettingsWindows(service);
    registerFrontofficeWindows(service);
    registerBackofficeWindows(service);
    registerRacuniWindows(service);
    registerReportsWindows(service);
    registerRestoranWindows(service);
    // The template pairs the window class with its model type; the string equals what
    // TGlavna::windowName() returns.
    service.registerWindow<GlavnaWindow, TGlavna>(QStringLiteral("TGlavna"));
    service.registerWindow<RetailWindow, TForm2>(QStringLiteral("TForm2"));
    registerNarudzbinaWindows(service);
    service.registerWindow<ArtikliWindow, TfrmArt>(QStringLiteral("TfrmArt"));
    registerRastavljanjeWindows(service);
}

} // namespace kasomir
