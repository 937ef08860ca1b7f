/*
 * Turns values into what a field's type stores and back into text for storage, editing and grids.
 * A field keeps no value of its own: it reads and writes the current row of the dataset that owns
 * it. A write passes from the editing check through conversion, validation and normalizing to
 * storage, and then reports a change. The readers go the other way and accept a value of another
 * type, such as a number held as text. Number parsing and text output share the locale, so text
 * shown for editing can be read back.
 */
#include "data/Field.h"

#include "core/Numbers.h"
#include "core/Quoted.h"
#include "core/RegionalDate.h"
#include "data/DataError.h"
#include "data/DataSet.h"

#include <QLocale>

#include <cmath>

namespace kasomir {

namespace {

using T = FieldType;

// A truth value counts as a number, so true put into an integer field is stored as 1.
bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// The locale's form is tried first, then the plain form with a dot. Where the comma marks decimals
// and the dot groups, 1,5 is read by the first; 1.500 is rejected there as grouped and read by the
// second as 1.5, not as 1500.
double parseNumber(const QString& text, bool* ok)
{
    const QString t = text.trimmed();
    QLocale loc;
    loc.setNumberOptions(QLocale::RejectGroupSeparator);
    double d = loc.toDouble(t, ok);
    if (!*ok)
        d = t.toDouble(ok);
    return d;
}

// A stored date ('YYYY-MM-DD', read digit by digit, since every row of a table passes here) or
// one typed as a grid shows it (the regional form).
QDate parseDate(const QString& text)
{
    const QString t = text.trimmed();
    const auto digits = [&t](int from, int count) {
        int n = 0;
        for (int i = from; i < from + count; ++i) {
            if (t[i] < u'0' || t[i] > u'9')
                return -1;
            n = n * 10 + (t[i].unicode() - u'0');
        }
        return n;
    };
    // The length is tested first, so the fixed positions exist. Text after the tenth character is
    // ignored, which lets a stored date and time yield its date. Ten digits in place that form no
    // real day, such as 2024-02-30, give an invalid date without trying the regional form.
    if (t.size() >= 10 && t[4] == u'-' && t[7] == u'-') {
        const int y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
        if (y >= 0 && m >= 0 && d >= 0)
            return QDate(y, m, d);
    }
    return QLocale().toDate(t, regionalDateFormat());
}

QDateTime parseDateTime(const QString& text)
{
    const QString t = text.trimmed();
    // Cutting at 19 characters drops fractions of a second. The forms are tried in turn: ISO with
    // a blank, ISO with a T, the regional form, and at last a date alone, which becomes the start
    // of that day.
    QDateTime dt = QDateTime::fromString(t.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime::fromString(t.left(19), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    if (!dt.isValid())
        dt = QLocale().toDateTime(t, regionalDateFormat() + QStringLiteral(" HH:mm:ss"));
    if (!dt.isValid() && parseDate(t).isValid())
        dt = parseDate(t).startOfDay();
    return dt;
}

// A value's plain text, as a text column stores it and asString() reads it: dates in ISO form,
// numbers in the locale's format without grouping, as many decimals as they need.
QString plainText(const QVariant& v, FieldType type)
{
    // The value's own type counts as well as the field's, so a date held in a Variant or text
    // field also comes out in ISO form.
    if (type == T::Date || v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (type == T::DateTime || v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (v.typeId() == QMetaType::Double) {
        QLocale loc;
        loc.setNumberOptions(QLocale::OmitGroupSeparator);
        // The shortest form drops closing zeros: 2.50 gives 2.5 in the locale's notation. Fixed
        // decimals are the work of displayText.
        return loc.toString(v.toDouble(), 'f', QLocale::FloatingPointShortest);
    }
    return v.toString();
}

[[noreturn]] void badValue(const QVariant& v, const char* what)
{
    throw DataError(QStringLiteral("'%1' is not a valid %2 value").arg(quoted(v.toString()), QLatin1String(what)));
}

} // namespace

double roundToScale(double value, int scale)
{
    // An infinity or a NaN has no decimals to round and passes unchanged.
    if (!std::isfinite(value))
        return value;
    const double p = std::pow(10.0, scale);
    const double x = value * p;
    // A value already at its scale (every stored one) is within a rounding error of a whole
    // number: its 15-digit text would be that number, so the text need not be made.
    const double whole = std::round(x);
    // For 19.99 at scale 2, x is about 1998.9999999999998; it lies within the tolerance of about
    // 1e-12 around 1999, so the result is 19.99. From 1e15 on, 15 digits no longer hold every
    // whole number, so the shortcut is not taken.
    if (std::fabs(x) < 1e15 && std::fabs(x - whole) <= std::fabs(x) * 5e-16)
        return whole / p;
    // Going through 15 digits removes the binary error before the half is judged. For 1.005 at
    // scale 2, x is 100.49999999999999, which would round to 100; as text it is 100.5, which
    // rounds to 101 and gives 1.01. Halves go away from zero, so -1.005 gives -1.01.
    const double scaled = QString::number(x, 'g', 15).toDouble();
    return std::round(scaled) / p;
}

QString displayText(const QVariant& v, FieldType type, int scale)
{
    if (v.isNull())
        return {};
    if (type == T::Date || v.typeId() == QMetaType::QDate)
        return regionalDateText(v.toDate());
    if (type == T::DateTime || v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        return regionalDateText(dt.date()) + u' ' + dt.time().toString(QStringLiteral("HH:mm:ss"));
    }
    // A Decimal may arrive as a whole number, and it still gets its decimals: 12 at scale 2 is
    // shown with two zeros. A negative scale falls through to the plain text.
    if (type == T::Decimal && scale >= 0 && (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong)) {
        QLocale loc;
        loc.setNumberOptions(QLocale::OmitGroupSeparator);
        return loc.toString(v.toDouble(), 'f', scale);
    }
    return plainText(v, type);
}

QString gridText(const QVariant& v, FieldType type, int shownDecimals)
{
    // Fixed decimals apply to numeric values alone, so text or a date held in a Variant field goes
    // on to displayText. So does a number whose field has no set count of decimals.
    if (shownDecimals >= 0 && (type == T::Decimal || type == T::Double || type == T::Variant)
        && (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong))
        return shownNumber(v.toDouble(), shownDecimals);
    return displayText(v, type, shownDecimals);
}

// Returns a sample text for the field's type, not a value from the rows, and an empty text where
// there is nothing to measure, as for a truth value.
QString widestGridText(const Field& f)
{
    constexpr int LongestMeasuredText = 30;
    constexpr int MoneyWholeDigits = 7;
    constexpr int QuantityWholeDigits = 5;
    constexpr int OtherWholeDigits = 10;
    constexpr int IntegerDigits = 6;
    const auto number = [](int wholeDigits, int decimals) {
        // Builds the longest negative number of that shape: 7 whole digits and 2 decimals give
        // -(10000000 - 0.01), which is -9999999.99 before formatting.
        return shownNumber(-(std::pow(10.0, wholeDigits) - std::pow(10.0, -decimals)), decimals);
    };
    // Day and month both have two digits, so a regional form without leading zeros is still
    // measured at full length.
    const QDate widestDate(2026, 12, 28);
    switch (f.type()) {
    case T::Text:
    case T::FixedText: return QString(std::min(f.width(), LongestMeasuredText), u'0');
    case T::Int16:
    case T::Int32: return u'-' + QString(IntegerDigits, u'9');
    // The width counts all digits, decimals included: width 10 and scale 2 leave 8 whole digits.
    case T::Decimal: return number(f.width() - f.scale(), f.scale());
    case T::Variant:
        if (f.shownDecimals() < 0)
            return {};
        // A Variant with set decimals is measured as a Double.
        [[fallthrough]];
    case T::Double:
        switch (f.shownDecimals()) {
        case MoneyDecimals: return number(MoneyWholeDigits, MoneyDecimals);
        case QuantityDecimals: return number(QuantityWholeDigits, QuantityDecimals);
        // A Double without set decimals has a negative count, which is raised to 0 to measure ten
        // whole digits.
        default: return number(OtherWholeDigits, std::max(f.shownDecimals(), 0));
        }
    case T::Date: return regionalDateText(widestDate);
    case T::DateTime: return regionalDateText(widestDate) + QStringLiteral(" 00:00:00");
    case T::Boolean: break;
    }
    return {};
}

// Gives the value in the field's type or throws DataError; rounding and cutting to width are left
// to normalize, so a validator sees the value before them.
QVariant Field::convert(const QVariant& v) const
{
    if (v.isNull())
        return {};
    const bool text = v.typeId() == QMetaType::QString;
    // Blank text clears a field of another type to null, while a text field keeps the blanks as
    // its value.
    if (text && v.toString().trimmed().isEmpty() && def_.type != T::Text && def_.type != T::FixedText)
        return {};
    bool ok = true;
    switch (def_.type) {
    case T::Text:
    case T::FixedText:
        // Variant is passed so that the value's own type decides its form.
        return plainText(v, T::Variant);
    case T::Int16:
    case T::Int32: {
        if (text) {
            // Text must be a whole number: "3.7" is refused here, whereas the number 3.7 is
            // rounded to 4 below.
            const qint64 n = v.toString().trimmed().toLongLong(&ok);
            if (!ok)
                badValue(v, "integer");
            return n;
        }
        if (!isNumber(v))
            badValue(v, "integer");
        return qint64(std::llround(v.toDouble()));
    }
    case T::Decimal:
    case T::Double: {
        const double d = text ? parseNumber(v.toString(), &ok) : v.toDouble(&ok);
        // isNumber is asked too, so a value of another type is refused even if QVariant could turn
        // it into a number.
        if (!ok || !(text || isNumber(v)))
            badValue(v, "floating point");
        return d;
    }
    case T::Date: {
        const QDate d = v.typeId() == QMetaType::QDate       ? v.toDate()
                        : v.typeId() == QMetaType::QDateTime ? v.toDateTime().date()
                                                             : parseDate(v.toString());
        if (!d.isValid())
            badValue(v, "date");
        return d;
    }
    case T::DateTime: {
        const QDateTime d = v.typeId() == QMetaType::QDateTime ? v.toDateTime()
                            : v.typeId() == QMetaType::QDate   ? v.toDate().startOfDay()
                                                               : parseDateTime(v.toString());
        if (!d.isValid())
            badValue(v, "date and time");
        return d;
    }
    case T::Boolean:
        if (text) {
            const QString s = v.toString().trimmed().toLower();
            if (s == u"true" || s == u"1" || s == u".t.")
                return true;
            if (s == u"false" || s == u"0" || s == u".f.")
                return false;
            // This throws, so unknown text does not reach toBool() below, which would take most
            // words for true.
            badValue(v, "boolean");
        }
        return v.toBool();
    case T::Variant:
        return v;
    }
    return v;
}

QVariant Field::normalize(const QVariant& v) const
{
    if (v.isNull())
        return v;
    switch (def_.type) {
    case T::Text:
    case T::FixedText: {
        QString s = v.toString();
        // A width of 0 or less sets no limit.
        if (def_.width > 0 && s.size() > def_.width)
            s.truncate(def_.width);
        // Blanks are stripped after the cut, because the cut can leave one at the end: "ABCD EF"
        // at width 5 becomes "ABCD " and then "ABCD".
        if (def_.type == T::FixedText)
            while (s.endsWith(u' '))
                s.chop(1);
        return s;
    }
    case T::Decimal:
        return roundToScale(v.toDouble(), def_.scale);
    default:
        return v;
    }
}

QVariant Field::value() const { return owner_.currentValue(index_); }

QString Field::asString() const { return value().isNull() ? QString() : plainText(value(), def_.type); }

qint64 Field::asLargeInt() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    // The text is read as a whole number first, which is exact for large values where a double
    // would lose digits. Text with decimals is then rounded, and text that is no number throws.
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        if (ok)
            return n;
        const double d = parseNumber(v.toString(), &ok);
        if (!ok)
            badValue(v, "integer");
        return qint64(std::llround(d));
    }
    if (v.typeId() == QMetaType::Double)
        return qint64(std::llround(v.toDouble()));
    return v.toLongLong();
}

int Field::asInteger() const { return int(asLargeInt()); }

double Field::asFloat() const
{
    const QVariant v = value();
    // Null reads as zero, so a caller that must tell the two apart has to look at value().
    if (v.isNull())
        return 0.0;
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = parseNumber(v.toString(), &ok);
        if (!ok)
            badValue(v, "floating point");
        return d;
    }
    return v.toDouble();
}

// Text is true for "true" in any case or for "1"; other text is false without an error, and so is
// null.
bool Field::asBoolean() const
{
    const QVariant v = value();
    if (v.typeId() == QMetaType::QString)
        return v.toString().trimmed().compare(u"true", Qt::CaseInsensitive) == 0 || v.toString().trimmed() == u"1";
    return v.toBool();
}

QDate Field::asDate() const
{
    const QVariant v = value();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    // Text that is no date gives an invalid QDate rather than an exception, so callers have to
    // test isValid().
    return v.isNull() ? QDate() : parseDate(v.toString());
}

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    return v.isNull() ? QDateTime() : parseDateTime(v.toString());
}

void Field::setValue(const QVariant& v)
{
    owner_.checkEditing();
    const QVariant proposed = convert(v);
    // The validator runs before anything is stored, so by throwing it refuses the value and leaves
    // the row as it was.
    if (onValidate)
        onValidate(*this, proposed);
    const QVariant stored = normalize(proposed);
    // The old value has to be read before storeValue replaces it.
    const QVariant old = value();
    owner_.storeValue(index_, stored);
    // The comparison uses the normalized value: 1.504 set at scale 2 over 1.5 is stored as 1.5
    // again and reports no change. Null is compared apart, so going between null and a value
    // counts as a change.
    if (onChange && (old.isNull() != stored.isNull() || old != stored))
        onChange(*this);
}

void Field::setText(const QString& text)
{
    // A handler takes the place of the parsing altogether, so it must call setValue itself if
    // something is to be stored.
    if (onSetText)
        onSetText(*this, text);
    else
        setValue(text);
}

} // namespace kasomir
