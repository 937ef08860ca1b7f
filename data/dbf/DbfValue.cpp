#include "data/dbf/DbfValue.h"

#include "core/Cp1251.h"

#include <QDateTime>
#include <QtEndian>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace kasomir::dbf {

namespace {

// A Y field holds a 64-bit count of ten-thousandths, so 12.5 is stored as 125000.
constexpr qint64 kCurrencyScale = 10000;
constexpr qint64 kMsPerDay = 86400000;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "-12.50": an optional minus, digits, an optional point with digits.
bool isPlainNumber(QByteArrayView text)
{
    qsizetype i = 0;
    if (i < text.size() && text[i] == '-')
        ++i;
    int digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (isDigit(text[i]))
            ++digits;
        else if (text[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    return digits > 0;
}

// A number given to a numeric field: exact when it came as an integer.
struct Number {
    bool exact = false;
    qint64 integer = 0;
    double real = 0;
};

// Text is tried as an integer first, so long whole numbers keep digits a double would lose. An
// infinite or NaN double passes through here, so whoever uses `real` has to refuse it; infinite or
// NaN text is refused at once.
std::optional<Number> toNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
        return Number{true, value.toLongLong(), 0};
    case QMetaType::Double:
    case QMetaType::Float:
        return Number{false, 0, value.toDouble()};
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        bool ok = false;
        const qint64 integer = text.toLongLong(&ok);
        if (ok)
            return Number{true, integer, 0};
        const double real = text.toDouble(&ok);
        if (ok && std::isfinite(real))
            return Number{false, 0, real};
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// The value as a whole number, rounded half away from zero.
std::optional<qint64> toWhole(const Number& n)
{
    if (n.exact)
        return n.integer;
    // Going through text gives the same rounding as N fields (2.5 becomes 3, -2.5 becomes -3), and
    // toLongLong() then catches values beyond 64 bits.
    const auto text = roundedText(n.real, 0);
    bool ok = false;
    const qint64 whole = text ? text->toLongLong(&ok) : 0;
    return ok ? std::optional<qint64>(whole) : std::nullopt;
}

bool parseDateTime(const QString& raw, QDate& date, QTime& time)
{
    const QString text = raw.trimmed();
    date = QDate::fromString(text.left(10), u"yyyy-MM-dd");
    if (!date.isValid())
        return false;
    if (text.size() == 10) {
        time = QTime(0, 0);
        return true;
    }
    // Seconds are required: anything between a bare date and the full 19 characters is refused.
    if (text.size() < 19 || (text[10] != u' ' && text[10] != u'T'))
        return false;
    const QString clock = text.mid(11);
    time = QTime::fromString(clock, clock.size() == 8 ? u"HH:mm:ss" : u"HH:mm:ss.zzz");
    return time.isValid();
}

// Date and time of a value given to a date or date-time field.
bool toDateTime(const QVariant& value, QDate& date, QTime& time)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        date = value.toDate();
        time = QTime(0, 0);
        break;
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        date = dt.date();
        time = dt.time();
        break;
    }
    case QMetaType::QString:
        if (!parseDateTime(value.toString(), date, time))
            return false;
        break;
    default:
        return false;
    }
    // Years 1 to 9999 keep the date at four year digits, which the 8-byte D field relies on.
    return date.isValid() && time.isValid() && date.year() >= 1 && date.year() <= 9999;
}

// Right-aligns the text. It must not be longer than `length`, or the copy would start before the
// field; encodeNumeric() checks this first.
void putText(char* p, int length, const QByteArray& text, char pad)
{
    memset(p, pad, size_t(length));
    memcpy(p + (length - text.size()), text.constData(), size_t(text.size()));
}

QString typeName(const QVariant& value) { return QString::fromLatin1(value.metaType().name()); }

QString encodeText(const DbfField& f, const QVariant& value, char* p)
{
    QString text;
    switch (value.typeId()) {
    case QMetaType::QString: text = value.toString(); break;
    case QMetaType::Int:
    case QMetaType::LongLong: text = QString::number(value.toLongLong()); break;
    case QMetaType::Double: text = QString::number(value.toDouble(), 'g', 15); break;
    default: return QStringLiteral("a %1 is not text").arg(typeName(value));
    }
    QByteArray bytes = toCp1251(text);
    // Trailing blanks may go because the field is blank padded anyway: "AB" plus three blanks fits
    // a width of 3. The width is compared with the encoded bytes.
    qsizetype used = bytes.size();
    while (used > f.length && bytes[used - 1] == ' ')
        --used;
    if (used > f.length)
        return QStringLiteral("a text of %1 characters does not fit in %2").arg(text.size()).arg(f.length);
    memset(p, ' ', size_t(f.length));
    memcpy(p, bytes.constData(), size_t(used));
    return {};
}

QString encodeNumeric(const DbfField& f, const QVariant& value, char* p)
{
    const auto n = toNumber(value);
    if (!n)
        return QStringLiteral("%1 is not a number").arg(value.toString());
    QByteArray text;
    // Integers skip the double so that all digits survive; 12 with two decimals becomes "12.00".
    if (n->exact) {
        text = QByteArray::number(n->integer);
        if (f.decimals > 0)
            text += '.' + QByteArray(f.decimals, '0');
    } else {
        const auto rounded = roundedText(n->real, f.decimals);
        if (!rounded)
            return QStringLiteral("not a finite number");
        text = *rounded;
    }
    // The width covers the minus and the point too, so -12.50 needs six characters.
    if (text.size() > f.length)
        return QStringLiteral("%1 does not fit in a number of width %2 with %3 decimals")
            .arg(QString::fromLatin1(text)).arg(f.length).arg(f.decimals);
    putText(p, f.length, text, ' ');
    return {};
}

QString encodeInteger(const QVariant& value, char* p)
{
    const auto n = toNumber(value);
    const auto whole = n ? toWhole(*n) : std::nullopt;
    if (!whole)
        return QStringLiteral("%1 is not a whole number").arg(value.toString());
    // The range is checked after rounding: 2147483647.4 is stored, 2147483647.5 is refused.
    if (*whole < std::numeric_limits<qint32>::min() || *whole > std::numeric_limits<qint32>::max())
        return QStringLiteral("%1 does not fit in a 32-bit integer").arg(*whole);
    qToLittleEndian<qint32>(qint32(*whole), p);
    return {};
}

QString encodeCurrency(const QVariant& value, char* p)
{
    const auto n = toNumber(value);
    if (!n)
        return QStringLiteral("%1 is not a number").arg(value.toString());
    // The largest whole amount whose ten-thousandths still fit in 64 bits, 922337203685477.
    constexpr qint64 limit = std::numeric_limits<qint64>::max() / kCurrencyScale;
    bool ok = false;
    qint64 units = 0;
    if (n->exact) {
        ok = n->integer >= -limit && n->integer <= limit;
        units = n->integer * kCurrencyScale;
    } else if (const auto rounded = roundedText(n->real, 4)) {
        // Four decimals with the point taken out are the stored units: 12.5 gives "12.5000", then
        // 125000. This avoids a binary multiplication and its error, and toLongLong() reports
        // overflow.
        units = QByteArray(*rounded).replace('.', "").toLongLong(&ok);
    }
    if (!ok)
        return QStringLiteral("%1 does not fit in a currency value").arg(value.toString());
    qToLittleEndian<qint64>(units, p);
    return {};
}

QString encodeDouble(const QVariant& value, char* p)
{
    const auto n = toNumber(value);
    const double real = !n ? 0 : n->exact ? double(n->integer) : n->real;
    if (!n || !std::isfinite(real))
        return QStringLiteral("%1 is not a number").arg(value.toString());
    qToLittleEndian<quint64>(std::bit_cast<quint64>(real), p);
    return {};
}

QString encodeLogical(const QVariant& value, char* p)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        *p = value.toBool() ? 'T' : 'F';
        return {};
    default:
        return QStringLiteral("%1 is not a logical value").arg(value.toString());
    }
}

QString encodeDate(const QVariant& value, char* p)
{
    QDate date;
    QTime time;
    if (!toDateTime(value, date, time))
        return QStringLiteral("%1 is not a date").arg(value.toString());
    // A time of day is refused, not dropped, as a D field could not give it back.
    if (time != QTime(0, 0))
        return QStringLiteral("%1 has a time of day, but the field holds a date").arg(value.toString());
    memcpy(p, date.toString(u"yyyyMMdd").toLatin1().constData(), 8);
    return {};
}

QString encodeDateTime(const QVariant& value, char* p)
{
    QDate date;
    QTime time;
    if (!toDateTime(value, date, time))
        return QStringLiteral("%1 is not a date-time").arg(value.toString());
    // Stored as the Julian day, then milliseconds since midnight, in whole seconds: 12:30:15.750
    // becomes 45015000.
    const int seconds = time.msecsSinceStartOfDay() / 1000;
    qToLittleEndian<qint32>(qint32(date.toJulianDay()), p);
    qToLittleEndian<qint32>(qint32(seconds * 1000), p + 4);
    return {};
}

// Blanks read back as null for N, L and D, and zeros do for T. In I, B and Y zeros read back as
// the number 0, and a blank C as empty text, so for these the bytes alone don't tell null from a
// value.
void encodeEmpty(const DbfField& f, char* p)
{
    const bool blank = f.type == 'C' || f.type == 'N' || f.type == 'L' || f.type == 'D';
    memset(p, blank ? ' ' : '\0', size_t(f.length));
}

bool decodeNumeric(const DbfField& f, const char* p, QVariant& out)
{
    const QByteArrayView text = QByteArrayView(p, f.length).trimmed();
    if (text.isEmpty()) {
        out = QVariant();
        return true;
    }
    if (!isPlainNumber(text))
        return false;
    bool ok = false;
    // Digits too many for 64 bits, or a point in a field declared without decimals, fall through
    // to the double below, so the result is not always a qint64.
    if (f.decimals == 0) {
        const qint64 integer = text.toLongLong(&ok);
        if (ok) {
            out = integer;
            return true;
        }
    }
    out = text.toDouble(&ok);
    return ok;
}

bool decodeDate(const char* p, QVariant& out)
{
    const QByteArrayView text(p, 8);
    // Both blanks and zero bytes count as no date.
    if (text.trimmed().isEmpty() || text == QByteArrayView("\0\0\0\0\0\0\0\0", 8)) {
        out = QVariant();
        return true;
    }
    for (char c : text)
        if (!isDigit(c))
            return false;
    const auto number = [p](int from, int digits) {
        int n = 0;
        for (int i = from; i < from + digits; ++i)
            n = n * 10 + (p[i] - '0');
        return n;
    };
    const QDate date(number(0, 4), number(4, 2), number(6, 2));
    // An impossible day such as 20230230 leaves an invalid date in `out`, so go by the return
    // value.
    out = date;
    return date.isValid();
}

bool decodeDateTime(const char* p, QVariant& out)
{
    const qint32 day = qFromLittleEndian<qint32>(p);
    const qint32 ms = qFromLittleEndian<qint32>(p + 4);
    // Only both parts zero mean null; day 0 with a time is refused as damaged.
    if (day == 0 && ms == 0) {
        out = QVariant();
        return true;
    }
    if (day <= 0 || ms < 0 || ms >= kMsPerDay)
        return false;
    const QDate date = QDate::fromJulianDay(day);
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return false;
    // UTC keeps the stored clock time as it is, whatever the local time zone.
    out = QDateTime(date, QTime::fromMSecsSinceStartOfDay(ms), Qt::UTC);
    return true;
}

bool decodeLogical(char c, QVariant& out)
{
    switch (c) {
    case 'T': case 't': case 'Y': case 'y': out = true; return true;
    case 'F': case 'f': case 'N': case 'n': out = false; return true;
    case ' ': case '?': out = QVariant(); return true;
    default: return false;
    }
}

} // namespace

// A QVariant holding an invalid QDate or QDateTime is not null by itself, so those are asked
// separately. Empty text is a value, not null.
bool isNullValue(const QVariant& value)
{
    if (value.isNull())
        return true;
    if (value.typeId() == QMetaType::QDate)
        return !value.toDate().isValid();
    if (value.typeId() == QMetaType::QDateTime)
        return !value.toDateTime().isValid();
    return false;
}

// Rounds on the decimal digits, not on the binary value: 1.005 with two decimals gives "1.01",
// although the double lies slightly below 1.005. Returns nothing for infinity and NaN.
std::optional<QByteArray> roundedText(double value, int decimals)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // d.dddddddddddddde+XX: 15 significant digits and the decimal exponent.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    QByteArray digits = QByteArray(buffer, 1) + QByteArray(buffer + 2, 14);
    const int exponent = std::atoi(buffer + 17);

    // The value times 10^decimals as a whole number, rounded at the first dropped digit.
    const int keep = exponent + 1 + decimals;
    QByteArray scaled;
    // Too small to reach even the first dropped digit, as 0.0004 with two decimals. With `keep` at
    // 0 rounding can still count: 0.006 becomes "0.01".
    if (keep < 0) {
        scaled = "0";
    } else if (keep >= digits.size()) {
        // Places past the 15 significant digits are filled with zeros, so 123456789012345678 comes
        // out as 123456789012346000.
        scaled = digits + QByteArray(keep - digits.size(), '0');
    } else {
        // The extra leading zero takes a carry through all nines and ends the loop below: 9.996
        // with two decimals goes from "0999" to "1000", then "10.00".
        scaled = "0" + digits.left(keep);
        if (digits[keep] >= '5') {
            qsizetype i = scaled.size() - 1;
            while (scaled[i] == '9')
                scaled[i--] = '0';
            scaled[i] = char(scaled[i] + 1);
        }
    }
    qsizetype zeros = 0;
    while (zeros < scaled.size() - 1 && scaled[zeros] == '0')
        ++zeros;
    scaled.remove(0, zeros);
    // Ensures a digit before the point: "1" with two decimals is padded to "001" and becomes
    // "0.01".
    if (scaled.size() <= decimals)
        scaled.prepend(QByteArray(decimals + 1 - scaled.size(), '0'));
    if (decimals > 0)
        scaled.insert(scaled.size() - decimals, '.');
    // The point is counted in, so "0.00" is recognised and -0.001 gets no minus.
    const bool zero = scaled.count('0') + (decimals > 0 ? 1 : 0) == scaled.size();
    if (value < 0 && !zero)
        scaled.prepend('-');
    return scaled;
}

bool decodeValue(const DbfField& f, const char* p, QVariant& out)
{
    switch (f.type) {
    case 'C': {
        // Zero bytes at the end are trimmed like blanks; leading blanks belong to the text.
        int used = f.length;
        while (used > 0 && (p[used - 1] == ' ' || p[used - 1] == '\0'))
            --used;
        out = fromCp1251(QByteArrayView(p, used));
        return true;
    }
    case 'N': return decodeNumeric(f, p, out);
    case 'I': out = qint64(qFromLittleEndian<qint32>(p)); return true;
    case 'L': return decodeLogical(*p, out);
    case 'D': return decodeDate(p, out);
    case 'T': return decodeDateTime(p, out);
    case 'B': out = std::bit_cast<double>(qFromLittleEndian<quint64>(p)); return true;
    // The result is a double, so very large amounts may lose their last decimals.
    case 'Y': out = double(qFromLittleEndian<qint64>(p)) / double(kCurrencyScale); return true;
    default: return false;
    }
}

// When a message is returned, the bytes at `p` are untouched, since each encoder checks before it
// writes. `nullable` is not looked at here: a null is written as the empty form for any field.
QString encodeValue(const DbfField& f, const QVariant& value, char* p)
{
    if (isNullValue(value)) {
        encodeEmpty(f, p);
        return {};
    }
    switch (f.type) {
    case 'C': return encodeText(f, value, p);
    case 'N': return encodeNumeric(f, value, p);
    case 'I': return encodeInteger(value, p);
    case 'L': return encodeLogical(value, p);
    case 'D': return encodeDate(value, p);
    case 'T': return encodeDateTime(value, p);
    case 'B': return encodeDouble(value, p);
    case 'Y': return encodeCurrency(value, p);
    default: return QStringLiteral("type '%1' is not supported").arg(QChar::fromLatin1(f.type));
    }
}

} // namespace kasomir::dbf
