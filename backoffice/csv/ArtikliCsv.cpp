/*
 * Writes the article table out as CSV lines and rebuilds it from such a file, using the same
 * ten-field order both ways. Export formats every row of the current view first and writes the
 * file in one go at the end. Import reads the whole file before touching the table, then deletes
 * the view's rows and inserts the new ones inside allOrNothing, so a conversion error on any line
 * brings the old rows back.
 */
#include "backoffice/csv/AllOrNothing.h"
#include "core/csv/CSVGet.h"
#include "backoffice/csv/CsvDialogs.h"
#include "backoffice/csv/CsvExchange.h"
#include "core/csv/CsvFile.h"
#include "backoffice/csv/CsvNumbers.h"
#include "data/TfrmArtMain.h"
#include "dialogs/Dialogs.h"

namespace kasomir {

namespace {

// A field written unquoted, unless it holds the separator or a double quote and would
// otherwise be read back as other fields.
QString bareText(const QString& text)
{
    // With ";" as the separator, A;1 is quoted while A1 goes out bare.
    return text.contains(listSeparator()) || text.contains(u'"') ? csvQuoted(text) : text;
}

// One article as a line of Artikli.CSV, its values as the catalogue shows them.
QString articleLine(const DataSet& a, int row)
{
    const auto shown = [&](const char* name) {
        const Field& f = a.field(QLatin1String(name));
        return displayText(a.viewValue(row, f.index()), f.type(), f.scale());
    };
    return QStringList{bareText(shown("sifra")),      csvQuoted(shown("naziv")),    csvQuoted(shown("barkod")),
                       shown("cena"),                 shown("stopa"),                shown("lager"),
                       csvQuoted(shown("VRSTA")),    csvQuoted(shown("JM")),       csvQuoted(shown("SIFGRUPA")),
                       shown("MINLAG")}
        .join(listSeparator());
}

double numberOrZero(DialogService& service, const QString& text)
{
    // An empty price, stock or minimum counts as 0; other unreadable text ends the import with the
    // conversion error.
    return text.trimmed().isEmpty() ? 0.0 : csvNumberOrError(service, text);
}

} // namespace

void CsvExchange::btnAFSaveClick()
{
    const QString path = chooseCsvToWrite(dialogs_.service, QStringLiteral("Artikli.CSV"));
    if (path.isEmpty())
        return;
    Table& a = dm_.artikli;
    a.checkBrowseMode();
    QStringList lines;
    lines.reserve(a.recordCount());
    for (int row = 0; row < a.recordCount(); ++row)
        lines << articleLine(a, row);
    const QString error = writeCsvLines(path, lines);
    if (!error.isEmpty()) {
        dialogs_.service.error(error);
        return;
    }
    a.first();
    dialogs_.service.message(QStringLiteral("Uspesan upis"));
}

void CsvExchange::btnAFLoadClick()
{
    QStringList lines;
    if (!readChosen(QStringLiteral("Artikli.CSV"), lines))
        return;
    Table& a = dm_.artikli;
    DialogService& service = dialogs_.service;
    // All three tables are posted beforehand, and cancelled and read again if the import fails.
    allOrNothing(dialogs_, {&a, &dm_.sastavnica, &dm_.stost}, [&] {
        deleteView(a);
        for (const QString& line : lines) {
            const QString naziv = CSVGet(line, 2);
            // A line without a name is skipped whole, so its other fields are not checked either.
            if (naziv.isEmpty())
                continue;
            a.insert();
            setFileText(a.field("sifra"), CSVGet(line, 1));
            setFileText(a.field("naziv"), naziv);
            setFileText(a.field("barkod"), CSVGet(line, 3));
            a.field("cena").setValue(numberOrZero(service, CSVGet(line, 4)));
            a.field("lager").setValue(numberOrZero(service, CSVGet(line, 6)));
            a.field("MINLAG").setValue(numberOrZero(service, CSVGet(line, 10)));
            a.field("stopa").setValue(csvWholeNumberOrError(service, CSVGet(line, 5)));
            setFileText(a.field("VRSTA"), CSVGet(line, 7).trimmed());
            setFileText(a.field("JM"), CSVGet(line, 8).trimmed());
            setFileText(a.field("SIFGRUPA"), CSVGet(line, 9).trimmed());
        }
        // The last inserted row is still in editing here; storing it inside the work lets a
        // refusal undo the import too.
        a.checkBrowseMode();
    });
}

} // namespace kasomir
