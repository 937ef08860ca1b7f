#pragma once

#include "data/Schema.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>

namespace kasomir {

class DataSet;

// A typed field of a dataset's current row. Reading a null gives 0, an empty text or false.
// Setting a value runs the field's validator first: a validator refuses by throwing
// (silentAbort() after its own message) and the field keeps its previous value.
class Field {
public:
    Field(DataSet& owner, int index, ColumnDef def) : owner_(owner), index_(index), def_(std::move(def)) {}

    const QString& name() const { return def_.name; }
    FieldType type() const { return def_.type; }
    int width() const { return def_.width; }
    int scale() const { return def_.scale; }
    // The decimals a screen shows the value with; -1: as many as it needs.
    int shownDecimals() const { return def_.type == FieldType::Decimal ? def_.scale : def_.shownDecimals; }
    bool required() const { return def_.required; }
    QString displayLabel() const { return def_.displayLabel.isEmpty() ? def_.name : def_.displayLabel; }
    int index() const { return index_; }
    DataSet& dataSet() const { return owner_; }

    QVariant value() const;
    bool isNull() const { return value().isNull(); }
    // The value's plain text: dates in ISO form, numbers with as many decimals as they need
    // (what a grid shows is displayText).
    QString asString() const;
    int asInteger() const;
    qint64 asLargeInt() const;
    double asFloat() const;
    bool asBoolean() const;
    QDate asDate() const;
    QDateTime asDateTime() const;

    // Stores a value in the row being edited or inserted, converted to the field's type
    // (text cut to its width, decimals rounded to their scale). Throws DataError when the
    // dataset is not editing or the value does not fit the type.
    void setValue(const QVariant& value);
    void clear() { setValue(QVariant()); }
    // Text typed by the user: the field's own text entry rule when it has one, else the text
    // read as a value of the field's type (decimals with the locale's separator).
    void setText(const QString& text);

    // Checks a proposed value (already converted to the field's type) before it is stored.
    std::function<void(Field&, const QVariant& proposed)> onValidate;
    // Runs after a stored value differs from the previous one.
    std::function<void(Field&)> onChange;
    // Replaces the reading of typed text.
    std::function<void(Field&, const QString& text)> onSetText;

    // The value converted to the field's type, unrounded; throws DataError when it cannot be.
    QVariant convert(const QVariant& v) const;
    // The converted value as stored: rounded to the scale, text cut to the width.
    QVariant normalize(const QVariant& v) const;

private:
    DataSet& owner_;
    int index_;
    ColumnDef def_;
};

// A value's text as the program shows it, on screen and in the files it writes: dates in the
// regional form ("27.12.2026."), decimals with their scale (a negative scale: as many as they
// need) and other numbers as they are, in the locale's format without grouping.
QString displayText(const QVariant& value, FieldType type, int scale = -1);
// A value's text as a grid shows it: a number with shown decimals (>= 0) with that many and
// the thousands grouped ("1.200,00", "2,000"), anything else as displayText.
QString gridText(const QVariant& value, FieldType type, int shownDecimals);
// The text of the widest value a grid shows for a field, for the width of its column: a text
// of its width in digits (at most 30: a longer name shows its start), a decimal at its
// precision, a floating amount up to the largest price (seven whole digits), a floating
// quantity with five whole digits, an integer with six digits, dates in their regional form,
// each with its sign; empty for a truth value.
QString widestGridText(const Field& field);
// Rounds half away from zero to that many decimals, on the value's 15-digit decimal text.
double roundToScale(double value, int scale);

} // namespace kasomir
