/*
 * Drives a whole bill through the steps each model needs, so that one test body can run on all of
 * them. Opening sets the total to 0, selling adds to it, and closing pays exactly that sum, so the
 * calls have to come in this order.
 */
#include "tests/device/replies/AnyModelBill.h"

#include "core/SilentAbort.h"

namespace kasomir::test {

std::string anyModelCaseName(const testing::TestParamInfo<std::tuple<int, DatabaseKind>>& info)
{
    return billCaseName(info);
}

void AnyModelBill::SetUp()
{
    PrinterTest::SetUp();
    screen.grid.setSize(2000, 7);
}

void AnyModelBill::openBill()
{
    total = 0;
    switch (model()) {
    case 4:
        // After a bill the printer signs the operator on again, which opens the next receipt.
        if (printer().printerState() != PrinterSim::ReceiptOpen)
            openScreen();
        break;
    case 2:
    case 3:
        // These flags are set before open() because it starts the exchange that relies on them.
        link.endSent = 0;
        link.endAcknowledged = 0;
        link.saleInProgress = 1;
        link.ignoreNextAck = 1;
        open();
        break;
    default:
        open();
        break;
    }
}

void AnyModelBill::sellLines(int n)
{
    for (int i = 0; i < n; ++i) {
        // Even turns sell article 1 at 50 and odd ones article 7 at 800, so three lines add 50 +
        // 800 + 50 = 900.
        const bool hleb = i % 2 == 0;
        sell(hleb ? QStringLiteral("1") : QStringLiteral("7"), 1);
        total += hleb ? 50 : 800;
    }
}

void AnyModelBill::closeBill()
{
    if (model() == 4) {
        service.expectMessage();
        zbir(total);
        return;
    }
    if (model() == 2 || model() == 3) {
        // The cash given goes as the final payment, whose answer sends the end command.
        link.endAcknowledged = 0;
        link.endSent = 1;
    } else {
        service.expectMessage();
    }
    pay(0, total, total);
    settle(2000);
}

QList<int> AnyModelBill::bookedArticles(int broj) const
{
    QList<int> out;
    for (const QString& sifra :
         rows(QStringLiteral("SELECT TRIM(sifra) FROM prodato WHERE godina=2025 AND brrac=%1 ORDER BY rbr").arg(broj)))
        out << sifra.toInt();
    return out;
}

QList<int> AnyModelBill::receiptArticles() const
{
    QList<int> out;
    // Without an open receipt the list stays empty.
    if (device->state().receipt)
        for (const SimReceiptLine& line : device->state().receipt->lines)
            out << line.article;
    return out;
}

} // namespace kasomir::test
