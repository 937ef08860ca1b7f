#pragma once

#include <QString>

namespace kasomir {

// The code lists opened as the partner picker.
class IzborPartnera {
public:
    virtual ~IzborPartnera() = default;
    // Shows the partner page as a picker; the chosen partner's code (IzabraniPartner, read
    // and cleared), empty when the user chose none.
    virtual QString izaberiPartnera() = 0;
};

} // namespace kasomir
