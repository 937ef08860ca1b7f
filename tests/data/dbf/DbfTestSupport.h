#pragma once

#include "data/dbf/DbfTable.h"

namespace kasomir::test {

// One field of every type; all but SIFRA may be null, so the null flags span two bytes.
inline QVector<DbfField> everyTypeFields()
{
    return {
        {QStringLiteral("NAZIV"), 'C', 20, 0, true},
        {QStringLiteral("SIFRA"), 'C', 7, 0, false},
        {QStringLiteral("CENA"), 'N', 10, 2, true},
        {QStringLiteral("KOL"), 'N', 8, 0, true},
        {QStringLiteral("STOPA"), 'I', 0, 0, true},
        {QStringLiteral("ADMIN"), 'L', 0, 0, true},
        {QStringLiteral("DATUM"), 'D', 0, 0, true},
        {QStringLiteral("VREME"), 'T', 0, 0, true},
        {QStringLiteral("IZNOS"), 'B', 0, 0, true},
        {QStringLiteral("SALDO"), 'Y', 0, 0, true},
    };
}

inline QDateTime wallClock(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

// A row with a value in every field, Cyrillic text among them.
inline QVector<QVariant> fullRow()
{
    return {QStringLiteral("Ћевапи у лепињи Џђ"), QStringLiteral("A-1"), 1234.56, qint64(-42), qint64(2147483647),
            true, QDate(2024, 2, 29), wallClock(2024, 2, 29, 13, 14, 15), 0.1, 12.3456};
}

// The same row with no value wherever a field allows it.
inline QVector<QVariant> nullRow()
{
    QVector<QVariant> row(everyTypeFields().size());
    row[1] = QStringLiteral("B-2");
    return row;
}

} // namespace kasomir::test
