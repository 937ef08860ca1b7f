#include "tests/e2e/rastavljanje/SplitFixture.h"

#include "dialogs/TDialog.h"

namespace kasomir::test {

namespace {

using K = RastavljanjeKey;

// A partial bill paid by card on a Mirast device, the program killed once the device took the
// card and before the end of the receipt: the device cannot give the payment back, so the next
// opening ends the receipt and books the bill finished.
class KilledPaidBill : public SplitTest {};

} // namespace

// Round 3 holds one HLEB like the HLEB of round 2 that round 2 cancels. The lines that leave
// the table are the bill's own: round 2 keeps its line and its cancellation.
TEST_P(KilledPaidBill, TheBillsOwnOrderLinesLeaveTheTable)
{
    addLines(3, {{5, "1", 1, 3}});
    open();
    int sent = 0;
    e->wire->beforeDevice = [this, &sent](const QByteArray& frame) {
        // The sale line, the card, then the end: the device falls silent at the end.
        if (afterOpening(model(), frame) && ++sent == 3)
            e->device->faults().silentRequests = 1000;
    };
    e->screen.rbt.click();
    service.expect("TfrmRastaviTure", [this](ModalModel&) {
        TfrmRastaviTure& t = w->ture;
        t.ListTureDblClick(2);
        ASSERT_EQ(t.lblUkupno.caption(), "50,00");
        press(t, K::F4);
        press(t, K::Enter);
        // The program dies with the window open.
        t.ModalModel::close();
    });
    e->screen.BtnRastavljanje.click();
    e->wire->beforeDevice = {};
    ASSERT_EQ(sent, 3) << "the end of the receipt was sent";
    ASSERT_EQ(rows("SELECT NACIN, IZNOS FROM RATE"), QStringList{"2|50"}) << "the card was booked before the kill";
    killAndRestartAll();

    service.expect("TDialog", ScriptedDialogService::press(&TDialog::BtnOK));
    open();
    service.verify();
    EXPECT_EQ(rows("SELECT BROJ, STATUS, KARTICA FROM RACUNI"), QStringList{"1|1|50"});
    ASSERT_NO_FATAL_FAILURE(expectBooksAsReceipted("restarted"));
    EXPECT_EQ(lines(3), (QStringList{"1|1|2|1", "2|7|1|1", "3|1|1|2", "4|1|-1|2"}));
    EXPECT_EQ(stored("SELECT SIFKONOB FROM STOLOVI WHERE BRSTOLA=3").toInt(), 2);
}

KASOMIR_RESTORAN_CASES(KilledPaidBill, 2, 3);

} // namespace kasomir::test
