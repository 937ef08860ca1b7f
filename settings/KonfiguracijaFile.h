#pragma once

#include "settings/SetKonfiguracija.h"

#include <QString>

namespace kasomir {

// The settings file "Konfiguracija.dat" in the program's folder: one JSON object, UTF-8,
// whose members are the keys of SetKonfiguracija:
//
//   {
//     "Duzina": 36, "Port": 1, "Model": 1, "IBFM": "000000", "Fioka": 1,
//     "putanjaBaza": "c:\\Program Files\\Kasomir\\", "TipBaze": 1, "BarKodPort": 0, "pdv": 2,
//     "konekcija": 0, "IP": "0.0.0.0", "EFTPos": 0, "PrviRed": 0, "DrugiRed": 0,
//     "PrviRedTekst": " ", "DrugiRedTekst": " ", "Zaokruzi": 0, "Memo": 0,
//     "ComPutanje": { "COM2": "/dev/ttyUSB0" },
//     "TcpPort": 1024, "ServisnaSifra": ""
//   }
//
// - Integer keys are JSON numbers without a fraction, each within the values its control offers
//   (Model 1, 2, 4 or 5; TipBaze 1 or 2; Port 1..8; BarKodPort and EFTPos 0..8; Duzina 1..36,
//   what the name fields hold; TcpPort 1..65535); a value outside them refuses the file.
// - Texts hold no control characters; IBFM only digits.
// - Text keys are JSON strings of at most their width: IBFM, IP, PrviRedTekst, DrugiRedTekst 20,
//   putanjaBaza 100, ServisnaSifra 7. Saving cuts a longer text to its width.
// - "ComPutanje" names, per COM number ("COM1".."COM8"), the device path that the COM number
//   opens when it is not the default /dev/ttyS0../dev/ttyS7; a path is a non-empty string.
// - "TcpPort" is the fiscal printer's TCP port for the TCP link (default 1024). It is set by
//   editing this file.
// - "ServisnaSifra" is the service master code; empty (the default) means there is none.
//   It is set by editing this file.
// - A key that is missing takes its default; members that are no key are ignored.
//
// The file is found whatever the letter case of its name on disk, and it is written only by
// save(): a file that cannot be read is left as it is until the settings are saved again.
class KonfiguracijaFile {
public:
    static constexpr auto kFileName = "Konfiguracija.dat";

    struct Ucitano {
        SetKonfiguracija record;   // the file's settings, or the defaults when error is set or no file
        bool postoji = false;      // a settings file was found
        QString error;             // why the file could not be used, for the user; empty when it was
    };

    explicit KonfiguracijaFile(QString folder);

    // The file's path: the existing file whose name matches regardless of case, else the
    // name as spelt above.
    QString path() const;

    Ucitano load() const;

    // Writes the record; returns the reason when the file cannot be written (the old file
    // then stays as it was), empty on success.
    QString save(const SetKonfiguracija& record) const;

private:
    QString folder_;
};

} // namespace kasomir
