#pragma once

#include <QString>
#include <QStringList>

namespace kasomir {

// A CSV file as the system exchanges it: UTF-8 text, one record per line, no header.
struct CsvLines {
    QStringList lines;
    QString error;   // for the user when the file cannot be read; lines are then empty
};

// The file's lines: a leading byte-order mark is skipped, lines end with CR LF or LF, and the
// end of the last line is no further line. A file that is not UTF-8 text is refused.
CsvLines readCsvLines(const QString& path);

// Replaces the file by the lines, each ended with CR LF. Returns the reason when it cannot be
// written (the old file then stays as it was), empty on success.
QString writeCsvLines(const QString& path, const QStringList& lines);

} // namespace kasomir
