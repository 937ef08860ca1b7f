#pragma once

#include <QString>

namespace kasomir {

// What the order window needs of the restaurant screen that opens it.
class NarudzbinaRestoran {
public:
    virtual ~NarudzbinaRestoran() = default;
    // The order window closed: the table's total (lblUkupno) is now this amount, and the
    // restaurant entry gets the focus.
    virtual void ukupnoStola(double ukupno) = 0;
    // The order window could not be prepared: the text goes to the restaurant status line.
    virtual void prikaziStatus(const QString& text) = 0;
};

} // namespace kasomir
