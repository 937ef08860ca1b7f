#pragma once

#include "tests/device/replies/PrinterFixture.h"

#include <QList>

namespace kasomir::test {

// A retail bill on any of the five models, driven as the retail screen drives it: the screen
// opens the bill, sells one line at a time once the previous one is answered, and pays the
// rest in cash, which ends the receipt.
class AnyModelBill : public PrinterTest {
protected:
    void SetUp() override;

    // The bill opens as the retail screen opens it on the model (on the printer, the first one;
    // each later one is opened by the sign-on after the bill before).
    void openBill();
    // Sells articles 1 and 7 by turns.
    void sellLines(int n);
    // The rest paid in cash; the receipt ends and the bill is finished.
    void closeBill();

    // The articles of the bill's lines as booked, in order, and as the device's open receipt holds them.
    QList<int> bookedArticles(int broj) const;
    QList<int> receiptArticles() const;

    // The total of the lines sold since the bill opened.
    double total = 0;
};

std::string anyModelCaseName(const testing::TestParamInfo<std::tuple<int, DatabaseKind>>& info);

} // namespace kasomir::test
