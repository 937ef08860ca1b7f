#pragma once

#include "settings/SetKonfiguracija.h"

#include <QString>

namespace kasomir {

// What the configuration window's OK needs outside the window: the start window, the
// database and the device link. The program implements it with its data module and
// device link; tests with a fake.
class KonfEnvironment {
public:
    // The outcome of opening a port or connecting the TCP link.
    struct Veza {
        bool otvoren = false;
        // The message of the serial or socket component when it failed with an error of
        // its own (already in the form the user sees); empty otherwise.
        QString greska;
    };

    virtual ~KonfEnvironment() = default;

    // The start window's startupCheck := 0 and deviceReady := 0.
    virtual void ponistiPocetnuProveru() = 0;
    // Copies the record into the device link as at start-up: display lines, the working
    // copies of model code, factory number, port and name length, and the three port names.
    virtual void kopirajULink(const SetKonfiguracija& record) = 0;
    // Connects the database of the given kind in the given folder and opens its tables.
    virtual bool OtvoriBazu(qint32 tipBaze, const QString& putanjaBaza) = 0;
    // Opens the device's serial port unless it is open already.
    virtual Veza otvoriPortKase() = 0;
    // Disconnects the TCP link when connected, pauses 1000 ms on the scheduler, connects to
    // address on the fiscal printer's port with a 3000 ms time-out and starts the reader.
    virtual Veza ponovoPoveziTcp(const QString& adresa) = 0;
    // Opens the barcode scanner's port (the record's BarKodPort is not 0).
    virtual Veza otvoriPortCitaca() = 0;
    // Opens the card terminal's port (the record's EFTPos is not 0).
    virtual Veza otvoriPortTerminala() = 0;
    // Sends the start-up check to the device.
    virtual void PocetnaProvera() = 0;
};

} // namespace kasomir
