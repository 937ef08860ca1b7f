/*
 * Builds the messages sent to the card terminal and reads the fields of its results. Outgoing
 * frames get their check byte from DodajKontrolniZnak(), and an amount is turned from locale text
 * into eight digits of hundredths before amountAnswer() frames it.
 */
#include "device/eft/EftFrames.h"

#include "core/Cp1251.h"

#include <QLocale>

namespace kasomir {

namespace {

constexpr int kCardTextLimit = 30;
constexpr int kAmountDigits = 8;

QString cardText(QByteArrayView message, qsizetype from, qsizetype count)
{
    return fromCp1251(message.sliced(from, count)).trimmed().left(kCardTextLimit);
}

} // namespace

QByteArray DodajKontrolniZnak(QByteArrayView text)
{
    // The XOR starts from 0x7F and runs over the whole text, start byte included: for 06 03 it
    // gives 7F ^ 06 ^ 03 = 7A.
    quint8 check = 0x7F;
    for (const char c : text)
        check ^= quint8(c);
    QByteArray out = text.toByteArray();
    out += char(check);
    return out;
}

QByteArray eftFrame(QByteArrayView body)
{
    QByteArray text(1, kEftStx);
    text += body;
    text += kEftEtx;
    return DodajKontrolniZnak(text);
}

QByteArray eftAckFrame() { return DodajKontrolniZnak(QByteArrayView("\x06\x03", 2)); }

QByteArray eftNakFrame() { return DodajKontrolniZnak(QByteArrayView("\x15\x03", 2)); }

std::optional<QByteArray> cardAmountDigits(const QString& edtKartica)
{
    bool ok = false;
    const double amount = QLocale().toDouble(edtKartica.trimmed(), &ok);
    if (!ok || amount < 0)
        return std::nullopt;
    // Cut from the decimal text, where 1234,56 is exactly 123456 hundredths; the binary
    // product 1234.56 * 100 lies just below and would lose a hundredth.
    const QByteArray text = QByteArray::number(amount, 'f', 9);
    const qsizetype point = text.indexOf('.');
    QByteArray hundredths = text.left(point) + text.mid(point + 1, 2);
    // Leaves at least one digit, so zero stays "0". The padding then restores the width: 0.05 goes
    // from "005" to "5" to "00000005".
    while (hundredths.size() > 1 && hundredths.startsWith('0'))
        hundredths.remove(0, 1);
    return hundredths.left(kAmountDigits).rightJustified(kAmountDigits, '0');
}

QByteArray amountAnswer(QByteArrayView reference, QByteArrayView amountDigits)
{
    QByteArray body = reference.toByteArray();
    body += 'I';
    body += amountDigits;
    body += "0" "123456789" "M" "0" "123456789012345678901234";
    return eftFrame(body);
}

CardResult parseCardResult(QByteArrayView message)
{
    // sliced() does not shorten a range that runs past the end, so the message must hold at least
    // 74 bytes (58 + 16).
    CardResult r;
    r.reference = message.sliced(1, kReferenceSize).toByteArray();
    r.code = message.sliced(11, 3).toByteArray();
    r.brojKartice = cardText(message, 14, 19);
    r.brojTransakcije = cardText(message, 42, 6);
    r.tipKartice = cardText(message, 58, 16);
    return r;
}

} // namespace kasomir
