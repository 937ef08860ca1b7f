#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

namespace kasomir {

// How numbers go into the data bytes of device frames.

// Nearest integer, an exact half to the even neighbour. Callers pass the product computed in
// long double (extended precision), e.g. roundHalfEven(static_cast<long double>(cena) * 100).
// A value outside the 64-bit range saturates; NaN gives 0.
qint64 roundHalfEven(long double value);

// Sold quantity in thousandths, made absolute (a void line is told by its command): 32 bits.
quint32 encodeQuantity(double kolicina);
// Unit price in hundredths, sign kept: the low 32 bits of the rounded value.
quint32 encodePrice(double cena);

// Writers put the value at pos, enlarging the buffer with zeros when it is shorter (a negative
// pos throws std::out_of_range); readers return 0 when the bytes are not all there. Little-endian unless named BE.
void writeLE16(QByteArray& buffer, qsizetype pos, quint16 value);
void writeLE32(QByteArray& buffer, qsizetype pos, quint32 value);
void writeBE16(QByteArray& buffer, qsizetype pos, quint16 value);
quint16 readLE16(QByteArrayView bytes, qsizetype pos);
quint32 readLE32(QByteArrayView bytes, qsizetype pos);
quint16 readBE16(QByteArrayView bytes, qsizetype pos);

// Writes the amount given as decimal text (the locale's decimal separator, no group separators)
// into bytes i+1 .. i+5 of the frame: whole units as 32 bits little-endian, then one byte of
// hundredths; the frame is enlarged with zeros when it is shorter. Returns false and leaves the
// frame unchanged when the text is not a number or the amount does not fit in 32 bits of units
// (int32; a negative amount keeps its sign in both parts). Throws std::out_of_range when i < -1.
[[nodiscard]] bool Suma(QStringView text, qsizetype i, QByteArray& frame);

// The factory number as 3 packed BCD bytes: the text is left-padded with blanks to 6
// characters and the low 4 bits of each of its first six characters are one nibble.
// "123450" -> 12 34 50, "1234" -> 00 12 34, "" -> 00 00 00.
QByteArray FabrickiBrojToBCD(QStringView text);

} // namespace kasomir
