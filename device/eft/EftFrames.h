#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace kasomir {

inline constexpr char kEftStx = 0x02;
inline constexpr char kEftEtx = 0x03;
inline constexpr char kEftAck = 0x06;
inline constexpr char kEftNak = 0x15;

// The text followed by its check character: 0x7F XOR every character of the text.
QByteArray DodajKontrolniZnak(QByteArrayView text);

// A card-terminal message: STX, the body, ETX and the check character.
QByteArray eftFrame(QByteArrayView body);

// The acknowledgement 06 03 7A and the refusal 15 03 69.
QByteArray eftAckFrame();
QByteArray eftNakFrame();

// The amount request: STX, the terminal's 9-character reference, "I", ETX, check character.
inline constexpr qsizetype kAmountRequestSize = 13;
inline constexpr qsizetype kReferenceSize = 9;
// The shortest result message.
inline constexpr qsizetype kMinResultSize = 80;

// The card amount as the terminal takes it: the amount text read as a number, in hundredths
// cut (not rounded), the first 8 characters of that number padded with "0" on the left.
// Nothing for a text that is not a number or a negative amount.
std::optional<QByteArray> cardAmountDigits(const QString& edtKartica);

// The answer to an amount request: the echoed reference, "I", the 8 amount digits and the
// terminal's fixed fields, as a whole message with its check character (57 bytes).
QByteArray amountAnswer(QByteArrayView reference, QByteArrayView amountDigits);

// What a result message carries.
struct CardResult {
    QByteArray reference;
    QByteArray code; // "000" approved
    QString brojKartice;
    QString brojTransakcije;
    QString tipKartice;

    bool approved() const { return code == "000"; }
};

// Reads a result message of at least 80 bytes; the texts trimmed and cut to 30 characters.
CardResult parseCardResult(QByteArrayView message);

} // namespace kasomir
