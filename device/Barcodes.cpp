/*
 * Packs barcode text into seven bytes and unpacks it again. Both packing directions prepare 14
 * values and leave the joining to pack; barcodeField first sorts out the "no barcode" text, then
 * picks the direction its caller chose.
 */
#include "Barcodes.h"

#include <array>

namespace kasomir {

namespace {

constexpr int kNibbles = 14;
constexpr int kFiller = 0xF;

QByteArray pack(const std::array<int, kNibbles>& nibbles)
{
    QByteArray bcd(kNibbles / 2, '\0');
    // The mask drops what a blank's 0xFF pushes above the byte: 0xFF then 8 gives 0xFF8, kept as
    // 0xF8.
    for (int k = 0; k < kNibbles / 2; ++k)
        bcd[k] = static_cast<char>((nibbles[2 * k] << 4 | nibbles[2 * k + 1]) & 0xFF);
    return bcd;
}

} // namespace

QByteArray BarkodToBCD(QStringView text)
{
    // The text is cut first because rightJustified only pads and leaves longer text whole.
    const QString padded = text.first(std::min<qsizetype>(text.size(), kNibbles))
                               .toString()
                               .rightJustified(kNibbles, u' ');
    // A blank counts as 0xFF, so one in the second place of a pair fills the whole byte.
    std::array<int, kNibbles> values{};
    for (int i = 0; i < kNibbles; ++i)
        values[i] = padded[i] == u' ' ? 0xFF : padded[i].unicode() & 0x0F;
    return pack(values);
}

QByteArray BarkodToBCDLevo(QStringView text)
{
    std::array<int, kNibbles> nibbles;
    nibbles.fill(kFiller);
    for (qsizetype i = 0; i < text.size() && i < kNibbles; ++i)
        nibbles[i] = text[i].unicode() & 0x0F;
    return pack(nibbles);
}

QString BCDToBarkod(QByteArrayView bcd7)
{
    QString digits;
    for (char byte : bcd7.first(std::min<qsizetype>(bcd7.size(), 7))) {
        const auto b = static_cast<quint8>(byte);
        for (int nibble : {b >> 4, b & 0x0F})
            if (nibble <= 9)
                digits.append(QChar(u'0' + nibble));
    }
    // More than 13 digits means that no nibble was filler: 01 23 45 67 89 01 23 reads as
    // 1234567890123.
    if (digits.size() > 13)
        digits.remove(0, 1);
    return digits;
}

BarcodeAlignment barcodeAlignment(int modelKase)
{
    return modelKase == 2 || modelKase == 3 ? BarcodeAlignment::Left : BarcodeAlignment::Right;
}

bool isNoBarcode(QStringView barkod, NoBarcodeMatch match)
{
    return (match == NoBarcodeMatch::Trimmed ? barkod.trimmed() : barkod) == kNoBarcode;
}

QByteArray barcodeField(QStringView barkod, BarcodeAlignment alignment, NoBarcodeMatch match)
{
    // Tested before packing, since thirteen zeros would otherwise be packed as digits. An empty
    // text does not match, yet either packing turns it into the same seven 0xFF bytes.
    if (isNoBarcode(barkod, match))
        return QByteArray(7, char(0xFF));
    return alignment == BarcodeAlignment::Right ? BarkodToBCD(barkod) : BarkodToBCDLevo(barkod);
}

} // namespace kasomir
