#pragma once

#include <QString>

#include <optional>

namespace kasomir {

// What the configuration window's OK checks before it writes anything, taken from its
// controls' texts.
struct KonfUnos {
    QString brojKase;        // "Broj kase"
    bool tcpIp = false;      // "TCP/IP" selected
    QString ipAdresa;        // "IP adresa"
    QString duzinaZaNaziv;   // "Duzina za naziv"
    QString putanjaZaBazu;   // "Putanja za bazu"
};

// A refusal of the OK: the message to show and in which dialog. DialogMain shows a plain
// message; Dialog shows it in the dialog's current mode.
struct KonfOdbijanje {
    enum class Prozor { DialogMain, Dialog };
    Prozor prozor;
    QString naslov;
    QString tekst;
    bool operator==(const KonfOdbijanje&) const = default;
};

// The first refusal of the OK, in this order: a factory number that is not digits only, TCP/IP
// without an address, an empty name length, factory number or database folder, a name length
// that is no integer or lies outside what the device's name fields hold. None when the OK may go on.
std::optional<KonfOdbijanje> proveriKonfiguraciju(const KonfUnos& unos);

// The name length typed as text, when it is an integer.
std::optional<qint32> duzinaNaziva(const QString& text);

} // namespace kasomir
