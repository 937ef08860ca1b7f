#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kasomir {

// Lines of tab-separated fields that a program killed while writing may leave cut short: each
// line ends with a tab and its check (16 hex digits of the SHA-1 of what comes before that tab),
// so a reader knows a whole line from a damaged one. In text fields a backslash, tab, line feed
// and carriage return are written as \\, \t, \n and \r.

// Adds text to out with its backslashes, tabs and line ends escaped.
void appendEscaped(QString& out, const QString& text);
// The text an escaped field stands for; nullopt for an escape that is not one of the four.
std::optional<QString> unescaped(QStringView text);

// The line of fields, with its check and line feed, in UTF-8.
QByteArray checkedLine(const QString& fields);
// The fields of a line (without its line feed); nullopt when its check is missing or wrong.
std::optional<QString> checked(const QByteArray& line);

} // namespace kasomir
