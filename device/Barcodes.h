#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace kasomir {

// Barcodes travel as a bcd7: 7 bytes holding 14 BCD nibbles, the first in the high nibble of
// byte 0; the nibble 0xF is filler.

// Right-aligned (models 1, 4, 5): the text cut to 14 characters or left-padded with blanks; a
// blank is filler. A 13-digit code d1..d13 gives F d1, d2 d3, ..., d12 d13.
QByteArray BarkodToBCD(QStringView text);
// Left-aligned (models 2, 3): the first 14 characters fill the nibbles from the first, the rest
// is filler. A 13-digit code gives d1 d2, ..., d11 d12, d13 F.
QByteArray BarkodToBCDLevo(QStringView text);
// The digits of the nibbles 0-9 of the first 7 bytes in order (filler skipped); of more than 13 digits the first
// is dropped.
QString BCDToBarkod(QByteArrayView bcd7);

// The text that stands for "no barcode"; an article write sends 7 bytes 0xFF for it.
inline constexpr QStringView kNoBarcode = u"0000000000000";

enum class BarcodeAlignment { Right, Left };
// Which aligned form a device model code takes: Left for 2 and 3, Right for the others.
BarcodeAlignment barcodeAlignment(int modelKase);

// Trimmed: blanks around the text are ignored; Exact: the model-2 text frame's comparison.
enum class NoBarcodeMatch { Trimmed, Exact };
bool isNoBarcode(QStringView barkod, NoBarcodeMatch match = NoBarcodeMatch::Trimmed);

// The 7 barcode bytes of an article write: 0xFF each for no barcode, else the aligned bcd7.
QByteArray barcodeField(QStringView barkod, BarcodeAlignment alignment,
                        NoBarcodeMatch match = NoBarcodeMatch::Trimmed);

} // namespace kasomir
