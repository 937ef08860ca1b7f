#pragma once

#include <QtGlobal>

namespace kasomir {

// What the waiter switch needs of the restaurant screen.
class RestoranEkran {
public:
    virtual ~RestoranEkran() = default;
    virtual bool isShowing() const = 0;
    // Closes the screen; the screen refuses while one of its bills is with the device.
    virtual void close() = 0;
    // A new waiter took over: show this table (0: none) with its total, and the cheque,
    // card, cash and change fields at zero.
    virtual void prikaziSto(qint32 brojStola, double ukupno) = 0;
};

} // namespace kasomir
