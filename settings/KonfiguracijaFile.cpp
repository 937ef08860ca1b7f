/*
 * Loads and saves the settings record as one JSON object, driven by tables that tie each key to a
 * record field. Loading goes from file checks through parsing to readRecord(), which fills a
 * separate record and stops at the first problem, so the caller gets either a fully checked record
 * or the defaults with an error text. Saving walks the same key tables and replaces the file in
 * one step.
 */
#include "settings/KonfiguracijaFile.h"

#include "core/CaseInsensitiveFiles.h"
#include "core/FileLimits.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <vector>
#include <limits>
#include <optional>

namespace kasomir {

namespace {

// Ties a JSON key to an integer field through a member pointer, so loading and saving need no code
// per key.
struct IntKey {
    const char* name;
    qint32 SetKonfiguracija::*field;
};

struct TextKey {
    const char* name;
    QString SetKonfiguracija::*field;
    // Longest text allowed, counted in QChar units as QString::size() does.
    int width;
};

using S = SetKonfiguracija;

// A new integer key also needs an entry in kRanges; without one its value would be loaded with no
// limit.
constexpr IntKey kIntKeys[] = {
    {"Duzina", &S::Duzina},       {"Port", &S::Port},         {"Model", &S::Model},
    {"Fioka", &S::Fioka},         {"TipBaze", &S::TipBaze},   {"BarKodPort", &S::BarKodPort},
    {"pdv", &S::pdv},             {"konekcija", &S::konekcija}, {"EFTPos", &S::EFTPos},
    {"PrviRed", &S::PrviRed},     {"DrugiRed", &S::DrugiRed}, {"Zaokruzi", &S::Zaokruzi},
    {"Memo", &S::Memo},           {"TcpPort", &S::TcpPort},
};

constexpr TextKey kTextKeys[] = {
    {"IBFM", &S::IBFM, S::kIbfmWidth},
    {"putanjaBaza", &S::putanjaBaza, S::kPutanjaBazaWidth},
    {"IP", &S::IP, S::kIpWidth},
    {"PrviRedTekst", &S::PrviRedTekst, S::kRedTekstWidth},
    {"DrugiRedTekst", &S::DrugiRedTekst, S::kRedTekstWidth},
    {"ServisnaSifra", &S::ServisnaSifra, S::kServisnaSifraWidth},
};

// The values each integer key may hold: the items of its control in the configuration window
// (the name length: what the device's name fields hold).
struct Range {
    const char* name;
    qint32 SetKonfiguracija::*field;
    // When this list is filled, low and high are not looked at.
    std::vector<qint32> values; // empty: every value from low to high
    qint32 low = 0;
    qint32 high = 0;
};

const Range kRanges[] = {
    {"Duzina", &S::Duzina, {}, S::kMinDuzina, S::kMaxDuzina},
    {"Port", &S::Port, {}, 1, S::kComCount},
    {"Model", &S::Model, {1, 2, 4, 5}},
    {"Fioka", &S::Fioka, {1, 2}},
    {"TipBaze", &S::TipBaze, {1, 2}},
    {"BarKodPort", &S::BarKodPort, {}, 0, S::kComCount},
    {"pdv", &S::pdv, {1, 2}},
    {"konekcija", &S::konekcija, {0, 1}},
    {"EFTPos", &S::EFTPos, {}, 0, S::kComCount},
    {"PrviRed", &S::PrviRed, {0, 1}},
    {"DrugiRed", &S::DrugiRed, {0, 1, 2}},
    {"Zaokruzi", &S::Zaokruzi, {0, 1}},
    {"Memo", &S::Memo, {0, 1}},
    {"TcpPort", &S::TcpPort, {}, 1, 65535},
};

// Tests the whole record, including fields the file left at their defaults, so the defaults must
// satisfy kRanges too. Returns the message for the first field that fails: Model 3 gives "kljuc
// Model mora biti 1, 2, 4, 5, a ne 3".
QString rangeProblem(const SetKonfiguracija& record)
{
    for (const Range& r : kRanges) {
        const qint32 value = record.*r.field;
        if (r.values.empty()) {
            if (value < r.low || value > r.high)
                return QStringLiteral("kljuc %1 mora biti izmedju %2 i %3, a ne %4")
                    .arg(QLatin1String(r.name))
                    .arg(r.low)
                    .arg(r.high)
                    .arg(value);
            continue;
        }
        if (std::find(r.values.begin(), r.values.end(), value) == r.values.end()) {
            QStringList allowed;
            for (const qint32 v : r.values)
                allowed.append(QString::number(v));
            return QStringLiteral("kljuc %1 mora biti %2, a ne %3")
                .arg(QLatin1String(r.name), allowed.join(QLatin1String(", ")))
                .arg(value);
        }
    }
    return {};
}

constexpr auto kComKey = "ComPutanje";

// Tabs and line breaks count as control characters; an ordinary space does not.
bool hasControl(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

QString comName(int number)
{
    return QStringLiteral("COM%1").arg(number);
}

// QJsonValue hands numbers over as doubles, so 36 and 36.0 both pass and 36.5 does not. The limits
// are tested before the cast, because converting a double outside the qint32 range is undefined.
// The string "36" is refused as well.
std::optional<qint32> toInt32(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    if (std::floor(d) != d || d < std::numeric_limits<qint32>::min()
        || d > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(d);
}

// Reads the record from the object; returns the first problem, empty when there is none.
QString readRecord(const QJsonObject& object, SetKonfiguracija& record)
{
    for (const IntKey& key : kIntKeys) {
        const QJsonValue value = object.value(QLatin1String(key.name));
        // Only an absent key keeps the default. An explicit null is not undefined and is refused
        // as no integer.
        if (value.isUndefined())
            continue;
        const auto number = toInt32(value);
        if (!number)
            return QStringLiteral("kljuc %1 nije ceo broj").arg(QLatin1String(key.name));
        record.*key.field = *number;
    }
    // Runs after all integers are in, so a value out of range is reported before any problem with
    // a text.
    if (const QString problem = rangeProblem(record); !problem.isEmpty())
        return problem;
    for (const TextKey& key : kTextKeys) {
        const QJsonValue value = object.value(QLatin1String(key.name));
        if (value.isUndefined())
            continue;
        if (!value.isString())
            return QStringLiteral("kljuc %1 nije tekst").arg(QLatin1String(key.name));
        const QString text = value.toString();
        if (hasControl(text))
            return QStringLiteral("kljuc %1 sadrzi kontrolni znak").arg(QLatin1String(key.name));
        // A text that is too long is refused here, whereas save() cuts it.
        if (text.size() > key.width)
            return QStringLiteral("kljuc %1 je duzi od %2 znakova")
                .arg(QLatin1String(key.name))
                .arg(key.width);
        record.*key.field = text;
    }
    // An empty IBFM passes, since there is no character to fail the test.
    if (!std::all_of(record.IBFM.cbegin(), record.IBFM.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return QStringLiteral("kljuc IBFM mora imati samo cifre");
    // The port paths are the last step and may be missing, which ends the reading here. A check
    // added below this return would be skipped for files without them.
    const QJsonValue com = object.value(QLatin1String(kComKey));
    if (com.isUndefined())
        return {};
    if (!com.isObject())
        return QStringLiteral("kljuc %1 nije objekat").arg(QLatin1String(kComKey));
    const QJsonObject paths = com.toObject();
    for (auto it = paths.begin(); it != paths.end(); ++it) {
        int number = 0;
        // The key must equal one of the generated names exactly, so "com2" and "COM02" leave
        // number at 0 and are refused.
        for (int n = 1; n <= S::kComCount; ++n) {
            if (it.key() == comName(n))
                number = n;
        }
        if (number == 0)
            return QStringLiteral("%1 ne poznaje port %2 (dozvoljeni su COM1..COM8)")
                .arg(QLatin1String(kComKey), it.key());
        if (!it.value().isString() || it.value().toString().isEmpty() || hasControl(it.value().toString()))
            return QStringLiteral("putanja porta %1 u %2 nije neprazan tekst")
                .arg(it.key(), QLatin1String(kComKey));
        // Only the ports named in the file are set; the others keep what the record already holds.
        record.ComPutanje.insert(number, it.value().toString());
    }
    return {};
}

QString damaged(const QString& path, const QString& why)
{
    // Both texts go into a single arg() call, so a "%1" or "%2" inside the path or the reason is
    // not replaced in turn.
    return QStringLiteral("Datoteka sa podesavanjima \"%1\" nije ispravna (%2). "
                          "Program radi sa podrazumevanim podesavanjima; datoteka ostaje "
                          "nepromenjena do sledeceg snimanja podesavanja.")
        .arg(path, why);
}

} // namespace

KonfiguracijaFile::KonfiguracijaFile(QString folder)
    : folder_(std::move(folder))
{
}

QString KonfiguracijaFile::path() const
{
    // Looked up again at each call, so a file that has appeared or been renamed since is taken
    // into account.
    return caseInsensitivePath(folder_, QLatin1String(kFileName));
}

KonfiguracijaFile::Ucitano KonfiguracijaFile::load() const
{
    Ucitano result;
    const QString filePath = path();
    QFile file(filePath);
    if (!file.exists())
        return result;
    // Set before opening, so that the caller can tell a file that cannot be read from one that
    // does not exist. From here on a failure returns the default record together with an error.
    result.postoji = true;
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = damaged(filePath, QStringLiteral("ne moze da se procita: %1").arg(file.errorString()));
        return result;
    }
    // The size is tested before readAll(), so that an oversized file is not read into memory.
    if (const QString tooLarge = fileSizeRefusal(file.size()); !tooLarge.isEmpty()) {
        result.error = damaged(filePath, tooLarge);
        return result;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        result.error = damaged(filePath, QStringLiteral("neispravan JSON na znaku %1: %2")
                                             .arg(parseError.offset)
                                             .arg(parseError.errorString()));
        return result;
    }
    if (!document.isObject()) {
        result.error = damaged(filePath, QStringLiteral("sadrzaj nije JSON objekat"));
        return result;
    }
    // A separate record is filled, because readRecord() may have set some fields before it meets a
    // problem; the result receives it only when all went well.
    SetKonfiguracija record;
    const QString problem = readRecord(document.object(), record);
    if (!problem.isEmpty()) {
        result.error = damaged(filePath, problem);
        return result;
    }
    result.record = record;
    return result;
}

// Integers are written as they are, so the caller must pass values within kRanges, or the next
// load() refuses the file.
QString KonfiguracijaFile::save(const SetKonfiguracija& record) const
{
    QJsonObject object;
    for (const IntKey& key : kIntKeys)
        object.insert(QLatin1String(key.name), record.*key.field);
    // Cutting to the width keeps the text within the length that load() accepts.
    for (const TextKey& key : kTextKeys)
        object.insert(QLatin1String(key.name), (record.*key.field).left(key.width));
    QJsonObject paths;
    for (auto it = record.ComPutanje.cbegin(); it != record.ComPutanje.cend(); ++it) {
        // Entries outside COM1 to COM8 and empty paths are left out, because one of them would
        // make load() refuse the whole file.
        if (it.key() >= 1 && it.key() <= S::kComCount && !it.value().isEmpty())
            paths.insert(comName(it.key()), it.value());
    }
    object.insert(QLatin1String(kComKey), paths);

    const QString filePath = path();
    // QSaveFile writes to a temporary file and puts it in place of the old one at commit(). When
    // opening, writing or committing fails, the old settings remain. Because path() gives the
    // spelling found on disk, that file is replaced and no second one appears beside it.
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(QJsonDocument(object).toJson(QJsonDocument::Indented)) < 0 || !file.commit())
        return QStringLiteral("Podesavanja nisu snimljena u \"%1\": %2").arg(filePath, file.errorString());
    return {};
}

} // namespace kasomir
