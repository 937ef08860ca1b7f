#include "frontoffice/retail/LineRules.h"

#include "core/Numbers.h"
#include "device/Encodings.h"

#include <QLocale>

#include <cmath>

namespace kasomir {

namespace {

QLocale plainLocale()
{
    QLocale loc;
    loc.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return loc;
}

} // namespace

std::optional<double> readNumber(const QString& text)
{
    bool ok = false;
    const double v = plainLocale().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<qint32> readWholeNumber(const QString& text)
{
    bool ok = false;
    const qint32 v = plainLocale().toInt(text.trimmed(), &ok);
    if (!ok)
        return std::nullopt;
    return v;
}

QString shortestText(double value) { return plainLocale().toString(value, 'g', 15); }

QString gridCell(const QString& text) { return text.rightJustified(10, u' '); }

std::optional<QString> quantityText(const QString& text)
{
    QString cut = text;
    if (cut.size() > 5)
        cut.truncate(5);
    else if (cut.size() == 5 && !cut.at(4).isDigit())
        cut.truncate(4);
    const std::optional<double> q = readNumber(cut);
    if (!q || *q < 0)
        return std::nullopt;
    return plainLocale().toString(*q, 'f', 3);
}

bool ruleQuantity(double kolicina)
{
    if (!std::isfinite(kolicina))
        return false;
    const double magnitude = std::fabs(kolicina);
    const std::optional<QString> again = quantityText(plainLocale().toString(magnitude, 'f', 3));
    return again && readNumber(*again) == magnitude;
}

double IznosStavke(double cena, double kolicina, bool truncating)
{
    if (!truncating)
        return MyRound(-2, kolicina * cena);
    // Price and quantity in the units the device is sent (so 0,29 is 29 hundredths, not the
    // 28 that truncating its binary value would give); only the product is cut, as the device does.
    const qint64 p = roundHalfEven(static_cast<long double>(cena) * 100);
    const qint64 k = roundHalfEven(static_cast<long double>(kolicina) * 1000);
    // In 128 bits, so that no quantity, however absurd, overflows before the device's range
    // refuses it.
    return static_cast<double>(static_cast<__int128>(p) * k / 1000) / 100;
}

} // namespace kasomir
