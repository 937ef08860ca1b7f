/*
 * Carries the outcome of the start-up check to the windows: success unlocks the program, and
 * failure shows either an error or the instructions, depending on whether the configuration window
 * is open.
 */
#include "device/replies/StartupAnswers.h"

#include "device/link/TForm1.h"

namespace kasomir {

QString notFiscalisedText() { return QStringLiteral("Kasa nije fiskalizovana.Dalji rad je onemogucen!"); }

void deviceFound(TForm1& link)
{
    link.windows.start->deviceReady = 1;
    link.windows.startWindow->enableKasa();
    if (link.windows.configuration->isShowing())
        link.windows.configuration->close();
}

void startupCheckFailed(TForm1& link, const QString& tekst)
{
    // A showing configuration window is the only sign of who ran the check, so the text is dropped
    // when it is closed.
    if (link.windows.configuration->isShowing())
        showStartupError(link, tekst);
    else
        link.PrikaziUputstvo();
}

void showStartupError(TForm1& link, const QString& tekst)
{
    link.dialogs.service.beep();
    link.dialogs.DialogMain.Naslov.setCaption(QStringLiteral("GRESKA"));
    link.dialogs.DialogMain.tekst.setText(tekst);
    link.PrikaziDialogMain();
}

} // namespace kasomir
