/*
 * Turns amounts, quantities and prices into whole units and places integers in frame bytes.
 * Decimal values go through roundHalfEven, the writers make room with ensureSize before touching a
 * byte, and the readers ask holds first. Suma combines both halves: it parses, rounds and checks
 * the range, and only then writes.
 */
#include "Encodings.h"

#include <QLocale>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace kasomir {

qint64 roundHalfEven(long double value)
{
    if (std::isnan(value))
        return 0;
    // The limits are tested before the cast, because converting a floating value that qint64
    // cannot hold is undefined. 2^63 itself is already one too large, hence >=.
    constexpr long double kLimit = 9223372036854775808.0L; // 2^63
    if (value >= kLimit)
        return std::numeric_limits<qint64>::max();
    if (value <= -kLimit)
        return std::numeric_limits<qint64>::min();
    // Floor keeps the fraction in 0..1 for negative values too: -2.5 gives -3 and 0.5, and as -3
    // is odd the result is -2. 2.5 gives 2 and stays there.
    const long double whole = std::floor(value);
    const long double fraction = value - whole;
    auto result = static_cast<qint64>(whole);
    if (fraction > 0.5L || (fraction == 0.5L && result % 2 != 0))
        ++result;
    return result;
}

quint32 encodeQuantity(double kolicina)
{
    return static_cast<quint32>(roundHalfEven(std::fabs(static_cast<long double>(kolicina)) * 1000));
}

quint32 encodePrice(double cena)
{
    // A negative price wraps to two's complement: -1.50 becomes -150, sent as 0xFFFFFF6A.
    return static_cast<quint32>(roundHalfEven(static_cast<long double>(cena) * 100));
}

namespace {

// Makes room for the bytes pos .. pos+width-1.
void ensureSize(QByteArray& buffer, qsizetype pos, qsizetype width)
{
    // Thrown before the buffer is resized, so a refused write leaves it as it was.
    if (pos < 0)
        throw std::out_of_range("negative position " + std::to_string(pos) + " in a frame");
    const qsizetype size = pos + width;
    if (buffer.size() < size)
        buffer.append(size - buffer.size(), '\0');
}

quint32 byteAt(QByteArrayView bytes, qsizetype i)
{
    // Goes through quint8 so that a byte of 0x80 or more is not sign-extended into the higher bits
    // when the readers combine them.
    return static_cast<quint8>(bytes[i]);
}

bool holds(QByteArrayView bytes, qsizetype pos, qsizetype width)
{
    return pos >= 0 && pos + width <= bytes.size();
}

} // namespace

void writeLE16(QByteArray& buffer, qsizetype pos, quint16 value)
{
    ensureSize(buffer, pos, 2);
    buffer[pos] = static_cast<char>(value & 0xFF);
    buffer[pos + 1] = static_cast<char>(value >> 8);
}

void writeLE32(QByteArray& buffer, qsizetype pos, quint32 value)
{
    ensureSize(buffer, pos, 4);
    for (int k = 0; k < 4; ++k)
        buffer[pos + k] = static_cast<char>((value >> (8 * k)) & 0xFF);
}

void writeBE16(QByteArray& buffer, qsizetype pos, quint16 value)
{
    ensureSize(buffer, pos, 2);
    buffer[pos] = static_cast<char>(value >> 8);
    buffer[pos + 1] = static_cast<char>(value & 0xFF);
}

quint16 readLE16(QByteArrayView bytes, qsizetype pos)
{
    if (!holds(bytes, pos, 2))
        return 0;
    return static_cast<quint16>(byteAt(bytes, pos) | byteAt(bytes, pos + 1) << 8);
}

quint32 readLE32(QByteArrayView bytes, qsizetype pos)
{
    if (!holds(bytes, pos, 4))
        return 0;
    quint32 value = 0;
    // Starts at the highest byte, so each shift makes room for the next lower one.
    for (int k = 3; k >= 0; --k)
        value = value << 8 | byteAt(bytes, pos + k);
    return value;
}

quint16 readBE16(QByteArrayView bytes, qsizetype pos)
{
    if (!holds(bytes, pos, 2))
        return 0;
    return static_cast<quint16>(byteAt(bytes, pos) << 8 | byteAt(bytes, pos + 1));
}

bool Suma(QStringView text, qsizetype i, QByteArray& frame)
{
    // Checked ahead of the text, so that a bad position throws even when the amount would be
    // refused with false.
    if (i + 1 < 0)
        throw std::out_of_range("negative position " + std::to_string(i + 1) + " in a frame");
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    const double amount = locale.toDouble(text, &ok);
    if (!ok || !std::isfinite(amount))
        return false;
    const qint64 hundredths = roundHalfEven(static_cast<long double>(amount) * 100);
    // Division and remainder both truncate toward zero, so the parts share the sign: -12.34 gives
    // -1234, units -12 and hundredths -34, stored as 0xDE.
    const qint64 units = hundredths / 100;
    if (units < std::numeric_limits<qint32>::min() || units > std::numeric_limits<qint32>::max())
        return false;
    // The frame is first touched here, after the last return of false.
    ensureSize(frame, i + 1, 5);
    writeLE32(frame, i + 1, static_cast<quint32>(units));
    frame[i + 5] = static_cast<char>(hundredths % 100);
    return true;
}

QByteArray FabrickiBrojToBCD(QStringView text)
{
    const QString padded = text.toString().rightJustified(6, u' ');
    QByteArray bcd(3, '\0');
    for (int k = 0; k < 3; ++k) {
        // A blank is 0x20, so its low four bits give the leading zero nibbles of a short number.
        const int high = padded[2 * k].unicode() & 0x0F;
        const int low = padded[2 * k + 1].unicode() & 0x0F;
        bcd[k] = static_cast<char>(high << 4 | low);
    }
    return bcd;
}

} // namespace kasomir
