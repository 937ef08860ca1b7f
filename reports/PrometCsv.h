#pragma once

#include <QLocale>
#include <QString>

namespace kasomir {

class DataSet;
class DocumentNumbers;

// The regional list separator: ';' where the decimal separator is a comma, else ','.
QChar listSeparator(const QLocale& locale = QLocale());

// One line of the sales export for the current row of QProdato, without its line end: RBR,
// the document number (the bill number when the look-up failed), DATUM, SIFRA, NAZIV, BARKOD
// in double quotes (quotes inside doubled), CENA, STOPA, STORNO, IZNOS, PRODATO.
QString prometCsvLine(const DataSet& prodato, const DocumentNumbers& brojevi, const QLocale& locale = QLocale());

// Writes every row of QProdato as one line ended by CR LF, replacing the file only once all
// of it is written; false with the reason when the file cannot be written.
bool writePrometCsv(DataSet& prodato, const DocumentNumbers& brojevi, const QString& path, QString* error);

} // namespace kasomir
