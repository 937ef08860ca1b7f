/*
 * Supplies the operator messages for refused bill steps and drawer commands, chosen by device
 * model and, for model 5 alone, by the cause byte.
 */
#include "device/replies/RefusalTexts.h"

namespace kasomir {

namespace {

const char* const saleError = "Doslo je do greske prilikom prodaje.Izaberite neku opciju za nastavak rada.";

} // namespace

QString paperText() { return QStringLiteral("Namestite papir i pritisnite OK."); }

QString refusedStepText(int model, quint8 cause)
{
    if (model != 5)
        return QString::fromLatin1(saleError);
    // The cause is compared as a whole byte, not bit by bit: 0x08 gets its own text, but 0x0A,
    // which combines 0x08 and 0x02, falls to the general one.
    switch (cause) {
    case 0x08:
        return QStringLiteral("Doslo je do prepunjenja po racunima.Izaberite neku opciju za nastavak rada.");
    case 0x02:
        return QStringLiteral(
            "Kolicina ili iznos je izvan dozvoljenog opsega.Izaberite neku opciju za nastavak rada.");
    case 0x10:
        return QStringLiteral("Morate prvo odstampati dnevni izvestaj.Izaberite neku opciju za nastavak rada.");
    default:
        return QStringLiteral("Doslo je do greske prilikom prodaje. Izaberite neku opciju za nastavak rada.");
    }
}

QString refusedDrawerText(int model)
{
    if (model == 5)
        return QStringLiteral(
            "Doslo je do greske prilikom izvrsavanja komande. Izaberite neku opciju za nastavak rada.");
    return QString::fromLatin1(saleError);
}

} // namespace kasomir
