#include "tests/e2e/restoran/RestoranFixture.h"

namespace kasomir::test {

namespace {

// A table bill killed after the device acknowledged each of its lines in turn, the program
// started again on the same database and the same device, the restaurant opened and the table
// billed again: the finished bills hold, article for article, what the device's closed receipts
// hold, the payments the receipts' totals, and every order line of the table is on exactly one
// finished bill.
class KilledTableBill : public RestoranTest {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // The whole table paid in cash; the device executes `executed` steps after the opening and
    // then hears nothing more, or with `answerLost` executes one more whose answer dies with the
    // program; the program dies before the reply time-out.
    void billAndKill(int executed, bool answerLost = false)
    {
        int steps = 0;
        e->wire->beforeDevice = [this, executed, answerLost, &steps](const QByteArray& frame) {
            if (afterOpening(model(), frame) && ++steps == executed + 1) {
                if (answerLost)
                    e->device->faults().lostAnswers = 1;
                e->device->faults().silentRequests = answerLost ? 0 : 1000;
            } else if (answerLost && steps == executed + 2) {
                e->device->faults().silentRequests = 1000;
            }
        };
        e->type(QStringLiteral("1000"));
        e->screen.keyDown(RestoranKey::KeypadPlus);
        e->screen.keyUp(RestoranKey::KeypadPlus);
        e->screen.keyDown(RestoranKey::Enter);
        e->settle(TForm1::ReplyTimeoutMs - 500);
        e->wire->beforeDevice = {};
        ASSERT_GE(steps, executed + 1) << "the device was to execute " << executed << " steps";
        killAndRestart();
    }

    // The restaurant opens again, the bill left open is dealt with, and the rest of table 3 is
    // billed again: the books hold what the device receipted and the table is empty.
    void reopenAndBillAgain(const std::string& when)
    {
        // The waiter is told when the books hold an unfinished bill.
        if (stored("SELECT COUNT(*) FROM RACUNI WHERE STATUS=0").toInt() > 0)
            service.expect("TDialog", ScriptedDialogService::press(&TDialog::BtnOK));
        open();
        service.verify();
        ASSERT_NO_FATAL_FAILURE(expectBooksAsReceipted(when + ", restarted"));
        EXPECT_EQ(stored("SELECT COUNT(*) FROM RACUNI WHERE STATUS<>1").toInt(), 0) << when;
        ASSERT_NO_FATAL_FAILURE(billTableThreeAgain(when));
        EXPECT_FALSE(e->device->state().receipt && !e->device->state().receipt->lines.isEmpty()) << when;
    }
};

} // namespace

TEST_P(KilledTableBill, EveryAcknowledgedLineIsBookedOnce)
{
    // Table 3 holds four lines; the device executes the opening and then `executed` of them.
    for (int executed = 1; executed <= 4; ++executed) {
        const std::string when = "killed after line " + std::to_string(executed);
        SCOPED_TRACE(when);
        ASSERT_NO_FATAL_FAILURE(freshStore());
        open();
        ASSERT_NO_FATAL_FAILURE(billAndKill(executed));
        EXPECT_EQ(stored("SELECT COUNT(*) FROM prodato").toInt(), executed);

        ASSERT_NO_FATAL_FAILURE(reopenAndBillAgain(when));
    }
}

// The same with the step after them executed and its answer lost with the program. The Mirast
// devices can neither tell nor void a line they executed whose answer never reached the books,
// nor can the cash registers tell the close of a receipt whose answer was lost: those run up to
// the last line, the fiscal printer up to the end of the receipt.
using KilledWithAnswerLost = KilledTableBill;

TEST_P(KilledWithAnswerLost, TheStepIsAsTheDeviceHasIt)
{
    const int last = model() == 4 ? 5 : 3;
    for (int executed = 0; executed <= last; ++executed) {
        const std::string when = "killed with step " + std::to_string(executed + 1) + " executed, its answer lost";
        SCOPED_TRACE(when);
        ASSERT_NO_FATAL_FAILURE(freshStore());
        open();
        ASSERT_NO_FATAL_FAILURE(billAndKill(executed, true));
        ASSERT_NO_FATAL_FAILURE(reopenAndBillAgain(when));
    }
}

KASOMIR_RESTORAN_CASES(KilledTableBill, 1, 2, 3, 4, 5);
KASOMIR_RESTORAN_CASES(KilledWithAnswerLost, 1, 4, 5);

} // namespace kasomir::test
