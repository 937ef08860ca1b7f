// The compact keys indexes are built on order as the values do, and whole keys are equal
// exactly when the values are.
#include "data/dbf/DbfKey.h"
#include "data/dbf/DbfValue.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>

namespace kasomir::dbf {
namespace {

// Stores each value in a field, takes the full key and its 64-bit head from the stored bytes, and
// compares all pairs. The full keys decide what the right order is.
TEST(DbfKeyHead, OrdersAsTheValuesAndTellsWhenItHoldsThemWhole)
{
    // With allWhole false nothing is claimed about single values: some heads may still be whole,
    // and the test does not ask which.
    struct Case {
        DbfField field;
        QVariantList values;
        bool allWhole; // every value's head holds it whole
    };
    // The values sit close to where a shortened key could go wrong. 9007199254740993 is 2^53 + 1,
    // which a double can't tell from its neighbour, and ABCDEFGH and ABCDEFGHI differ first at the
    // ninth byte, beyond what eight bytes can hold.
    const Case cases[] = {
        {{QStringLiteral("N"), 'N', 20, 0, false},
         {qint64(-9007199254740993LL), qint64(-3), qint64(0), qint64(2), qint64(9007199254740992LL),
          qint64(9007199254740993LL), qint64(9007199254740994LL), qint64(99999999999999999LL)},
         false},
        {{QStringLiteral("G"), 'N', 6, 0, false}, {QVariant(), qint64(-99999), qint64(-5), qint64(0), qint64(7), qint64(120000)}, false},
        {{QStringLiteral("R"), 'N', 16, 3, false}, {-2.5, -0.001, 0.0, 0.001, 1.0, 1.0000000000001, 1.5, 12.34, 12.35, 1e11}, true},
        {{QStringLiteral("B"), 'B', 8, 0, false}, {-1e300, -0.0, 0.0, 1.0 / 3, 0.33333333333333337, 2.0}, true},
        {{QStringLiteral("I"), 'I', 4, 0, false}, {qint64(-2147483647), qint64(-1), qint64(0), qint64(7)}, true},
        {{QStringLiteral("C"), 'C', 20, 0, false},
         {QString(), QStringLiteral("A"), QStringLiteral("AB"), QStringLiteral("ABCDEFG"), QStringLiteral("ABCDEFGH"),
          QStringLiteral("ABCDEFGHI"), QStringLiteral("ABCDEFGI"), QStringLiteral("B"), QStringLiteral("Ђ"),
          QStringLiteral("Ђак")},
         false},
        {{QStringLiteral("D"), 'D', 8, 0, false},
         {QDate(), QDate(1999, 12, 31), QDate(2024, 1, 9), QDate(2024, 1, 10), QDate(2024, 10, 1)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field.name.toStdString());
        struct Key {
            KeyValue value;
            quint64 head;
            bool whole;
        };
        QVector<Key> keys;
        for (const QVariant& v : c.values) {
            // The buffer starts as blanks over the full field length, and encodeValue() writes
            // into it. An empty string as its answer means the value was accepted.
            QByteArray bytes(c.field.length, ' ');
            ASSERT_EQ(encodeValue(c.field, v, bytes.data()), QString()) << v.toString().toStdString();
            // Key and head are read from the same stored bytes, so a value changed by encoding
            // changes for both.
            Key k{keyOf(c.field, bytes.constData()), 0, true};
            k.head = headOf(c.field, bytes.constData(), k.whole);
            if (c.allWhole) {
                EXPECT_TRUE(k.whole) << v.toString().toStdString();
            }
            keys.append(k);
        }
        // Runs over both orders of each pair and over each key against itself, so testing for
        // "less" covers "greater" as well.
        for (qsizetype i = 0; i < keys.size(); ++i)
            for (qsizetype j = 0; j < keys.size(); ++j) {
                SCOPED_TRACE(QStringLiteral("%1 against %2").arg(c.values[i].toString(), c.values[j].toString()).toStdString());
                const int order = compare(keys[i].value, keys[j].value);
                // Heads may be equal although the values differ, since a head can hold just the
                // beginning of a value. What they may not do is order the other way round.
                if (order < 0) {
                    EXPECT_LE(keys[i].head, keys[j].head);
                }
                // When both heads are whole, equal heads must mean equal values and the reverse,
                // so no look at the full keys is needed.
                if (keys[i].whole && keys[j].whole) {
                    EXPECT_EQ(order == 0, keys[i].head == keys[j].head);
                }
            }
    }
}

// Numbers with decimals are read as the text says, to the last bit, whatever form another
// program wrote them in; text that is no number is no value.
TEST(DbfKeyValue, NumbersWithDecimalsReadAsTheirText)
{
    // The field declares three decimals, yet some of the texts have more or are written with an
    // exponent, and those digits must count too.
    const DbfField field{QStringLiteral("IZNOS"), 'N', 20, 3, true};
    const char* texts[] = {"0.1", "-0.001", "12.340", "0.3", "999999999999.999", "123456789012.3456", ".5", "5.",
                           "-12", "7", "1e3", "-0.000", "0.30000000000000004"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // Puts the text at the right edge of the field with blanks before it. The longest one has
        // 19 characters and fits the 20.
        const QByteArray bytes = QByteArray(text).rightJustified(field.length, ' ');
        const KeyValue v = keyOf(field, bytes.constData());
        ASSERT_EQ(v.kind, KeyValue::Kind::Number);
        // The field's decimals decide the kind of number and not the text, so "7" and "-12" are
        // read as reals too.
        EXPECT_FALSE(v.isInteger);
        // Comparing bits also tells -0.0 from 0.0, which == would treat as equal; "-0.000" depends
        // on that.
        EXPECT_EQ(std::bit_cast<quint64>(v.real), std::bit_cast<quint64>(std::strtod(text, nullptr)));
    }
    // strtod() would take the front part of some of these, such as 1.2 from "1.2.3" or 12 from
    // "12-". The key must be null and not such a partial number.
    for (const char* text : {"-", ".", "1.2.3", "12-", "1,5"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(keyOf(field, QByteArray(text).rightJustified(field.length, ' ').constData()).kind,
                  KeyValue::Kind::Null);
    }
}

} // namespace
} // namespace kasomir::dbf
