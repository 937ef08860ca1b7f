#pragma once

#include "core/Controls.h"

#include <QStringList>

namespace kasomir {

// What the bill bookkeeping changes on the sales windows. The window models implement these;
// the bookkeeping never sees the windows themselves.

// The payment panel every sales window has: cheque, card, cash, change and the bill total.
class PaymentPanel {
public:
    virtual ~PaymentPanel() = default;
    virtual TextField& edtCek() = 0;
    virtual TextField& edtKartica() = 0;
    virtual TextField& edtGotovina() = 0;
    virtual TextField& edtPovracaj() = 0;
    virtual Label& lblUkupno() = 0;
};

// The retail screen: its lines grid (columns 1..6, line 1 first; column 6 the line amount),
// the quantity and the code entry.
class RetailBillScreen : public virtual PaymentPanel {
public:
    virtual StringGrid& sgArtikli() = 0;
    virtual TextField& edtKol() = 0;
    virtual TextField& edtUnos() = 0;
    virtual bool isVisible() const = 0;
};

// The restaurant screen (a whole table).
class RestaurantBillScreen : public virtual PaymentPanel {
public:
    virtual Control& DBGridStolovi() = 0;
    virtual TextField& edtUnosRest() = 0;
    virtual bool isVisible() const = 0;
};

// The partial bill by articles: the lines left on the table and the lines chosen for the bill.
class PartialByArticlesScreen : public virtual PaymentPanel {
public:
    virtual Control& ListArt() = 0;
    virtual KeyValueList& ListArtStampa() = 0;
    virtual TextField& edtUnosRest() = 0;
};

// The partial bill by rounds: the round list, the chosen lines of the round.
class PartialByRoundsScreen : public virtual PaymentPanel {
public:
    virtual Control& ListTure() = 0;
    // The selected index of ListTure, from 0; -1 when none is selected.
    virtual int ListTureItemIndex() const = 0;
    virtual void setListTureItems(const QStringList& items) = 0;
    virtual KeyValueList& ListTuraStampa() = 0;
    virtual TextField& edtUnosRest() = 0;
};

// The windows above, set once they exist; a window left unset is not touched.
struct BillScreens {
    RetailBillScreen* retail = nullptr;
    RestaurantBillScreen* restaurant = nullptr;
    PartialByArticlesScreen* poArtiklima = nullptr;
    PartialByRoundsScreen* poTurama = nullptr;
};

} // namespace kasomir
