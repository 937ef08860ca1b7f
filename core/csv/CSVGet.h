#pragma once

#include <QString>

namespace kasomir {

// The list separator of the CSV files: ';' where the locale's decimal separator is a comma,
// ',' elsewhere.
QChar listSeparator();

// Field n (from 1) of a CSV line; empty when the line has fewer fields. A field may be
// enclosed in double quotes, inside which the separator is an ordinary character and a
// doubled double quote stands for one. Blanks are kept.
QString CSVGet(const QString& line, int n, QChar separator = listSeparator());

// A text field as CSVGet reads it back whole: in double quotes, each double quote doubled.
QString csvQuoted(QString text);

} // namespace kasomir
