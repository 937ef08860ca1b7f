#pragma once

#include "data/dbf/DbfTable.h"

#include <QByteArray>

#include <optional>

namespace kasomir::dbf {

// No value: an empty QVariant, a null one, or an invalid date or date-time.
bool isNullValue(const QVariant& value);

// Reads the field's bytes at `p` (f.length bytes; the null flag is the caller's).
// Returns false when the bytes are no valid value of the field.
bool decodeValue(const DbfField& f, const char* p, QVariant& out);

// Writes `value` into the field's bytes at `p`; a null value writes the field's empty form.
// Returns what is wrong with the value, or an empty text when it was written.
QString encodeValue(const DbfField& f, const QVariant& value, char* p);

// `value` rounded half away from zero to `decimals` places, taken from its decimal text of
// 15 significant digits ("2.675" -> "2.68"); nothing for an infinite or NaN value.
std::optional<QByteArray> roundedText(double value, int decimals);

} // namespace kasomir::dbf
