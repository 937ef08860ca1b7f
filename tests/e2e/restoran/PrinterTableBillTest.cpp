#include "tests/e2e/restoran/RestoranFixture.h"

namespace kasomir::test {

namespace {

constexpr quint8 VoidReceiptCommand = 0x0C;

// Table 3 (four order lines) billed whole on the fiscal printer with a fault at one of its
// steps: the printer losing its power, silence given up, a refusal answered with the printer's
// choices, and the void of an interrupted bill refused. Whatever the fault, the bill is dealt
// with at once: the books hold what the printer receipted, a line leaves the table only in a
// receipt the printer closed, and the table billed again ends with each line billed once.
class PrinterTableBill : public RestoranTest {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    void select() { e->screen.prikaziSto(3, stored("SELECT COALESCE(SUM(IZNOS), 0) FROM STOST WHERE BRSTOLA=3").toDouble()); }

    // The whole table billed; `fault` acts on the printer just before it hears the bill's step
    // `at` after the opening (1-4 the lines, 5 the cash payment, 6 the end of the receipt).
    // `pay` types the payments after the table is selected.
    void billWith(int at, const std::function<void(Simulator&)>& fault, int settleMs = 5 * TForm1::ReplyTimeoutMs + 10000,
                  const std::function<void()>& pay = {})
    {
        const int steps = billWithSteps(
            [this, at, fault](int step, const QByteArray&) {
                if (step == at)
                    fault(*e->device);
            },
            settleMs, pay);
        ASSERT_GE(steps, at) << "the printer was to hear step " << at;
    }
    // The whole table billed, `atStep` told of every step after the opening (its number and
    // frame) just before the printer hears it; the number of those steps.
    int billWithSteps(const std::function<void(int step, const QByteArray& frame)>& atStep, int settleMs,
                      const std::function<void()>& pay = {})
    {
        int steps = 0;
        e->wire->beforeDevice = [&steps, atStep](const QByteArray& frame) {
            if (afterOpening(4, frame))
                atStep(++steps, frame);
        };
        select();
        if (pay)
            pay();
        e->press(RestoranKey::Enter);
        e->settle(settleMs);
        e->wire->beforeDevice = {};
        return steps;
    }
    // The program killed after the printer acknowledged two lines, started again, and the
    // restaurant opened on the printer as the kill left it (after `meanwhile`).
    void killAfterTwoLines(const std::function<void(Simulator&)>& meanwhile)
    {
        ASSERT_NO_FATAL_FAILURE(billWith(3, [](Simulator& d) { d.faults().silentRequests = 1000; }, TForm1::ReplyTimeoutMs - 500));
        killAndRestart();
        meanwhile(*e->device);
        // The waiter is told of the unfinished bill.
        service.expect("TDialog", ScriptedDialogService::press(&TDialog::BtnOK));
    }

    bool receiptOpen() const { return e->device->state().receipt && !e->device->state().receipt->lines.isEmpty(); }
    int linesOnTable() const { return stored("SELECT COUNT(*) FROM STOST WHERE BRSTOLA=3").toInt(); }

    // The books hold what the printer receipted, no bill is left unfinished and the waiter can go
    // on: `billed` receipts, `left` lines still on the table, no receipt open.
    void expectSettled(const std::string& when, qsizetype billed, int left)
    {
        service.verify();
        ASSERT_NO_FATAL_FAILURE(expectBooksAsReceipted(when));
        EXPECT_EQ(stored("SELECT COUNT(*) FROM RACUNI WHERE STATUS<>1").toInt(), 0) << when;
        EXPECT_EQ(e->device->state().journal.size(), billed) << when;
        EXPECT_EQ(linesOnTable(), left) << when;
        EXPECT_FALSE(receiptOpen()) << when;
        EXPECT_TRUE(e->screen.edtUnosRest.enabled()) << when;
    }
};

} // namespace

// The printer loses its power before each step of the bill in turn: the step is refused by a
// ready printer that holds no receipt, and the bill it dropped is voided in the books at once.
// The same when the program was killed meanwhile: the restaurant finds the printer ready.
TEST_P(PrinterTableBill, APowerLossVoidsTheBillItDropped)
{
    for (int at = 1; at <= 6; ++at) {
        const std::string when = "power lost before step " + std::to_string(at);
        SCOPED_TRACE(when);
        ASSERT_NO_FATAL_FAILURE(freshStore());
        open();
        service.expect("TDialog", ScriptedDialogService::press(&TDialog::BtnOK));
        ASSERT_NO_FATAL_FAILURE(billWith(at, [](Simulator& d) { d.powerLoss(); }));
        ASSERT_NO_FATAL_FAILURE(expectSettled(when, 0, 4));
        ASSERT_NO_FATAL_FAILURE(billTableThreeAgain(when));
    }
    SCOPED_TRACE("killed, then the power lost");
    ASSERT_NO_FATAL_FAILURE(freshStore());
    open();
    ASSERT_NO_FATAL_FAILURE(killAfterTwoLines([](Simulator& d) { d.powerLoss(); }));
    open();
    ASSERT_NO_FATAL_FAILURE(expectSettled("killed, then the power lost", 0, 4));
    ASSERT_NO_FATAL_FAILURE(billTableThreeAgain("killed, then the power lost"));
}

// Silence given up with "Nastavi" at a line or at the payment: the printer's status is asked at
// once, the receipt it holds is voided and so is the bill; every line stays on the table.
// ("Zaustavi", which also gives the partial-bill windows back, is in the waiter's shift.)
TEST_P(PrinterTableBill, AGiveUpVoidsTheReceiptAtOnce)
{
    for (const int at : {1, 3, 5}) {
        const std::string when = "silence at step " + std::to_string(at) + ", Nastavi";
        SCOPED_TRACE(when);
        ASSERT_NO_FATAL_FAILURE(freshStore());
        open();
        service.expect("TDialog", ScriptedDialogService::press(&TDialog::BtnErrOk));
        ASSERT_NO_FATAL_FAILURE(billWith(at, [](Simulator& d) { d.faults().silentRequests = 4; }));
        ASSERT_NO_FATAL_FAILURE(expectSettled(when, 0, 4));
        ASSERT_NO_FATAL_FAILURE(billTableThreeAgain(when));
    }
}

// The table paid whole by cheque: the printer hears the lines, the cheque and the end, and no
// cash payment. The end refused by the paid printer is sent again at once, and silence at it is
// given up with "Nastavi": the entry stays disabled until the question is answered, and the
// receipt and the bill are voided.
TEST_P(PrinterTableBill, AGiveUpAtTheEndOfAPaidReceiptWaitsForTheAnswer)
{
    const std::string when = "paid by cheque, the end refused, silence at it, Nastavi";
    ASSERT_NO_FATAL_FAILURE(freshStore());
    open();
    service.expect("TDialog", [this](ModalModel& m) {
        EXPECT_FALSE(e->screen.edtUnosRest.enabled()) << "the entry during the question";
        ScriptedDialogService::press(&TDialog::BtnErrOk)(m);
    });
    constexpr quint8 EndCommand = 0x0B;
    QList<quint8> commands;
    const int steps = billWithSteps(
        [this, &commands](int step, const QByteArray& frame) {
            commands << quint8(frame[7]);
            if (step == 6)
                e->device->faults().refusal = {1, 0x08, 0, false};
            else if (step == 7)
                e->device->faults().silentRequests = 4;
        },
        5 * TForm1::ReplyTimeoutMs + 10000, [this] { key({}, Key::F3); });
    ASSERT_GE(steps, 7) << when;
    EXPECT_EQ(commands.mid(4, 3), (QList<quint8>{0x09, EndCommand, EndCommand})) << "the cheque, the end and the end again";
    ASSERT_NO_FATAL_FAILURE(expectSettled(when, 0, 4));
    ASSERT_NO_FATAL_FAILURE(billTableThreeAgain(when));
}

// A refused line, payment or end answered with the printer's choices: "Zatvori prethodni" ends
// the receipt with what it holds, and those lines leave the table in a finished bill (at the
// cancellation it would part it from its sale, so the receipt is voided);
// "Storniraj prethodni" and "Nastavi dalje" void it, and every line stays.
TEST_P(PrinterTableBill, ARefusalIsAnsweredWithThePrintersChoices)
{
    const struct {
        int at;
        Button TDialog::*choice;
        qsizetype billed;
        int left;
    } cases[] = {
        {2, &TDialog::BtnErrOk, 1, 3},
        {4, &TDialog::BtnErrOk, 0, 4},
        {2, &TDialog::BtnErrStop, 0, 4},
        {2, &TDialog::BtnRepeat, 0, 4},
        {5, &TDialog::BtnErrOk, 1, 0},
        {5, &TDialog::BtnRepeat, 0, 4},
        // The end refused on the paid receipt: the printer asks for its end, sent again unasked.
        {6, nullptr, 1, 0},
    };
    for (const auto& c : cases) {
        const std::string when = "refused at step " + std::to_string(c.at) + ", choice "
                                 + (!c.choice                        ? "none"
                                    : c.choice == &TDialog::BtnErrOk ? "1"
                                    : c.choice == &TDialog::BtnErrStop ? "2"
                                                                       : "3");
        SCOPED_TRACE(when);
        ASSERT_NO_FATAL_FAILURE(freshStore());
        open();
        if (c.choice)
            service.expect("TDialog", ScriptedDialogService::press(c.choice));
        // A receipt the printer closes ends with the information box.
        if (c.billed)
            service.expectMessage();
        ASSERT_NO_FATAL_FAILURE(billWith(c.at, [](Simulator& d) { d.faults().refusal = {1, 0x08, 0, false}; }));
        ASSERT_NO_FATAL_FAILURE(expectSettled(when, c.billed, c.left));
        if (c.left) {
            ASSERT_NO_FATAL_FAILURE(billTableThreeAgain(when));
        }
    }
}

// The printer refuses to void the receipt an interrupted bill left open: its choices still
// settle the bill. "Zatvori prethodni" and "Storniraj prethodni" void it after all (the receipt
// holds part of the table's bill only); "Nastavi dalje" leaves it, and the next bill's refused
// sign-on offers the same choices, whose void settles it before the table is billed again.
TEST_P(PrinterTableBill, ARefusedVoidStillSettlesTheBill)
{
    const struct {
        Button TDialog::*choice;
        qsizetype billed;
        int left;
    } cases[] = {{&TDialog::BtnErrOk, 0, 4}, {&TDialog::BtnErrStop, 0, 4}, {&TDialog::BtnRepeat, 0, 4}};
    for (const auto& c : cases) {
        const std::string when = c.choice == &TDialog::BtnErrOk     ? "the void refused, Zatvori prethodni"
                                 : c.choice == &TDialog::BtnErrStop ? "the void refused, Storniraj prethodni"
                                                                    : "the void refused, Nastavi dalje";
        SCOPED_TRACE(when);
        ASSERT_NO_FATAL_FAILURE(freshStore());
        open();
        ASSERT_NO_FATAL_FAILURE(killAfterTwoLines([](Simulator&) {}));
        bool refused = false;
        e->wire->beforeDevice = [this, &refused](const QByteArray& frame) {
            if (!refused && frame.size() > 7 && quint8(frame[0]) == 0xAA && quint8(frame[7]) == VoidReceiptCommand) {
                refused = true;
                e->device->faults().refusal = {1, 0x08, 0, false};
            }
        };
        service.expect("TDialog", ScriptedDialogService::press(c.choice));
        open();
        e->settle(10000);
        ASSERT_TRUE(refused) << when;
        if (c.choice == &TDialog::BtnRepeat) {
            service.verify();
            EXPECT_EQ(stored("SELECT COUNT(*) FROM RACUNI WHERE STATUS=0").toInt(), 1) << "left as it was";
            EXPECT_TRUE(receiptOpen());
            // The next bill's sign-on is refused while the receipt is open: its void settles the bill.
            service.expect("TDialog", ScriptedDialogService::press(&TDialog::BtnErrStop));
            select();
            e->press(RestoranKey::Enter);
            e->settle(10000);
        }
        e->wire->beforeDevice = {};
        ASSERT_NO_FATAL_FAILURE(expectSettled(when, c.billed, c.left));
        ASSERT_NO_FATAL_FAILURE(billTableThreeAgain(when));
    }
}

INSTANTIATE_TEST_SUITE_P(FiscalPrinter, PrinterTableBill,
                         testing::Combine(testing::Values(4), testing::Values(DatabaseKind::Mdb, DatabaseKind::Dbf)),
                         restoranCaseName);

} // namespace kasomir::test
