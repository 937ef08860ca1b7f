#pragma once

#include <QString>

#include <optional>

namespace kasomir {

class DialogService;

// A number as a CSV field holds it: an optional sign, digits and at most one decimal
// separator, a point or a comma (the files this program writes use the locale's); blanks
// around it are allowed, anything else is not a number; so is one too large for a double.
struct CsvNumber {
    double value = 0;
    int decimals = 0;   // digits after the separator as written
};
std::optional<CsvNumber> readCsvNumber(const QString& text);
// An optional sign and digits, blanks around allowed.
std::optional<qint64> readCsvWholeNumber(const QString& text);

// The conversion error of a field that is no number: shown in the error box, then the event
// ends (silentAbort).
[[noreturn]] void notAWholeNumber(DialogService& service, const QString& text);
[[noreturn]] void notANumber(DialogService& service, const QString& text);

// The field read as a number or whole number, or the conversion error.
double csvNumberOrError(DialogService& service, const QString& text);
qint64 csvWholeNumberOrError(DialogService& service, const QString& text);

} // namespace kasomir
