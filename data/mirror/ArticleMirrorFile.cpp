/*
 * Keeps the mirror on disk as UTF-8 text: a format line, a column line, one tab-separated line per
 * row and, after a marker, lines of later changes. Loading builds a separate mirror from the rows,
 * replays the changes on it through the mirror's own methods and hands it over only when that
 * succeeded. Saving either rewrites the file or appends the changes noted since the last save. The
 * MirrorSaveState inside the mirror links the two: it tells whether the file on disk is a base
 * that changes may be added to.
 */
#include "data/mirror/ArticleMirrorFile.h"

#include "core/CheckedLine.h"
#include "core/FileLimits.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <cmath>
#include <limits>
#include <optional>
#include <span>

#include <unistd.h>

namespace kasomir {

namespace {

constexpr auto kFormatLine = "KASOMIR ARTIKLI 1";
constexpr auto kColumnsLine = "KSIFRA\tSIFRA\tBARKOD\tNAZIV\tCENA\tPORESKA_GRUPA";
// Begins the changes after the rows (with the rows' last line feed before it).
constexpr auto kChangesMarker = "\nKASOMIR IZMENE 1\n";
// Changes are added to the file until they are as large as its rows, and at least this large.
constexpr qint64 kLeastChangesBytes = 64 * 1024;

// Reads the six fields of a row; returns the problem, empty when the row was read.
QString readRow(std::span<const QStringView> fields, MirrorRow& row)
{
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
    // The range is checked before the cast to qint16: 65536 would otherwise turn into 0, a valid
    // group.
    if (!ok || grupa < std::numeric_limits<qint16>::min() || grupa > std::numeric_limits<qint16>::max())
        return QStringLiteral("PORESKA_GRUPA nije ceo broj");
    row = MirrorRow{*ksifra, sifra, *barkod, *naziv, cena, static_cast<qint16>(grupa)};
    // The limits for SIFRA and PORESKA_GRUPA stay with refusal(), so a file cannot bring in a row
    // that append() would refuse. row is filled even then; the callers drop it.
    return ArticleMirror::refusal(row);
}

void appendRow(QString& out, const MirrorRow& row)
{
    appendEscaped(out, row.KSIFRA);
    out += QLatin1Char('\t');
    out += QString::number(row.SIFRA);
    out += QLatin1Char('\t');
    appendEscaped(out, row.BARKOD);
    out += QLatin1Char('\t');
    appendEscaped(out, row.NAZIV);
    out += QLatin1Char('\t');
    // The shortest form that reads back as the same double: 0.1 is written as 0.1, and a price
    // survives save and load unchanged.
    out += QString::number(row.CENA, 'g', QLocale::FloatingPointShortest);
    out += QLatin1Char('\t');
    out += QString::number(row.PORESKA_GRUPA);
}

// One line of changes, with its line feed.
QByteArray changesLine(const std::vector<MirrorChange>& changes)
{
    // One save becomes one checked line, so a load takes all of its changes or none.
    QString text;
    for (const MirrorChange& change : changes) {
        if (!text.isEmpty())
            text += QLatin1Char('\t');
        switch (change.kind) {
        case MirrorChange::Kind::Append:
            text += QLatin1String("A\t");
            appendRow(text, change.row);
            break;
        case MirrorChange::Kind::Replace:
            text += QStringLiteral("S\t%1\t").arg(change.position);
            appendRow(text, change.row);
            break;
        case MirrorChange::Kind::Delete: text += QStringLiteral("D\t%1").arg(change.position); break;
        }
    }
    return checkedLine(text);
}

// The changes of one checked line; nullopt when they do not follow the format.
std::optional<std::vector<MirrorChange>> readChanges(const QString& text)
{
    const QList<QStringView> fields = QStringView(text).split(QLatin1Char('\t'));
    std::vector<MirrorChange> changes;
    for (qsizetype i = 0; i < fields.size();) {
        MirrorChange change;
        // A change takes 7 fields for A, 8 for S and 2 for D, and the next one follows with no
        // separator of its own. The fields D, 4, D, 4 delete the row at 4 and then the one that
        // moved up into its place.
        const QStringView kind = fields[i++];
        if (kind == QLatin1String("A"))
            change.kind = MirrorChange::Kind::Append;
        else if (kind == QLatin1String("S"))
            change.kind = MirrorChange::Kind::Replace;
        else if (kind == QLatin1String("D"))
            change.kind = MirrorChange::Kind::Delete;
        else
            return std::nullopt;
        if (change.kind != MirrorChange::Kind::Append) {
            bool ok = false;
            change.position = i < fields.size() ? fields[i++].toInt(&ok) : -1;
            if (!ok || change.position < 0)
                return std::nullopt;
        }
        if (change.kind != MirrorChange::Kind::Delete) {
            if (fields.size() - i < 6
                || !readRow(std::span(fields.constData() + i, 6), change.row).isEmpty())
                return std::nullopt;
            i += 6;
        }
        changes.push_back(std::move(change));
    }
    return changes;
}

// Applies one saved change; false when the mirror has no row where the change names one.
bool apply(ArticleMirror& mirror, const MirrorChange& change)
{
    if (change.kind == MirrorChange::Kind::Append)
        return mirror.append(change.row).isEmpty();
    // Positions count the rows as they stood when the change was recorded, so changes must be
    // applied in order, each on the result of the one before.
    if (change.position >= mirror.count())
        return false;
    mirror.setPosition(change.position);
    if (change.kind == MirrorChange::Kind::Delete)
        mirror.deleteCurrent();
    else if (!mirror.setCurrent(change.row).isEmpty())
        return false;
    return true;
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
    const Rezultat result = read(mirror);
    // The file is not what the mirror was saved to: the next save writes it whole.
    if (result.ishod != Ishod::Ucitano)
        mirror.saveState() = {};
    return result;
}

ArticleMirrorFile::Rezultat ArticleMirrorFile::read(ArticleMirror& mirror) const
{
    const QString filePath = path();
    QFile file(filePath);
    if (!file.exists())
        return {Ishod::NemaFajla, {}};
    if (!file.open(QIODevice::ReadOnly))
        return damaged(filePath, QStringLiteral("ne moze da se procita: %1").arg(file.errorString()));
    if (const QString tooLarge = fileSizeRefusal(file.size()); !tooLarge.isEmpty())
        return damaged(filePath, tooLarge);
    const QByteArray bytes = file.readAll();
    const qsizetype marker = bytes.indexOf(kChangesMarker);
    QStringDecoder decoder(QStringDecoder::Utf8);
    // marker + 1 keeps the line feed that ends the line before the marker, so the decoded part
    // looks like a file without changes.
    QString text = decoder.decode(marker < 0 ? bytes : bytes.first(marker + 1));
    if (decoder.hasError())
        return damaged(filePath, QStringLiteral("nije UTF-8 tekst"));
    // Without this the split would give an empty last line, which readRow() refuses for having 1
    // field.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    const QList<QStringView> lines = QStringView(text).split(QLatin1Char('\n'));
    if (lines.size() < 2 || lines[0] != QLatin1String(kFormatLine) || lines[1] != QLatin1String(kColumnsLine))
        return damaged(filePath, QStringLiteral("nije datoteka artikala ovog programa"));

    std::vector<MirrorRow> rows;
    rows.reserve(static_cast<size_t>(lines.size() - 2));
    for (qsizetype i = 2; i < lines.size(); ++i) {
        MirrorRow row;
        const QList<QStringView> fields = lines[i].split(QLatin1Char('\t'));
        const QString problem = readRow(std::span(fields.constData(), size_t(fields.size())), row);
        if (!problem.isEmpty())
            return damaged(filePath, QStringLiteral("red %1: %2").arg(i + 1).arg(problem));
        rows.push_back(std::move(row));
    }
    // The result of replaceAll() can be ignored because readRow() has already passed each row
    // through refusal().
    ArticleMirror loaded;
    (void)loaded.replaceAll(rows);

    if (marker >= 0) {
        qsizetype lineNumber = lines.size() + 1;
        for (qsizetype at = marker + qsizetype(qstrlen(kChangesMarker)); at < bytes.size();) {
            ++lineNumber;
            const qsizetype end = bytes.indexOf('\n', at);
            // A save cut short: neither this line nor anything after it was saved.
            const auto line = end < 0 ? std::nullopt : checked(bytes.sliced(at, end - at));
            if (!line)
                break;
            // A line that passes its check but cannot be read or applied fails the load instead of
            // ending the loop, since later positions depend on it.
            const auto changes = readChanges(*line);
            if (!changes)
                return damaged(filePath, QStringLiteral("red %1: neispravna izmena").arg(lineNumber));
            for (const MirrorChange& change : *changes)
                if (!apply(loaded, change))
                    return damaged(filePath, QStringLiteral("red %1: izmena reda koji ne postoji").arg(lineNumber));
            at = end + 1;
        }
        loaded.first();
    }
    mirror = std::move(loaded);
    // With changes the next save writes the rows whole; so it does after a row without its line feed.
    MirrorSaveState& state = mirror.saveState();
    state = {};
    // Only a file without changes that ends in a line feed can be appended to, because
    // saveChanges() then writes the marker and needs it to begin a line.
    if (marker < 0 && bytes.endsWith('\n')) {
        state.whole = false;
        state.rowsBytes = bytes.size();
    }
    return {Ishod::Ucitano, {}};
}

ArticleMirrorFile::Rezultat ArticleMirrorFile::loadAtStart(ArticleMirror& mirror) const
{
    const Rezultat result = load(mirror);
    // replaceAll() and clear() mark the mirror for a whole write, so the next save creates the
    // file or replaces the damaged one.
    if (result.ishod == Ishod::NemaFajla)
        mirror.replaceAll({ArticleMirror::testRow()});
    else if (result.ishod == Ishod::Neispravan)
        mirror.clear();
    return result;
}

QString ArticleMirrorFile::save(ArticleMirror& mirror) const
{
    const MirrorSaveState& state = mirror.saveState();
    if (!state.whole && state.changes.empty())
        return {};
    // Rows of 10000 bytes allow 65536 bytes of changes, rows of 200000 bytes allow 200000. The
    // pending line is not counted yet, so one save may pass the limit and the next one rewrites
    // the file.
    if (state.whole || state.changesBytes > std::max(kLeastChangesBytes, state.rowsBytes))
        return saveWhole(mirror);
    return saveChanges(mirror);
}

QString ArticleMirrorFile::saveWhole(ArticleMirror& mirror) const
{
    QString text;
    text.reserve(64 + mirror.count() * 80);
    text += QLatin1String(kFormatLine);
    text += QLatin1Char('\n');
    text += QLatin1String(kColumnsLine);
    text += QLatin1Char('\n');
    for (int pos = 0; pos < mirror.count(); ++pos) {
        appendRow(text, mirror.at(pos));
        text += QLatin1Char('\n');
    }
    const QByteArray bytes = text.toUtf8();
    const QString filePath = path();
    QSaveFile file(filePath);
    // QSaveFile replaces the old file only in commit(), so a failed write leaves it as it was. The
    // save state is then untouched too, and the next save tries again.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) < 0 || !file.commit())
        return QStringLiteral("Artikli nisu snimljeni u \"%1\": %2").arg(filePath, file.errorString());
    mirror.saveState() = {false, {}, bytes.size(), 0};
    return {};
}

QString ArticleMirrorFile::saveChanges(ArticleMirror& mirror) const
{
    MirrorSaveState& state = mirror.saveState();
    QByteArray line = changesLine(state.changes);
    // The first changes after a whole write bring the marker; + 1 skips its leading line feed,
    // which the file already ends with.
    if (state.changesBytes == 0)
        line.prepend(kChangesMarker + 1);
    const QString filePath = path();
    QFile file(filePath);
    // ExistingOnly makes a vanished file an error instead of creating one that has changes but no
    // rows. Unbuffered hands the bytes to the system at once, so that fdatasync() covers the whole
    // line.
    const bool saved = file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly | QIODevice::Unbuffered)
        && file.write(line) == line.size() && ::fdatasync(file.handle()) == 0;
    // Dropping the listed changes loses nothing, as a whole write takes the rows from the mirror
    // itself.
    if (!saved) {
        // What reached the file is a line cut short, which a load passes over; the next save
        // writes the file whole.
        state = {};
        return QStringLiteral("Artikli nisu snimljeni u \"%1\": %2").arg(filePath, file.errorString());
    }
    state.changes.clear();
    state.changesBytes += line.size();
    return {};
}

} // namespace kasomir
