/*
 * Runs each exchange job under one error frame and holds the steps the imports share. A public
 * call goes through run to its worker, which gets its lines from readChosen and stores texts with
 * setFileText.
 */
#include "backoffice/csv/CsvExchange.h"

#include "backoffice/csv/CsvDialogs.h"
#include "core/csv/CsvFile.h"
#include "core/SilentAbort.h"
#include "data/DataError.h"
#include "data/DataSet.h"
#include "dialogs/Dialogs.h"

namespace kasomir {

CsvExchange::CsvExchange(TfrmArtMain& dm, Dialogs& dialogs) : dm_(dm), dialogs_(dialogs) {}

void CsvExchange::izvozArtikala() { run([this] { btnAFSaveClick(); }); }
void CsvExchange::uvozArtikala() { run([this] { btnAFLoadClick(); }); }
void CsvExchange::prijemRobe() { run([this] { BitBtn1Click(); }); }
void CsvExchange::uvozSastavnice() { run([this] { sastavnicaLoad(); }); }
void CsvExchange::uvozSifrarnika(Sifrarnik sifrarnik) { run([this, sifrarnik] { sifrarnikLoad(sifrarnik); }); }

void CsvExchange::run(const std::function<void()>& work)
{
    // Only a DataError is handled here; a SilentAbort passes on to runEvent. Failures inside
    // allOrNothing are already dealt with there, so this catches those outside it, such as a
    // failed export or query.
    runEvent([&] {
        try {
            work();
        } catch (const DataError& e) {
            dialogs_.service.error(e.message());
        }
    });
}

bool CsvExchange::readChosen(const QString& proposedName, QStringList& lines)
{
    const QString path = chooseCsvToRead(dialogs_.service, proposedName);
    if (path.isEmpty())
        return false;
    CsvLines read = readCsvLines(path);
    if (!read.error.isEmpty()) {
        dialogs_.service.error(read.error);
        return false;
    }
    // The caller's list is changed only on success.
    lines = std::move(read.lines);
    return true;
}

void deleteView(DataSet& ds)
{
    ds.checkBrowseMode();
    // From the last row, so that no row is moved up after each deletion.
    ds.last();
    while (!ds.isEmpty())
        ds.remove();
}

void setFileText(Field& field, const QString& text)
{
    if (text.isEmpty())
        field.clear();
    else
        field.setValue(text);
}

} // namespace kasomir
