#pragma once

#include <QString>

namespace kasomir {

class DialogService;

// The file filter of the CSV dialogs in the dialog service's form: the system's filter
// "CSV fajlovi (*.csv)|*.csv|Svi fajlovi (*.*)|*.*" by its descriptions.
QString csvFilter();

// The open and save dialogs of the CSV exchange, proposing the file name; a chosen name
// without an extension that is no existing file gets the default extension "CSV". Empty when
// the user cancelled.
QString chooseCsvToRead(DialogService& service, const QString& proposedName);
QString chooseCsvToWrite(DialogService& service, const QString& proposedName);

} // namespace kasomir
