#pragma once

#include "data/mirror/ArticleMirror.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace kasomir {

// The article file "ARTBON_" + factory number + ".TXT": the mirror as plain text (written as
// UTF-8; read as UTF-8 when it is valid UTF-8, otherwise as Windows-1251), one
// article per line ended by CR LF, no header, fixed-width fields without separators (n is the
// article name length, the setting "Duzina"):
//
//   SIFRA          4 characters (models 1, 2, 3) or 5 (models 4, 5), left-padded with "0"
//                  (a longer number is written whole)
//   BARKOD         13, trimmed, left-padded with "0"; "0000000000000" when empty
//   NAZIV          n, trimmed, cut or padded with blanks on the right
//   CENA           9, the price x 100 in the general decimal format (locale decimal
//                  separator, 15 significant digits), left-padded with "0"
//   KSIFRA         13, trimmed, left-padded with "0"
//   PORESKA_GRUPA  2, "0" before a single digit
//
// Reading takes the fields at the same places; model 1 passes over a line whose SIFRA field
// is "0704", the number the device keeps for itself.
class ArtbonFile {
public:
    // "ARTBON_" + the factory number + ".TXT".
    static QString defaultName(const QString& fabrickiBroj);

    // Why an article file cannot be written or read with the name length n (the setting
    // "Duzina" outside what the name fields hold); empty when it can.
    static QString nameWidthRefusal(int n);
    // Why the mirror cannot be written as a file that reads back the same: the name length, or
    // a row whose number does not fit its field, whose price is negative, no number or wider
    // than its field, or whose text holds a control character. Empty when it can.
    static QString writeRefusal(const ArticleMirror& mirror, int model, int n);

    // One line of a row, without its CR LF.
    static QString line(const MirrorRow& row, int model, int n);
    // Every row of the mirror in SIFRA order.
    static QByteArray text(const ArticleMirror& mirror, int model, int n);

    struct Read {
        std::vector<MirrorRow> rows;
        QString error; // why the file cannot be taken, for the user; empty when it can
    };
    // The rows of a file's content; a line that does not hold an article the mirror can take
    // (a price that is negative or no number included), a NUL byte or a line ended by CR
    // alone refuses the whole file, naming the line.
    static Read rows(const QByteArray& content, int model, int n);
};

} // namespace kasomir
