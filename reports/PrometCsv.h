#pragma once

#include <QString>

namespace kasomir {

class DataSet;
class DocumentNumbers;

// One line of the sales export for the current row of QProdato, without its line end, in the
// CSV form of the system (list separator, regional decimal separator and short date): RBR, the
// document number (the bill number when the look-up failed), DATUM, SIFRA, NAZIV, BARKOD in
// double quotes (quotes inside doubled), CENA, STOPA, STORNO, IZNOS, PRODATO.
QString prometCsvLine(const DataSet& prodato, const DocumentNumbers& brojevi);

// Writes every row of QProdato as one line; the reason when the file cannot be written (the old
// file then stays as it was), empty on success.
QString writePrometCsv(DataSet& prodato, const DocumentNumbers& brojevi, const QString& path);

} // namespace kasomir
