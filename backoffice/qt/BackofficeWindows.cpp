/*
 * Ties four back-office window classes to the model classes they show, each pair under a name, so
 * that the dialog service can be given a window for a model without the models knowing about Qt
 * widgets.
 */
#include "backoffice/qt/BackofficeWindows.h"

#include "backoffice/qt/CeneWindow.h"
#include "backoffice/qt/KatalogWindow.h"
#include "backoffice/qt/SastavnicaWindow.h"
#include "backoffice/qt/SifarniciWindow.h"
#include "dialogs/qt/QtDialogService.h"

namespace kasomir {

void registerBackofficeWindows(QtDialogService& service)
{
    service.registerWindow<KatalogWindow, KatalogArtikala>(QStringLiteral("TfrmArtMain"));
    service.registerWindow<SastavnicaWindow, TfrmSastavnica>(QStringLiteral("TfrmSastavnica"));
    service.registerWindow<CeneWindow, TFrmCene>(QStringLiteral("TFrmCene"));
    service.registerWindow<SifarniciWindow, TfrmSifarnici>(QStringLiteral("TfrmSifarnici"));
}

} // namespace kasomir
