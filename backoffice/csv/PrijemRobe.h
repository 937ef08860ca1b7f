#pragma once

#include "backoffice/csv/CsvNumbers.h"

#include <QString>

#include <functional>
#include <optional>

namespace kasomir {

// One line of Prijem.CSV: the ten fields of Artikli.CSV, the sixth the quantity received.
// Texts are trimmed; a number that does not read is left empty.
struct StavkaPrijema {
    QString sifra;
    QString naziv;
    QString barkod;
    std::optional<CsvNumber> cena;
    qint64 stopa = 0;
    std::optional<CsvNumber> kolicina;
    QString vrsta;
    QString jm;
    QString grupa;
    std::optional<CsvNumber> minimum;
};

// The line's fields; none when field 5 is not a whole number (the receipt then ends with
// the conversion error).
std::optional<StavkaPrijema> stavkaPrijema(const QString& line);

// The text of the last of the receipt's checks that the line fails; empty when it passes
// them all. grupaPostoji tells whether GRUPA holds a group code, letter case ignored.
QString proveraStavke(const StavkaPrijema& s, const std::function<bool(const QString&)>& grupaPostoji);

} // namespace kasomir
