/*
 * Replaces the bill-of-materials rows in view with the file's lines, cutting texts to fixed widths
 * instead of refusing long ones.
 */
#include "backoffice/csv/AllOrNothing.h"
#include "core/csv/CSVGet.h"
#include "backoffice/csv/CsvExchange.h"
#include "backoffice/csv/CsvNumbers.h"
#include "data/TfrmArtMain.h"
#include "dialogs/Dialogs.h"

namespace kasomir {

void CsvExchange::sastavnicaLoad()
{
    QStringList lines;
    if (!readChosen(QStringLiteral("Sastavnica.CSV"), lines))
        return;
    Table& s = dm_.sastavnica;
    const bool done = allOrNothing(dialogs_, {&s}, [&] {
        deleteView(s);
        for (const QString& line : lines) {
            s.insert();
            setFileText(s.field("SIFRA"), CSVGet(line, 1).left(7));
            setFileText(s.field("SIFSAS"), CSVGet(line, 2).left(7));
            setFileText(s.field("NAZIV"), CSVGet(line, 3).left(36));
            // An empty quantity is a conversion error here, not 0, and it undoes the whole import,
            // the deletion of the old rows included.
            s.field("KOLICINA").setValue(csvNumberOrError(dialogs_.service, CSVGet(line, 4)));
        }
        s.checkBrowseMode();
    });
    // Lines stored under another parent leave the current article's list.
    if (done)
        s.requery();
}

} // namespace kasomir
