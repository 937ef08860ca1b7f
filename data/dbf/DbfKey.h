#pragma once

#include "data/dbf/DbfTable.h"

#include <string>

namespace kasomir::dbf {

// One field's value as an index orders it, the way SQL compares the column: no value first,
// then numbers (integers and reals compared by value), then text by its UTF-8 bytes.
struct KeyValue {
    enum class Kind : quint8 { Null, Number, Text };
    Kind kind = Kind::Null;
    bool isInteger = false;
    qint64 integer = 0;
    double real = 0;
    std::string text;

    static KeyValue ofInteger(qint64 v) { return {Kind::Number, true, v, 0, {}}; }
    static KeyValue ofReal(double v) { return {Kind::Number, false, 0, v, {}}; }
    static KeyValue ofText(std::string v) { return {Kind::Text, false, 0, 0, std::move(v)}; }
};

// Negative, zero or positive as a sorts before, with or after b.
int compare(const KeyValue& a, const KeyValue& b);

// The value of field `f` from its bytes at `p` (the null flag is the caller's); bytes that are
// no valid value read as no value.
KeyValue keyOf(const DbfField& f, const char* p);

// A key in eight bytes, for building indexes: keys in one field order as their values do
// (a before b gives head(a) <= head(b)); `whole` tells whether the head holds the value entirely,
// so that equal heads mean equal values. Dates, integers to 2^53, reals and texts of up to seven
// bytes are held whole; other heads that are equal need the values compared.
// `p` is the field's bytes in a record whose null flag the caller has checked.
quint64 headOf(const DbfField& f, const char* p, bool& whole);

// True for the fields SQL sees as text (C, D, T); the others are numbers.
bool isTextField(const DbfField& f);

} // namespace kasomir::dbf

namespace kasomir {

struct DbfKeyBound {
    dbf::KeyValue value;
    bool inclusive = true;
};

} // namespace kasomir
