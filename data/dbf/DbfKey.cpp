#include "data/dbf/DbfKey.h"

#include "core/Cp1251.h"

#include <QDate>
#include <QTime>
#include <QtEndian>

#include <bit>
#include <charconv>
#include <cstdlib>

namespace kasomir::dbf {

namespace {

int compareNumbers(const KeyValue& a, const KeyValue& b)
{
    if (a.isInteger && b.isInteger)
        return a.integer < b.integer ? -1 : (a.integer > b.integer ? 1 : 0);
    const double x = a.isInteger ? double(a.integer) : a.real;
    const double y = b.isInteger ? double(b.integer) : b.real;
    return x < y ? -1 : (x > y ? 1 : 0);
}

// A number written as [-]digits[.digits] with at most 15 digits, read without the general
// conversion: the digits as an integer divided by a power of ten, which rounds exactly as reading
// the decimal text does (both are exact values rounded once). False for any other form.
bool fixedPoint(const char* from, const char* to, double& out)
{
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool negative = from < to && *from == '-';
    if (negative)
        ++from;
    qint64 digits = 0;
    int count = 0;
    int decimals = -1;
    for (; from < to; ++from) {
        if (*from == '.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        if (*from < '0' || *from > '9' || ++count > 15)
            return false;
        digits = digits * 10 + (*from - '0');
        if (decimals >= 0)
            ++decimals;
    }
    if (count == 0 || decimals <= 0)
        return false;
    const double v = double(digits) / kPowers[decimals];
    out = negative ? -v : v;
    return true;
}

// A whole number written as [-]digits with at most 15 digits (exact as a double). False for any
// other form.
bool wholeNumber(const char* from, const char* to, qint64& out)
{
    const bool negative = from < to && *from == '-';
    if (negative)
        ++from;
    if (from == to || to - from > 15)
        return false;
    qint64 digits = 0;
    for (; from < to; ++from) {
        if (*from < '0' || *from > '9')
            return false;
        digits = digits * 10 + (*from - '0');
    }
    out = negative ? -digits : digits;
    return true;
}

// A number's head: the double's bits turned so that they order as its value does. A field holds
// numbers or no value, never text, so the bits are the head whole (only one pattern of no number
// lies below 1, where no value is); `exact` tells whether the double is the value itself.
quint64 numberHead(double d, bool exact, bool& whole)
{
    if (d == 0)
        d = 0; // -0 is 0
    quint64 u = std::bit_cast<quint64>(d);
    u = (u >> 63) ? ~u : (u | (quint64(1) << 63));
    whole = exact && u != 0;
    return qMax<quint64>(u, 1);
}

// A number field's text without the blanks on either side: its bytes from..to-1.
void unpadded(const DbfField& f, const char* p, int& from, int& to)
{
    from = 0;
    to = f.length;
    while (from < to && p[from] == ' ')
        ++from;
    while (to > from && p[to - 1] == ' ')
        --to;
}

KeyValue numeric(const DbfField& f, const char* p)
{
    int from, to;
    unpadded(f, p, from, to);
    if (from == to)
        return {};
    if (double v; fixedPoint(p + from, p + to, v))
        return KeyValue::ofReal(v);
    if (f.decimals == 0) {
        qint64 v = 0;
        const auto [end, ec] = std::from_chars(p + from, p + to, v);
        if (ec == std::errc() && end == p + to)
            return KeyValue::ofInteger(v);
    }
    const std::string text(p + from, size_t(to - from));
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() ? KeyValue::ofReal(v) : KeyValue{};
}

KeyValue date(const char* p)
{
    for (int i = 0; i < 8; ++i)
        if (p[i] < '0' || p[i] > '9')
            return {};
    std::string text(10, '-');
    text.replace(0, 4, p, 4);
    text.replace(5, 2, p + 4, 2);
    text.replace(8, 2, p + 6, 2);
    return KeyValue::ofText(std::move(text));
}

KeyValue dateTime(const char* p)
{
    const qint32 day = qFromLittleEndian<qint32>(p);
    const qint32 ms = qFromLittleEndian<qint32>(p + 4);
    if (day <= 0 || ms < 0 || ms >= 86400000)
        return {};
    const QDate d = QDate::fromJulianDay(day);
    const QTime t = QTime::fromMSecsSinceStartOfDay(ms);
    return KeyValue::ofText((d.toString(u"yyyy-MM-dd") + u' ' + t.toString(u"HH:mm:ss")).toStdString());
}

KeyValue text(const DbfField& f, const char* p)
{
    int used = f.length;
    while (used > 0 && (p[used - 1] == ' ' || p[used - 1] == '\0'))
        --used;
    bool ascii = true;
    for (int i = 0; ascii && i < used; ++i)
        ascii = static_cast<unsigned char>(p[i]) < 0x80;
    if (ascii)
        return KeyValue::ofText(std::string(p, size_t(used)));
    return KeyValue::ofText(fromCp1251(QByteArrayView(p, used)).toStdString());
}

} // namespace

int compare(const KeyValue& a, const KeyValue& b)
{
    if (a.kind != b.kind)
        return a.kind < b.kind ? -1 : 1;
    switch (a.kind) {
    case KeyValue::Kind::Null: return 0;
    case KeyValue::Kind::Number: return compareNumbers(a, b);
    case KeyValue::Kind::Text: return a.text.compare(b.text) < 0 ? -1 : (a.text == b.text ? 0 : 1);
    }
    return 0;
}

quint64 headOf(const DbfField& f, const char* p, bool& whole)
{
    constexpr quint64 textMark = quint64(2) << 62;
    whole = true;
    if (f.type == 'D') {
        // Eight digits YYYYMMDD order as the text YYYY-MM-DD does.
        quint64 digits = 0;
        for (int i = 0; i < 8; ++i) {
            if (p[i] < '0' || p[i] > '9')
                return 0; // blank or damaged: no value
            digits = digits * 10 + quint64(p[i] - '0');
        }
        return textMark | digits;
    }
    // Integers and numbers with a decimal point, the most common keys, without a KeyValue.
    if (f.type == 'I')
        return numberHead(qFromLittleEndian<qint32>(p), true, whole);
    if (f.type == 'N') {
        int from, to;
        unpadded(f, p, from, to);
        if (f.decimals == 0) {
            if (qint64 v; wholeNumber(p + from, p + to, v))
                return numberHead(double(v), true, whole);
        } else if (double d; fixedPoint(p + from, p + to, d)) {
            return numberHead(d, true, whole);
        }
    }
    const KeyValue v = keyOf(f, p);
    switch (v.kind) {
    case KeyValue::Kind::Null: return 0;
    case KeyValue::Kind::Number:
        if (v.isInteger)
            return numberHead(double(v.integer), v.integer <= (qint64(1) << 53) && v.integer >= -(qint64(1) << 53), whole);
        return numberHead(v.real, true, whole);
    case KeyValue::Kind::Text: {
        const std::string& t = v.text;
        quint64 head = 0;
        for (size_t i = 0; i < 7; ++i)
            head = (head << 8) | (i < t.size() ? static_cast<unsigned char>(t[i]) : 0u);
        whole = t.size() <= 7 && t.find('\0') == std::string::npos;
        return textMark | (head << 6);
    }
    }
    return 0;
}

bool isTextField(const DbfField& f) { return f.type == 'C' || f.type == 'D' || f.type == 'T'; }

KeyValue keyOf(const DbfField& f, const char* p)
{
    switch (f.type) {
    case 'C': return text(f, p);
    case 'N': return numeric(f, p);
    case 'I': return KeyValue::ofInteger(qFromLittleEndian<qint32>(p));
    case 'L':
        switch (*p) {
        case 'T': case 't': case 'Y': case 'y': return KeyValue::ofInteger(1);
        case 'F': case 'f': case 'N': case 'n': return KeyValue::ofInteger(0);
        default: return {};
        }
    case 'D':
        if (QByteArrayView(p, 8).trimmed().isEmpty())
            return {};
        return date(p);
    case 'T':
        if (qFromLittleEndian<quint64>(p) == 0)
            return {};
        return dateTime(p);
    case 'B': return KeyValue::ofReal(std::bit_cast<double>(qFromLittleEndian<quint64>(p)));
    case 'Y': return KeyValue::ofReal(double(qFromLittleEndian<qint64>(p)) / 10000.0);
    default: return {};
    }
}

} // namespace kasomir::dbf
