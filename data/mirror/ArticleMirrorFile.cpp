#include "data/mirror/ArticleMirrorFile.h"

#include "core/FileLimits.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <cmath>
#include <limits>
#include <optional>

namespace kasomir {

namespace {

constexpr auto kFormatLine = "KASOMIR ARTIKLI 1";
constexpr auto kColumnsLine = "KSIFRA\tSIFRA\tBARKOD\tNAZIV\tCENA\tPORESKA_GRUPA";

void appendEscaped(QString& out, const QString& text)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        default: out += c;
        }
    }
}

std::optional<QString> unescaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\\')) {
            out += text[i];
            continue;
        }
        if (++i == text.size())
            return std::nullopt;
        switch (text[i].unicode()) {
        case '\\': out += QLatin1Char('\\'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 'r': out += QLatin1Char('\r'); break;
        default: return std::nullopt;
        }
    }
    return out;
}

// Reads one row line; returns the problem, empty when the row was read.
QString readRow(QStringView line, MirrorRow& row)
{
    const QList<QStringView> fields = line.split(QLatin1Char('\t'));
    if (fields.size() != 6)
        return QStringLiteral("ocekivano je 6 polja, a ima ih %1").arg(fields.size());
    const auto ksifra = unescaped(fields[0]);
    const auto barkod = unescaped(fields[2]);
    const auto naziv = unescaped(fields[3]);
    if (!ksifra || !barkod || !naziv)
        return QStringLiteral("neispravna kosa crta u tekstu");
    bool ok = false;
    const qint32 sifra = fields[1].toInt(&ok);
    if (!ok)
        return QStringLiteral("SIFRA nije ceo broj");
    const double cena = fields[4].toDouble(&ok);
    if (!ok || !std::isfinite(cena))
        return QStringLiteral("CENA nije broj");
    const qint32 grupa = fields[5].toInt(&ok);
    if (!ok || grupa < std::numeric_limits<qint16>::min() || grupa > std::numeric_limits<qint16>::max())
        return QStringLiteral("PORESKA_GRUPA nije ceo broj");
    row = MirrorRow{*ksifra, sifra, *barkod, *naziv, cena, static_cast<qint16>(grupa)};
    return ArticleMirror::refusal(row);
}

ArticleMirrorFile::Rezultat damaged(const QString& path, const QString& why)
{
    return {ArticleMirrorFile::Ishod::Neispravan,
            QStringLiteral("Datoteka sa artiklima \"%1\" nije ispravna (%2). Lokalna baza artikala "
                           "nije ucitana iz nje; datoteka ostaje nepromenjena do sledeceg snimanja "
                           "artikala.")
                .arg(path, why)};
}

} // namespace

ArticleMirrorFile::ArticleMirrorFile(QString folder)
    : folder_(std::move(folder))
{
}

QString ArticleMirrorFile::path() const
{
    return QDir(folder_).filePath(QLatin1String(kFileName));
}

bool ArticleMirrorFile::exists() const
{
    return QFile::exists(path());
}

ArticleMirrorFile::Rezultat ArticleMirrorFile::load(ArticleMirror& mirror) const
{
    const QString filePath = path();
    QFile file(filePath);
    if (!file.exists())
        return {Ishod::NemaFajla, {}};
    if (!file.open(QIODevice::ReadOnly))
        return damaged(filePath, QStringLiteral("ne moze da se procita: %1").arg(file.errorString()));
    if (const QString tooLarge = fileSizeRefusal(file.size()); !tooLarge.isEmpty())
        return damaged(filePath, tooLarge);
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(file.readAll());
    if (decoder.hasError())
        return damaged(filePath, QStringLiteral("nije UTF-8 tekst"));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    const QList<QStringView> lines = QStringView(text).split(QLatin1Char('\n'));
    if (lines.size() < 2 || lines[0] != QLatin1String(kFormatLine) || lines[1] != QLatin1String(kColumnsLine))
        return damaged(filePath, QStringLiteral("nije datoteka artikala ovog programa"));

    std::vector<MirrorRow> rows;
    rows.reserve(static_cast<size_t>(lines.size() - 2));
    for (qsizetype i = 2; i < lines.size(); ++i) {
        MirrorRow row;
        const QString problem = readRow(lines[i], row);
        if (!problem.isEmpty())
            return damaged(filePath, QStringLiteral("red %1: %2").arg(i + 1).arg(problem));
        rows.push_back(std::move(row));
    }
    mirror.replaceAll(rows);
    return {Ishod::Ucitano, {}};
}

ArticleMirrorFile::Rezultat ArticleMirrorFile::loadAtStart(ArticleMirror& mirror) const
{
    const Rezultat result = load(mirror);
    if (result.ishod == Ishod::NemaFajla)
        mirror.replaceAll({ArticleMirror::testRow()});
    else if (result.ishod == Ishod::Neispravan)
        mirror.clear();
    return result;
}

QString ArticleMirrorFile::save(const ArticleMirror& mirror) const
{
    QString text;
    text.reserve(64 + mirror.count() * 80);
    text += QLatin1String(kFormatLine);
    text += QLatin1Char('\n');
    text += QLatin1String(kColumnsLine);
    text += QLatin1Char('\n');
    for (int pos = 0; pos < mirror.count(); ++pos) {
        const MirrorRow& row = mirror.at(pos);
        appendEscaped(text, row.KSIFRA);
        text += QLatin1Char('\t');
        text += QString::number(row.SIFRA);
        text += QLatin1Char('\t');
        appendEscaped(text, row.BARKOD);
        text += QLatin1Char('\t');
        appendEscaped(text, row.NAZIV);
        text += QLatin1Char('\t');
        text += QString::number(row.CENA, 'g', QLocale::FloatingPointShortest);
        text += QLatin1Char('\t');
        text += QString::number(row.PORESKA_GRUPA);
        text += QLatin1Char('\n');
    }
    const QString filePath = path();
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        return QStringLiteral("Artikli nisu snimljeni u \"%1\": %2").arg(filePath, file.errorString());
    return {};
}

} // namespace kasomir
