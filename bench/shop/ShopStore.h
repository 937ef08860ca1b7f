#pragma once

#include "data/Database.h"

#include <QDate>
#include <QString>

namespace kasomir::bench {

// The size of a shop's store after years of sales. Bills are spread evenly over `years` years
// ending with `lastDay`, numbered from 1 within each year; the lines are spread evenly over the
// bills, and every bill has one cash payment.
struct ShopSize {
    int lines = 0;
    int bills = 0;
    int articles = 0;
    int years = 10;
    QDate lastDay;

    // A shop with that many sold lines: 0.3 bills per line, 60,000 articles.
    static ShopSize ofLines(int lines, const QDate& lastDay);
};

// Creates the store of that kind in the folder with the installed schema and the demo data,
// then adds the shop's articles, bills, lines and payments through the database's own SQL.
// Nothing is added for a size of 0 lines (the demo store).
void createShopStore(DatabaseKind kind, const QString& folder, const ShopSize& size);

} // namespace kasomir::bench
