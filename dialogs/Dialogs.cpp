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
    // Plain messages after this one must find twoButtons at 0, also when the showing ends in an exception.
    struct OneButtonAgain {
        TDialogMain& box;
        ~OneButtonAgain() { box.twoButtons = 0; }
    } restore{DialogMain};
    PrikaziDialogMain();
    return DialogMain.mainAnswer == 1;
}

} // namespace kasomir
