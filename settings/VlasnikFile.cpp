/*
 * Reads and rewrites the owner text file, turning its bytes into lines and back. Reading refuses a
 * missing, oversized or non-UTF-8 file with a message for the user; writing first cuts the block
 * with linesToKeep and then replaces the file as a whole.
 */
#include "settings/VlasnikFile.h"

#include "core/FileLimits.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace kasomir {

VlasnikFile::VlasnikFile(QString folder)
    : folder_(std::move(folder))
{
}

QString VlasnikFile::path() const
{
    return QDir(folder_).filePath(QLatin1String(kFileName));
}

VlasnikFile::Ucitano VlasnikFile::load() const
{
    Ucitano result;
    const QString filePath = path();
    QFile file(filePath);
    if (!file.exists()) {
        result.error = QStringLiteral("Datoteka sa podacima o firmi \"%1\" ne postoji.").arg(filePath);
        return result;
    }
    // Set before the file is opened, so a caller can tell a missing file from one that exists but
    // cannot be used.
    result.postoji = true;
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("Datoteka sa podacima o firmi \"%1\" ne moze da se procita: %2")
                           .arg(filePath, file.errorString());
        return result;
    }
    if (const QString tooLarge = fileSizeRefusal(file.size()); !tooLarge.isEmpty()) {
        result.error = QStringLiteral("Datoteka sa podacima o firmi \"%1\" ne moze da se procita: %2").arg(filePath, tooLarge);
        return result;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(file.readAll());
    if (decoder.hasError()) {
        result.error = QStringLiteral("Datoteka sa podacima o firmi \"%1\" nije UTF-8 tekst.").arg(filePath);
        return result;
    }
    if (text.isEmpty())
        return result;
    // The last line feed ends a line and does not start another: "A\n\n" gives "A" and one empty
    // line, not two.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    result.lines = lines;
    return result;
}

QStringList VlasnikFile::linesToKeep(const QStringList& block)
{
    // A null QString equals an empty one, so this finds the first empty line; {A, B, "", C} gives
    // 2 and keeps A, B and the empty line.
    const qsizetype firstEmpty = block.indexOf(QString());
    if (firstEmpty == 0 || block.isEmpty())
        return {};
    if (firstEmpty < 0)
        return block + QStringList{QString()};
    return block.mid(0, firstEmpty + 1);
}

QString VlasnikFile::save(const QStringList& block) const
{
    QByteArray bytes;
    for (const QString& line : linesToKeep(block)) {
        bytes += line.toUtf8();
        bytes += '\n';
    }
    const QString filePath = path();
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) < 0 || !file.commit())
        return QStringLiteral("Podaci o firmi nisu snimljeni u \"%1\": %2").arg(filePath, file.errorString());
    return {};
}

} // namespace kasomir
