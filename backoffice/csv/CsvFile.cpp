/*
 * Reads a whole CSV file into lines and writes lines back as a whole file. Errors come back as
 * text for the caller to show, so nothing here opens a dialog.
 */
#include "backoffice/csv/CsvFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace kasomir {

CsvLines readCsvLines(const QString& path)
{
    CsvLines result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("Datoteka \"%1\" ne moze da se otvori: %2").arg(path, file.errorString());
        return result;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.error = QStringLiteral("Datoteka \"%1\" ne moze da se procita: %2").arg(path, file.errorString());
        return result;
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // Stateless decoding treats the bytes as complete, so a character cut off at the end of the
    // file counts as an error.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    if (decoder.hasError()) {
        result.error = QStringLiteral("Datoteka \"%1\" nije UTF-8 tekst.").arg(path);
        return result;
    }
    // Splitting an empty text would give one empty line instead of none.
    if (text.isEmpty())
        return result;
    // "a\r\nb\r\n" splits into "a\r", "b\r" and an empty piece; the empty piece is dropped and
    // each CR cut off.
    result.lines = text.split(u'\n');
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
    // QSaveFile writes to a temporary file that replaces the target only on commit.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("Datoteka \"%1\" ne moze da se upise: %2").arg(path, file.errorString());
    return {};
}

} // namespace kasomir
