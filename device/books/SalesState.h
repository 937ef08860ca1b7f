#pragma once

#include <QtGlobal>

namespace kasomir {

// The front office's bill state that the device link's bookkeeping reads and moves on.
// The sales screens hold one of these and work on it; the bookkeeping is given the same one.
struct SalesState {
    // Number of the bill being sold (retail and restaurant alike); with the year it names the bill.
    qint32 BrojRacuna = 1;
    // The retail screen's operator (KONOBARI.RBR) who opened the bill.
    qint32 BrojOperatera = 0;
    // The restaurant table being billed; 0 = none.
    qint32 BrojStola = 0;
    // The next free line of the retail grid, from 1.
    qint32 SledeciRed = 1;
};

} // namespace kasomir
