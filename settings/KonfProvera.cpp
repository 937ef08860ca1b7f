/*
 * Validates the texts of the configuration window before anything is stored. The checks run in a
 * fixed order and the first failure is returned with its message and dialog, so reordering them
 * changes what the user sees.
 */
#include "settings/KonfProvera.h"

#include "settings/SetKonfiguracija.h"

#include <algorithm>

namespace kasomir {

std::optional<qint32> duzinaNaziva(const QString& text)
{
    bool ok = false;
    // Text such as "3.5" or a number too large for 32 bits gives no value; "-5" does parse and is
    // left to the range check.
    const qint32 value = text.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<KonfOdbijanje> proveriKonfiguraciju(const KonfUnos& unos)
{
    using P = KonfOdbijanje::Prozor;
    // An empty text passes this test and is caught by the check for missing parameters below. The
    // comparison admits only 0 to 9, not other Unicode digits.
    const bool digitsOnly = std::all_of(unos.brojKase.cbegin(), unos.brojKase.cend(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    if (!digitsOnly)
        return KonfOdbijanje{P::DialogMain, QStringLiteral("GRESKA!"),
                             QStringLiteral("Broj kase mora biti numericki!")};
    // An address of spaces alone counts as missing.
    if (unos.tcpIp && unos.ipAdresa.trimmed().isEmpty())
        return KonfOdbijanje{P::DialogMain, QStringLiteral("Greska"),
                             QStringLiteral("Morate uneti IP adresu!")};
    if (unos.duzinaZaNaziv.isEmpty() || unos.brojKase.isEmpty() || unos.putanjaZaBazu.isEmpty())
        return KonfOdbijanje{P::Dialog, QStringLiteral("GRESKA!"),
                             QStringLiteral("Svi parametri moraju biti definisani!")};
    const std::optional<qint32> duzina = duzinaNaziva(unos.duzinaZaNaziv);
    if (!duzina)
        return KonfOdbijanje{P::DialogMain, QStringLiteral("GRESKA!"),
                             QStringLiteral("Duzina za naziv mora biti ceo broj!")};
    if (*duzina < SetKonfiguracija::kMinDuzina || *duzina > SetKonfiguracija::kMaxDuzina)
        return KonfOdbijanje{P::DialogMain, QStringLiteral("GRESKA!"),
                             QStringLiteral("Duzina za naziv mora biti izmedju %1 i %2!")
                                 .arg(SetKonfiguracija::kMinDuzina)
                                 .arg(SetKonfiguracija::kMaxDuzina)};
    return std::nullopt;
}

} // namespace kasomir
