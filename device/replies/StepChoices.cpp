/*
 * Shows the shared dialog for a refused bill step and carries out what may follow it: closing the
 * dialog, stopping at a table or sending the step's record again.
 */
#include "device/replies/StepChoices.h"

#include "device/link/TForm1.h"

namespace kasomir {

void closeDialogIfShowing(TForm1& link)
{
    if (link.dialogs.Dialog.showing())
        link.dialogs.Dialog.close();
}

void showStepError(TForm1& link, const QString& tekst)
{
    TDialog& dialog = link.dialogs.Dialog;
    dialog.Naslov.setCaption(QStringLiteral("Greska!"));
    dialog.tekst.setText(tekst);
    // The dialog is shared with other messages, so both mode flags are set before it is shown.
    dialog.errorMode = 1;
    dialog.infoMode = 0;
    link.PrikaziDialog();
}

void stopAtTable(TForm1& link)
{
    link.dialogs.Dialog.BtnErrStop.setVisible(false);
    link.windows.enableTableWindows();
}

bool sendStepRecord(TForm1& link, racun& step)
{
    // The record's kind selects the command, so a caller must check the result: false means no
    // reply will follow from here.
    switch (step.vrsta) {
    case 100:
        link.Prijava(step);
        return true;
    case 200:
        link.ProdajaArt(step);
        return true;
    case 300:
        link.Placanje(step);
        return true;
    default:
        return false;
    }
}

} // namespace kasomir
