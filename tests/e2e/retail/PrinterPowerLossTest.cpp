#include "tests/e2e/retail/RoadFixture.h"

namespace kasomir::test {

namespace {

// The fiscal printer loses its power in the middle of a retail bill (two lines acknowledged):
// the next line is refused by a ready printer, the bill it dropped is voided in the books at
// once, the cashier is told, the screen empties and the operator is signed on again, so the
// next bill sells into a new receipt. The books then hold exactly what the printer receipted.
class PrinterPowerLoss : public RoadTest {
protected:
    void sellThroughAPowerLoss()
    {
        e->device->state().lastReceiptNumber = 299;
        e->open();
        e->enter("1");
        e->enter("7");
        ASSERT_EQ(billLines(42).size(), 2);

        e->device->powerLoss();
        service.expect(QStringLiteral("TDialog"), [](ModalModel& m) {
            EXPECT_TRUE(static_cast<TDialog&>(m).tekst.text().startsWith(QStringLiteral("Doslo je do greske ")));
            m.close();
        });
        expectInfo(QStringLiteral("Poslednji racun u programu je otvoren. Racun ce biti zavrsen!"));
        e->enter("1");
        e->settle(2000);
        service.verify();
        EXPECT_EQ(billLines(42), (QStringList{"1|1|50|0", "7|1|800|0", "1|-1|-50|1", "7|-1|-800|1"}));
        EXPECT_EQ(rows("SELECT STATUS, COALESCE(BRFISIS, 0) FROM RACUNI WHERE BROJ=42 AND GODINA=2025"), QStringList{"1|0"});
        EXPECT_EQ(e->sales.BrojRacuna, 43);
        EXPECT_EQ(e->sales.SledeciRed, 1);
        EXPECT_EQ(e->form.lblUkupno.caption(), "0,00");
        EXPECT_TRUE(e->form.edtUnos.enabled());
        ASSERT_TRUE(e->device->state().receipt.has_value()) << "the operator is signed on again";

        e->enter("7");
        service.expectMessage();
        e->type("1000");
        e->form.BtnZbir.click();
        e->settle(2000);
        EXPECT_EQ(rows("SELECT STATUS, COALESCE(BRFISIS, 0), GOTOVINA FROM RACUNI WHERE BROJ=43 AND GODINA=2025"),
                  QStringList{"1|300|800"});
        const QList<SimClosedReceipt>& journal = e->device->state().journal;
        ASSERT_EQ(journal.size(), 1);
        EXPECT_EQ(journal[0].number, 300u);
        ASSERT_EQ(journal[0].receipt.lines.size(), 1);
        EXPECT_EQ(journal[0].receipt.lines[0].amount, 80000);
        EXPECT_EQ(billLines(43), QStringList{"7|1|800|0"});
    }
    void expectInfo(const QString& tekst)
    {
        service.expect(QStringLiteral("TDialog"), [tekst](ModalModel& m) {
            EXPECT_EQ(static_cast<TDialog&>(m).tekst.text(), tekst);
            m.close();
        });
    }
};

class PrinterPowerLossOverTcp : public PrinterPowerLoss {
protected:
    bool overTcp() const override { return true; }
};

} // namespace

TEST_P(PrinterPowerLoss, TheDroppedBillIsVoidedAndTheNextSells) { sellThroughAPowerLoss(); }
TEST_P(PrinterPowerLossOverTcp, TheDroppedBillIsVoidedAndTheNextSells) { sellThroughAPowerLoss(); }

INSTANTIATE_TEST_SUITE_P(FiscalPrinter, PrinterPowerLoss,
                         testing::Combine(testing::Values(4), testing::Values(DatabaseKind::Mdb, DatabaseKind::Dbf)),
                         roadCaseName);
INSTANTIATE_TEST_SUITE_P(FiscalPrinter, PrinterPowerLossOverTcp,
                         testing::Combine(testing::Values(4), testing::Values(DatabaseKind::Dbf)), roadCaseName);

} // namespace kasomir::test
