#pragma once

#include "sim/DeviceState.h"
#include "tests/support/StoredRows.h"

#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace kasomir::test {

// The finished bills of the books in the folder hold what the device's closed receipts hold:
// per article (the article's code is its device number) the quantities, the day's turnover,
// the payment rows add up to the receipts' total, and the cheque and card rows to their
// cheques and cards. `where` names the moment in a failure.
inline void expectBooksAsReceipted(int tipBaze, const QString& folder, const QList<SimClosedReceipt>& journal,
                                   const std::string& where)
{
    std::map<int, double> receipted;
    double total = 0;
    for (const SimClosedReceipt& closed : journal)
        for (const SimReceiptLine& line : closed.receipt.lines) {
            receipted[line.article] += double(line.quantity) / 1000;
            total += double(line.amount) / 100;
        }
    const QString finished = QStringLiteral("FROM prodato p, RACUNI r WHERE p.brrac=r.BROJ AND p.godina=r.GODINA "
                                            "AND r.STATUS=1");
    for (const QString& sifra : stored::rows(tipBaze, folder, "SELECT DISTINCT TRIM(p.sifra) " + finished))
        receipted.try_emplace(sifra.toInt(), 0);
    for (const auto& [article, quantity] : receipted) {
        const double booked = stored::value(tipBaze, folder, "SELECT COALESCE(SUM(p.prodato), 0) " + finished + " AND TRIM(p.sifra)=:s",
                                            {{"s", QString::number(article)}})
                                  .toDouble();
        ASSERT_NEAR(booked, quantity, 1e-6) << "article " << article << " booked against receipted, " << where;
    }
    const double turnover = stored::value(tipBaze, folder, "SELECT COALESCE(SUM(p.iznos), 0) " + finished).toDouble();
    ASSERT_NEAR(turnover, total, 0.005) << "the day's turnover against the device's total, " << where;
    ASSERT_NEAR(stored::value(tipBaze, folder, "SELECT COALESCE(SUM(IZNOS), 0) FROM RATE").toDouble(), total, 0.005)
        << "the payments against the receipts' total, " << where;
    // Cheques and cards are booked as the device took them; cash is the rest.
    for (const int nacin : {1, 2}) {
        double paid = 0;
        for (const SimClosedReceipt& closed : journal)
            for (const SimPayment& payment : closed.receipt.payments)
                if (payment.type == nacin)
                    paid += double(payment.amount) / 100;
        ASSERT_NEAR(stored::value(tipBaze, folder, QStringLiteral("SELECT COALESCE(SUM(IZNOS), 0) FROM RATE WHERE NACIN=%1").arg(nacin))
                        .toDouble(),
                    paid, 0.005)
            << (nacin == 1 ? "cheques" : "cards") << " booked against the receipts', " << where;
    }
}

} // namespace kasomir::test
