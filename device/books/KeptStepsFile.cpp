/*
 * Turns bill steps into checked text lines and back, and looks after the file that holds them.
 * line and stepOf mirror each other: both go through the same fields in the same order, so a
 * change to one needs the same change to the other. read takes the file apart line by line and
 * carries on past a line it cannot use, while a file it cannot open or finds too large gives an
 * error and no steps. append adds one line at the end; keepOnly replaces or removes the whole
 * file.
 */
#include "device/books/KeptStepsFile.h"

#include "core/CheckedLine.h"
#include "core/DatabaseFolder.h"
#include "core/FileLimits.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cmath>


namespace kasomir {

namespace {

// The first field of each line. stepOf refuses a line with another value, so a change to the
// fields or their order needs a new value here.
constexpr auto kLineFormat = "1";
// The step's own fields, from the line format up to the flag that says whether a record follows.
// With the record's 20 a line has 31 fields, also without a record, as line then writes 20 empty
// ones.
constexpr int kStepFields = 11;
constexpr int kRecordFields = 20;

QString number(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

// An invalid time becomes an empty field. On reading, the record's two times may be empty, but the
// step's own time may not.
QString dateTime(const QDateTime& t) { return t.isValid() ? t.toString(Qt::ISODateWithMs) : QString(); }

void add(QString& out, const QString& field)
{
    out += QLatin1Char('\t');
    out += field;
}

// Free text is escaped because a raw tab in it would add a field, and stepOf would then refuse the
// line for its count.
void addText(QString& out, const QString& text)
{
    out += QLatin1Char('\t');
    appendEscaped(out, text);
}

// Reads the fields of one checked line in order; any field that does not read makes the line fail.
class Fields {
public:
    // The views point into the caller's text, which has to outlive this object.
    explicit Fields(QList<QStringView> fields) : fields_(std::move(fields)) {}

    bool ok() const { return ok_; }
    QStringView next()
    {
        if (at_ >= fields_.size()) {
            ok_ = false;
            return {};
        }
        return fields_[at_++];
    }
    // A value that fails or lies out of range is still returned, but ok_ stays false from then on.
    // The caller can read field after field and ask ok() once, before the values are used.
    qint64 integer(qint64 least, qint64 most)
    {
        bool read = false;
        const qint64 v = next().toLongLong(&read);
        ok_ = ok_ && read && v >= least && v <= most;
        return v;
    }
    double real()
    {
        bool read = false;
        const double v = next().toDouble(&read);
        ok_ = ok_ && read && std::isfinite(v);
        return v;
    }
    QDateTime dateTime(bool required)
    {
        const QStringView text = next();
        if (text.isEmpty()) {
            ok_ = ok_ && !required;
            return {};
        }
        const QDateTime v = QDateTime::fromString(text.toString(), Qt::ISODateWithMs);
        ok_ = ok_ && v.isValid();
        return v;
    }
    QString text()
    {
        const std::optional<QString> v = unescaped(next());
        ok_ = ok_ && v.has_value();
        return v.value_or(QString());
    }

private:
    QList<QStringView> fields_;
    qsizetype at_ = 0;
    bool ok_ = true;
};

constexpr qint64 kInt32Least = std::numeric_limits<qint32>::min();
constexpr qint64 kInt32Most = std::numeric_limits<qint32>::max();

std::optional<KeptStep> stepOf(const QString& text)
{
    const QList<QStringView> all = QStringView(text).split(QLatin1Char('\t'));
    // The count is checked before a field is read, so a line with a tab too many or too few fails
    // as a whole instead of shifting its values.
    if (all.size() != kStepFields + kRecordFields || all[0] != QLatin1String(kLineFormat))
        return std::nullopt;
    Fields f(all);
    f.next();
    KeptStep step;
    // The bounds are the first and last kind, 1 to 5; a kind added after ClosingWithPayment needs
    // the upper one moved.
    step.kind = KeptStep::Kind(f.integer(int(KeptStep::Kind::Record), int(KeptStep::Kind::ClosingWithPayment)));
    step.model = int(f.integer(1, 5));
    step.bill.broj = qint32(f.integer(kInt32Least, kInt32Most));
    step.bill.godina = qint32(f.integer(1, 9999));
    step.bill.vreme = f.dateTime(true);
    step.bill.table = f.integer(0, 1) == 1;
    step.bill.sifoper = qint32(f.integer(kInt32Least, kInt32Most));
    step.bill.brstola = qint32(f.integer(kInt32Least, kInt32Most));
    // Empty means that the step has no fiscal number, which is not the same as the number 0, so
    // this field is read without integer().
    if (const QStringView fiscal = f.next(); !fiscal.isEmpty()) {
        bool read = false;
        step.brojFiskalnog = fiscal.toUInt(&read);
        if (!read)
            return std::nullopt;
    }
    const bool hasRecord = f.integer(0, 1) == 1;
    if (hasRecord) {
        racun r;
        r.vrsta = qint32(f.integer(kInt32Least, kInt32Most));
        r.operater = quint8(f.integer(0, 255));
        r.storno = quint8(f.integer(0, 255));
        r.sifraKasa = qint32(f.integer(kInt32Least, kInt32Most));
        r.sifra = f.text();
        r.barkod = f.text();
        r.kolicina = f.real();
        r.cena = f.real();
        r.nacinPlacanja = qint32(f.integer(kInt32Least, kInt32Most));
        r.iznosPlacanja = f.real();
        r.datum = f.dateTime(false);
        r.vreme = f.dateTime(false);
        r.naziv = f.text();
        r.poreskaGrupa = qint32(f.integer(kInt32Least, kInt32Most));
        r.iznos = f.real();
        r.rbr = qint32(f.integer(kInt32Least, kInt32Most));
        r.gotovina = f.real();
        r.tipKartice = f.text();
        r.brojKartice = f.text();
        r.brojTransakcije = f.text();
        step.line = r;
    } else {
        // A flag of 0 beside a filled record field is a contradiction, and the line is refused.
        for (int i = 0; i < kRecordFields; ++i)
            if (!f.next().isEmpty())
                return std::nullopt;
    }
    // The failures noted by Fields come out here; until this point the step may hold values that
    // did not read.
    if (!f.ok())
        return std::nullopt;
    return step;
}

} // namespace

KeptStepsFile::KeptStepsFile(QString folder) : folder_(std::move(folder)) {}

QString KeptStepsFile::path() const { return QDir(folder_).filePath(QString::fromLatin1(kFileName)); }

bool KeptStepsFile::exists() const { return QFile::exists(path()); }

QByteArray KeptStepsFile::line(const KeptStep& step)
{
    QString out = QString::fromLatin1(kLineFormat);
    add(out, QString::number(int(step.kind)));
    add(out, QString::number(step.model));
    add(out, QString::number(step.bill.broj));
    add(out, QString::number(step.bill.godina));
    add(out, dateTime(step.bill.vreme));
    add(out, QString::number(step.bill.table ? 1 : 0));
    add(out, QString::number(step.bill.sifoper));
    add(out, QString::number(step.bill.brstola));
    add(out, step.brojFiskalnog ? QString::number(*step.brojFiskalnog) : QString());
    add(out, QString::number(step.line ? 1 : 0));
    if (const std::optional<racun>& r = step.line) {
        add(out, QString::number(r->vrsta));
        add(out, QString::number(r->operater));
        add(out, QString::number(r->storno));
        add(out, QString::number(r->sifraKasa));
        addText(out, r->sifra);
        addText(out, r->barkod);
        add(out, number(r->kolicina));
        add(out, number(r->cena));
        add(out, QString::number(r->nacinPlacanja));
        add(out, number(r->iznosPlacanja));
        add(out, dateTime(r->datum));
        add(out, dateTime(r->vreme));
        addText(out, r->naziv);
        add(out, QString::number(r->poreskaGrupa));
        add(out, number(r->iznos));
        add(out, QString::number(r->rbr));
        add(out, number(r->gotovina));
        addText(out, r->tipKartice);
        addText(out, r->brojKartice);
        addText(out, r->brojTransakcije);
    } else {
        for (int i = 0; i < kRecordFields; ++i)
            add(out, QString());
    }
    return checkedLine(out);
}

// The step goes out as one complete line, so a write broken off leaves a cut-short tail, which
// read passes over.
QString KeptStepsFile::append(const KeptStep& step) const
{
    return writeSynced(folder_, path(), line(step), true);
}

KeptStepsFile::Read KeptStepsFile::read() const
{
    Read result;
    QFile file(path());
    if (!file.exists())
        return result;
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    if (const QString tooLarge = fileSizeRefusal(file.size()); !tooLarge.isEmpty()) {
        result.error = tooLarge;
        return result;
    }
    const QByteArray bytes = file.readAll();
    int lineNumber = 0;
    for (qsizetype at = 0; at < bytes.size();) {
        ++lineNumber;
        const qsizetype end = bytes.indexOf('\n', at);
        const QByteArray raw = bytes.sliced(at, (end < 0 ? bytes.size() : end) - at);
        // A tail without its line feed counts as cut short and its check is not even tried. In
        // "A\nB\nC" the first two lines are checked, while the third is reported as step 3.
        const std::optional<QString> text = end < 0 ? std::nullopt : checked(raw);
        const std::optional<KeptStep> step = text ? stepOf(*text) : std::nullopt;
        if (step)
            result.steps.append(*step);
        else
            result.passedOver << QStringLiteral("%1: step %2 is %3 and passed over")
                                     .arg(path())
                                     .arg(lineNumber)
                                     .arg(end < 0 ? QStringLiteral("cut short")
                                                  : text ? QStringLiteral("not a step this program reads")
                                                         : QStringLiteral("damaged"));
        // With end at -1, at would become 0 and the loop would start the file over.
        if (end < 0)
            break;
        at = end + 1;
    }
    return result;
}

QString KeptStepsFile::keepOnly(const QVector<KeptStep>& steps) const
{
    if (steps.isEmpty()) {
        QFile file(path());
        if (file.exists() && !file.remove())
            return file.errorString();
        syncFolder(folder_);
        return {};
    }
    QByteArray bytes;
    for (const KeptStep& step : steps)
        bytes += line(step);
    // QSaveFile writes to a temporary file and replaces the old one at commit, so a failure before
    // that leaves the former steps in place.
    QSaveFile file(path());
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    syncFolder(folder_);
    return {};
}

} // namespace kasomir
