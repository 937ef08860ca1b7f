/*
 * Reads a whole text file into lines and writes lines back as a whole file, giving failures as a
 * message for the user instead of throwing. Reading goes through opening, the size limit, the read
 * itself and the NUL check before any decoding, and a failure at one of these steps returns with
 * no lines. Writing builds all the bytes first and hands them over in one piece.
 */
#include "core/csv/CsvFile.h"

#include "core/Cp1251.h"
#include "core/FileLimits.h"

#include <QFile>
#include <QSaveFile>

namespace kasomir {

CsvLines readCsvLines(const QString& path)
{
    CsvLines result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("Datoteka \"%1\" ne moze da se otvori: %2").arg(path, file.errorString());
        return result;
    }
    if (const QString tooLarge = fileSizeRefusal(file.size()); !tooLarge.isEmpty()) {
        result.error = QStringLiteral("Datoteka \"%1\" ne moze da se procita: %2").arg(path, tooLarge);
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.error = QStringLiteral("Datoteka \"%1\" ne moze da se procita: %2").arg(path, file.errorString());
        return result;
    }
    if (bytes.contains('\0')) {
        result.error = QStringLiteral("Datoteka \"%1\" ne moze da se procita: sadrzi znak NUL").arg(path);
        return result;
    }
    const QString text = fromUtf8OrCp1251(bytes);
    // Splitting an empty text would give one empty line, while an empty file has none.
    if (text.isEmpty())
        return result;
    result.lines = text.split(u'\n');
    // A text "a\nb\n" splits into "a", "b" and an empty string; the last is only what follows the
    // final line end.
    if (text.endsWith(u'\n'))
        result.lines.removeLast();
    for (QString& line : result.lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    return result;
}

QString writeCsvLines(const QString& path, const QStringList& lines)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("Datoteka \"%1\" ne moze da se upise: %2").arg(path, file.errorString());
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    // commit() is reached only when every byte was accepted. Without it QSaveFile drops its
    // temporary file and the old file stays.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("Datoteka \"%1\" ne moze da se upise: %2").arg(path, file.errorString());
    return {};
}

} // namespace kasomir
