#pragma once

#include "device/books/SalesState.h"

#include <QString>
#include <QtGlobal>

namespace kasomir {

// The operator or waiter row a log-in or a waiter switch chose.
struct Konobar {
    qint32 RBR = 0;
    QString NAZIV;
    QString SIFKONOB;
    bool ADMIN = false;

    bool operator==(const Konobar&) const = default;
};

// Who works at the till. It keeps its values until the next log-in (TekuciKonobar also until
// the next waiter switch); closing the main menu clears nothing.
struct FrontofficeState {
    // The logged-in operator or waiter: heads restaurant bills, opens tables, is printed
    // on order tickets.
    Konobar TekuciKonobar;
    // The bill state of the sales screens and the bookkeeping. Its BrojOperatera is the
    // operator number of the last log-in; the retail screen puts its low byte into the
    // bill's opening line and the bookkeeping writes it to the bill's lines.
    SalesState sales;
};

} // namespace kasomir
