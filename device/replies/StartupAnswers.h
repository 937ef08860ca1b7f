#pragma once

#include <QString>

namespace kasomir {

class TForm1;

// What every model does with the answer to the start-up check.

// "Kasa nije fiskalizovana.Dalji rad je onemogucen!"
QString notFiscalisedText();

// The device is fiscalised: deviceReady := 1, "&KASA" and "&KASOMIR" enabled, and the
// configuration window closed when its OK ran the check.
void deviceFound(TForm1& link);

// The check failed: when the configuration window's OK ran it, a beep and DialogMain
// "GRESKA" with the text; at start-up the instructions window.
void startupCheckFailed(TForm1& link, const QString& tekst);

// A beep and DialogMain "GRESKA" with the text.
void showStartupError(TForm1& link, const QString& tekst);

} // namespace kasomir
