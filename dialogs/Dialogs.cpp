#include "Dialogs.h"

namespace kasomir {

Dialogs::Dialogs(DialogService& s, std::function<int()> modelKase) : service(s), Dialog(std::move(modelKase)) {}

void Dialogs::showMessage(const QString& naslov, const QString& tekst)
{
    DialogMain.Naslov.setCaption(naslov);
    DialogMain.tekst.setText(tekst);
    PrikaziDialogMain();
}

bool Dialogs::ask(const QString& naslov, const QString& tekst)
{
    DialogMain.Naslov.setCaption(naslov);
    DialogMain.tekst.setText(tekst);
    DialogMain.twoButtons = 1;
    PrikaziDialogMain();
    DialogMain.twoButtons = 0;
    return DialogMain.mainAnswer == 1;
}

} // namespace kasomir
