/*
 * Ties each dialog name to its window class and to the model that window edits, so the service can
 * build both.
 */
#include "settings/qt/SettingsWindows.h"

#include "dialogs/qt/QtDialogService.h"
#include "settings/qt/KonfWindow.h"
#include "settings/qt/MemorandumWindow.h"

namespace kasomir {

void registerSettingsWindows(QtDialogService& service)
{
    service.registerWindow<KonfWindow, TFrmKonf>(QStringLiteral("TFrmKonf"));
    service.registerWindow<MemorandumWindow, TfrmMemorandum>(QStringLiteral("TfrmMemorandum"));
}

} // namespace kasomir
