/*
 * Turns four error bytes from the printer into text: each set bit adds its message from a table
 * indexed by bit number. The messages follow in ascending bit order, and with no bit set the text
 * is empty.
 */
#include "device/link/TForm1.h"

namespace kasomir {

namespace {

// The printer's error bits, bit 0 first.
const char* const errorTexts[32] = {
    " Greska u fiskalnoj memoriji",
    " Greska u vremenu",
    " Greska u fiskalnom vremenu",
    " Nema papira u fiskalnom stampacu",
    " Visoka temperatura glave fiskalnog stampaca",
    " Prekoracenje u broju dnevnih izvestaja",
    " Prekoracenje u broju resetovanju RAM-a",
    " Rezervisano",
    " Pogresna komanda",
    " Nedefinisana poreska stopa/odeljenje",
    " Nedefinisan artikal",
    " Broj artikla je 0 ili veci od 60000",
    " Cena ili kolicina je 0",
    " Iznos za cenu, kolicinu ili placanje je veci od dozvoljenog",
    " Prekoracenje u dnevnom totalu",
    " Prekoracenje u baferu prodatih stavki ili stavki za placanje (max 10)",
    " Prekoracenje u broju prodatih/storniranih stavki u jednom fiskalnom isecku (max 1000)",
    " Prekoracenje u storniranju",
    " Problem kod storniranja (nije pronadjen artikal)",
    " Problem kod ponistenja",
    " Problem kod zaokruzivanja kolicine (format nije dobar)",
    " Prekoracenje u iznosu za placanje",
    " Pogresna vrsta placanja",
    " Iznos za placanje cekom ili karticom je veci od ukupnog iznosa za placanje",
    " Moguca promena (suma iznosa za placanje je veca ili jednaka od ukupnog iznosa za placanje",
    " Fiskalni stampac nije u odgovarajucem statusu za izvrsenje zadate operacije",
    " Pogresan parametar",
    " Prekoracenje u bazi artikala - ukupan iznos",
    " Prekoracenje u bazi artikala - jedan artikal",
    " Prekoracenje kolicine u bazi artikala",
    " Problem prilikom prodaje ili upisa artikla",
    " Prekoracenje u broju razlicitih artikala u bazi artikala",
};

} // namespace

// b11 is the most significant byte, so bit 0 of b14 picks the first message. For example 0, 0,
// 0x01, 0x08 gives mask 0x108, bits 3 and 8: "/ Nema papira u fiskalnom stampacu(3)/ Pogresna
// komanda(8)".
QString TForm1::DekodirajGresku(quint8 b11, quint8 b12, quint8 b13, quint8 b14)
{
    // Each byte is widened before its shift: a plain quint8 would be promoted to signed int, and
    // 0x80 shifted by 24 would land in the sign bit.
    const quint32 mask = quint32(b11) << 24 | quint32(b12) << 16 | quint32(b13) << 8 | quint32(b14);
    QString text;
    for (int bit = 0; bit < 32; ++bit) {
        if (mask & (quint32(1) << bit))
            text += QLatin1Char('/') + QLatin1String(errorTexts[bit]) + QLatin1Char('(') + QString::number(bit)
                + QLatin1Char(')');
    }
    return text;
}

} // namespace kasomir
