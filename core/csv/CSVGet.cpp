/*
 * Picks one field out of a CSV line in a single pass over its characters, and writes text in the
 * quoted form that this reading undoes.
 */
#include "core/csv/CSVGet.h"

#include <QLocale>

namespace kasomir {

QChar listSeparator() { return QLocale().decimalPoint() == QStringLiteral(",") ? u';' : u','; }

QString CSVGet(const QString& line, int n, QChar separator)
{
    QString field;
    int counter = 1;
    bool inQuotes = false;
    for (const QChar c : line) {
        if (counter > n)
            break;
        // Quotes stay in the field for now, and a doubled one flips the state twice, so it changes
        // nothing. The field "a;""b""" is collected whole, loses its outer quotes below, and ends
        // as a;"b".
        if (c == u'"')
            inQuotes = !inQuotes;
        else if (c == separator && !inQuotes) {
            ++counter;
            continue;
        }
        if (counter == n)
            field += c;
    }
    // A lone quote passes both tests, so it is made empty here; mid() would get a length of -1 and
    // return the rest of the field.
    if (field.startsWith(u'"') && field.endsWith(u'"'))
        field = field.size() == 1 ? QString() : field.mid(1, field.size() - 2);
    if (field.size() > 1)
        field.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return field;
}

QString csvQuoted(QString text) { return u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"'; }

} // namespace kasomir
