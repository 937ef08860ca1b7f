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

class Table;

// The bills list.
class BillsList {
public:
    virtual ~BillsList() = default;
    // Shows the list modally; it reads the bills again as it opens.
    virtual void PrikaziRacune() = 0;
};

// F9 of the sales screens: the bills (RACUNI) newest first, shown in the list when there is one.
void prikaziRacuneNajnovijePrvo(Table& racuni, BillsList* list);

} // namespace kasomir
