#pragma once

#include <QString>
#include <QStringList>

namespace kasomir {

// A CSV file as the system exchanges it: text, one record per line, no header. The program
// writes UTF-8 and reads UTF-8 or Windows-1251.
struct CsvLines {
    QStringList lines;
    QString error;   // for the user when the file cannot be read; lines are then empty
};

// The file's lines: text that is valid UTF-8 is read as UTF-8 (a leading byte-order mark
// skipped), any other as Windows-1251; lines end with CR LF or LF, and the end of the last
// line is no further line. A file holding a NUL byte is no text and is refused.
CsvLines readCsvLines(const QString& path);

// Replaces the file by the lines, each ended with CR LF. Returns the reason when it cannot be
// written (the old file then stays as it was), empty on success.
QString writeCsvLines(const QString& path, const QStringList& lines);

} // namespace kasomir
