#pragma once

#include <QString>

namespace kasomir {

// What the card terminal needs of the sales screens. The screen models implement these.

// A sales screen that can take a card payment: the retail screen, the restaurant screen and
// the two partial-bill windows.
class CardScreen {
public:
    virtual ~CardScreen() = default;
    // The card amount edtKartica.
    virtual QString edtKartica() const = 0;
    virtual void setEdtKartica(const QString& text) = 0;
    // The status line: edtStatus on the retail screen, edtStatusRest on the others.
    virtual void showStatus(const QString& text) = 0;
};

// The retail screen.
class RetailCardScreen : public CardScreen {
public:
    // The change edtPovracaj := cheque + card + cash - total, with two decimals; "GRESKA" in
    // the status line when one of the fields is not a number.
    virtual void recomputeChange() = 0;
};

// The restaurant screen, which keeps the card data of an approved payment for the table
// bill in its hidden edits.
class RestaurantCardScreen : public CardScreen {
public:
    // edtTipKart, edtBrojKart and edtTransakcija.
    virtual void setCardData(const QString& tipKartice, const QString& brojKartice, const QString& brojTransakcije) = 0;
};

// The screens, set once they exist.
struct CardScreens {
    RetailCardScreen* retail = nullptr;
    RestaurantCardScreen* restaurant = nullptr;
    CardScreen* poArtiklima = nullptr;
    CardScreen* poTurama = nullptr;
};

} // namespace kasomir
