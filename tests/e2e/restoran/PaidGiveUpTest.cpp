#include "tests/e2e/restoran/RestoranFixture.h"

namespace kasomir::test {

namespace {

// Table 3 (900,00) billed on a Mirast device with a cheque of 100 and a card of 200: after the
// opening the device takes the four lines, the cheque (step 5), the card (step 6) and the end
// (step 7). Once it took a payment it cannot take it back: a bill given up or killed after that
// is finished on the device and in the books alike, and its lines leave the table.
class PaidGiveUp : public RestoranTest {
protected:
    static constexpr int ChequeStep = 5;
    static constexpr int CardStep = 6;
    static constexpr int EndStep = 7;

    // Runs fault when the step'th step after the opening is about to reach the device.
    void atStep(int step, std::function<void()> fault)
    {
        e->wire->beforeDevice = [this, step, fault = std::move(fault), sent = 0](const QByteArray& frame) mutable {
            if (afterOpening(model(), frame) && ++sent == step)
                fault();
        };
    }
    void billWithChequeAndCard()
    {
        key("100", Key::F3);
        key("200", Key::F4);
        key({}, Key::Enter);
    }
    // One receipt closed on the device and one finished bill holding it; table 3 empty and free.
    void expectTableBilledOnce(const std::string& when, double kartica)
    {
        ASSERT_EQ(e->device->state().journal.size(), 1) << when;
        EXPECT_FALSE(e->device->state().receipt && !e->device->state().receipt->lines.isEmpty()) << when;
        ASSERT_NO_FATAL_FAILURE(expectBooksAsReceipted(when));
        EXPECT_EQ(rows("SELECT BROJ, STATUS, CEK, KARTICA, GOTOVINA FROM RACUNI"),
                  QStringList{"1|1|100|" + QString::number(kartica) + "|" + QString::number(800 - kartica)})
            << when;
        EXPECT_EQ(stored("SELECT COUNT(*) FROM STOST").toInt(), 0) << when;
        EXPECT_EQ(stored("SELECT SIFKONOB FROM STOLOVI WHERE BRSTOLA=3").toInt(), -1) << when;
        EXPECT_EQ(e->front.sales.BrojRacuna, 2) << when;
    }
};

} // namespace

// The card or the end refused after the cheque went, answered with "Nastavi" or "Zaustavi": the
// receipt is ended on the device with what it took, and the bill is booked as that receipt.
TEST_P(PaidGiveUp, AGiveUpAfterAPaymentFinishesTheBill)
{
    const struct {
        int refusedStep;
        Button TDialog::*choice;
        const char* name;
    } cases[] = {{CardStep, &TDialog::BtnErrOk, "card refused, Nastavi"},
                 {CardStep, &TDialog::BtnErrStop, "card refused, Zaustavi"},
                 {EndStep, &TDialog::BtnErrOk, "end refused, Nastavi"},
                 {EndStep, &TDialog::BtnErrStop, "end refused, Zaustavi"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(freshStore());
        open();
        atStep(c.refusedStep, [this] { e->device->faults().refusal = {1, 0x00, 0, false}; });
        service.expect("TDialog", ScriptedDialogService::press(c.choice));
        billWithChequeAndCard();
        e->settle(2 * TForm1::ReplyTimeoutMs);
        service.verify();
        ASSERT_NO_FATAL_FAILURE(expectTableBilledOnce(c.name, c.refusedStep == EndStep ? 200 : 0));
        EXPECT_TRUE(e->screen.edtUnosRest.enabled()) << c.name;
        EXPECT_TRUE(e->screen.DBGridStolovi.enabled()) << c.name;
        EXPECT_EQ(e->screen.lblUkupno.caption(), "0,00") << c.name;
    }
}

// The program killed once the device took the cheque, or the card too: the restaurant opened
// again ends the receipt and books it; billing the table again finds nothing left on it.
TEST_P(PaidGiveUp, AKillAfterAPaymentFinishesTheBillAtTheNextOpening)
{
    for (const int executed : {ChequeStep, CardStep}) {
        const std::string when = "killed after step " + std::to_string(executed);
        SCOPED_TRACE(when);
        ASSERT_NO_FATAL_FAILURE(freshStore());
        open();
        atStep(executed + 1, [this] { e->device->faults().silentRequests = 1000; });
        billWithChequeAndCard();
        e->settle(TForm1::ReplyTimeoutMs - 500);
        e->wire->beforeDevice = {};
        ASSERT_EQ(stored("SELECT COUNT(*) FROM RATE").toInt(), executed - 4) << when;
        killAndRestart();

        service.expect("TDialog", ScriptedDialogService::press(&TDialog::BtnOK));
        open();
        service.verify();
        ASSERT_NO_FATAL_FAILURE(expectTableBilledOnce(when + ", restarted", executed == CardStep ? 200 : 0));
    }
}

KASOMIR_RESTORAN_CASES(PaidGiveUp, 2, 3);

} // namespace kasomir::test
