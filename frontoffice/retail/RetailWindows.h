#pragma once

#include <QString>

namespace kasomir {

// The windows the retail screen opens that live elsewhere.

// The article catalogue as a picker.
class ArticlePicker {
public:
    virtual ~ArticlePicker() = default;
    // Shows the catalogue modally; the code of the article chosen (IzabranaSifra, which it
    // empties), or an empty text when none was chosen.
    virtual QString IzaberiSifru() = 0;
};

// The bills list.
class BillsList {
public:
    virtual ~BillsList() = default;
    // Shows the list modally.
    virtual void PrikaziRacune() = 0;
};

} // namespace kasomir
