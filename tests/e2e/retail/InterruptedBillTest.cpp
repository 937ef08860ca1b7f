#include "tests/e2e/retail/RoadFixture.h"
#include "tests/support/BooksAsReceipted.h"

#include "sim/PrinterSim.h"

#include <QDir>

namespace kasomir::test {

namespace {

// A retail bill of two lines (HLEB 50,00 and PICA CAPRICIOSA 800,00) interrupted when the
// program was killed, on every model; the screen opens again on the same device and the
// cashier answers the open-bill question. Whatever the device did with the bill's receipt,
// the finished bills then hold exactly what its closed receipts hold, and the next bill
// goes through.
class InterruptedRetailBill : public RoadTest {
protected:
    // What the device did with the receipt while the program was gone.
    enum class Receipt { HeldOpen, Closed, Dropped };
    enum class Choice { Zatvori, Storniraj, Nastavi };
    // What the books make of bill 1.
    enum class Booked { Finished, Voided, GoesOn };

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        e2e::createRetailDatabase(kind(), dir.path());
        restart();
    }
    // An empty database and a new device for the next case of a test.
    void startAfresh()
    {
        e.reset();
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        SetUp();
    }

    bool informs() const { return model() != 2 && model() != 3; }
    bool printer() const { return model() == 4; }

    // Bill 1 sold and interrupted as `receipt` says, the program started again.
    void interrupt(Receipt receipt)
    {
        e->open();
        e->enter("1");
        e->enter("7");
        ASSERT_EQ(billLines(1), (QStringList{"1|1|50|0", "7|1|800|0"}));
        if (receipt == Receipt::Closed) {
            // "Zbir": the device closes the receipt, and its answer dies with the program.
            e->device->faults().lostAnswers = 1;
            e->press(Key::Enter);
        }
        killAndRestart();
        if (receipt == Receipt::Dropped) {
            e->device->state().receipt.reset();
            if (printer())
                static_cast<PrinterSim&>(*e->device).setPrinterState(PrinterSim::Ready);
        }
        ASSERT_EQ(stored("SELECT STATUS FROM RACUNI WHERE BROJ=1").toInt(), 0);
    }

    void answer(Choice choice)
    {
        service.expect("TForm5", [choice](ModalModel& m) {
            auto& dialog = static_cast<TForm5&>(m);
            (choice == Choice::Zatvori ? dialog.BitBtn1 : choice == Choice::Storniraj ? dialog.BitBtn2 : dialog.BitBtn3)
                .click();
        });
    }

    // Bill 1 as the books hold it once the screen has opened.
    Booked booked() const
    {
        if (stored("SELECT STATUS FROM RACUNI WHERE BROJ=1").toInt() == 0)
            return Booked::GoesOn;
        return stored("SELECT COUNT(*) FROM prodato WHERE brrac=1 AND storno=1").toInt() > 0 ? Booked::Voided
                                                                                            : Booked::Finished;
    }

    // One more line and "Zbir" end the bill on the screen.
    void sellAndClose()
    {
        e->enter("1");
        if (informs())
            service.expectMessage();
        e->press(Key::Enter);
        e->settle(2000);
        ASSERT_EQ(e->sales.SledeciRed, 1);
        ASSERT_TRUE(e->form.edtUnos.enabled());
    }

    // The printer holds no receipt of the bill: the books take it as the printer has it and the
    // cashier is told, with no choice to make.
    void expectPrinterDecides()
    {
        service.expect(QStringLiteral("TDialog"), [](ModalModel& m) {
            EXPECT_EQ(static_cast<TDialog&>(m).tekst.text(),
                      QStringLiteral("Poslednji racun u programu je otvoren. Racun ce biti zavrsen!"));
            m.close();
        });
    }

    void run(Receipt receipt, Choice choice, Booked expected)
    {
        ASSERT_NO_FATAL_FAILURE(interrupt(receipt));
        if (printer() && receipt != Receipt::HeldOpen)
            expectPrinterDecides();
        else
            answer(choice);
        // The printer ends or voids the receipt it holds as it does any bill's.
        if (printer() && receipt == Receipt::HeldOpen && choice != Choice::Nastavi)
            service.expectMessage();
        e->open();
        service.verify();
        EXPECT_EQ(booked(), expected);
        ASSERT_NO_FATAL_FAILURE(sellAndClose());
        if (expected == Booked::Finished && model() != 2 && model() != 3) {
            EXPECT_EQ(stored("SELECT BRFISIS FROM RACUNI WHERE BROJ=1").toUInt(), e->device->state().journal.first().number);
        }
        ASSERT_NO_FATAL_FAILURE(
            expectBooksAsReceipted(int(kind()), dir.path(), e->device->state().journal, "after the next bill"));
        EXPECT_EQ(stored("SELECT COUNT(*) FROM RACUNI WHERE STATUS<>1").toInt(), 0);
    }
    // The same with "Zatvori racun" and with "Storniraj racun", each from the start; once on the
    // printer, which asks nothing when it holds no receipt.
    void runForEitherChoice(Receipt receipt, Booked expected)
    {
        if (printer()) {
            run(receipt, Choice::Zatvori, expected);
            return;
        }
        for (const Choice choice : {Choice::Zatvori, Choice::Storniraj}) {
            SCOPED_TRACE(choice == Choice::Zatvori ? "Zatvori racun" : "Storniraj racun");
            run(receipt, choice, expected);
            if (HasFatalFailure())
                return;
            startAfresh();
        }
    }
};

} // namespace

TEST_P(InterruptedRetailBill, CloseFinishesTheReceiptTheDeviceHolds)
{
    run(Receipt::HeldOpen, Choice::Zatvori, Booked::Finished);
}

TEST_P(InterruptedRetailBill, VoidVoidsTheReceiptTheDeviceHolds)
{
    run(Receipt::HeldOpen, Choice::Storniraj, Booked::Voided);
}

// Models 2, 3 and 4 offer "Nastavi dalje".
using InterruptedRetailBillGoingOn = InterruptedRetailBill;

TEST_P(InterruptedRetailBillGoingOn, GoingOnSellsIntoTheReceiptTheDeviceHolds)
{
    run(Receipt::HeldOpen, Choice::Nastavi, Booked::GoesOn);
    EXPECT_EQ(billLines(1), (QStringList{"1|1|50|0", "7|1|800|0", "1|1|50|0"}));
}

// A receipt the device dropped can be neither finished nor voided there: the bill is voided.
TEST_P(InterruptedRetailBill, ADroppedReceiptIsVoidedWhicheverTheChoice)
{
    runForEitherChoice(Receipt::Dropped, Booked::Voided);
}

// The fiscal printer tells its last receipt number: a receipt it closed is finished in the
// books, as it can no longer be voided.
using InterruptedRetailBillOnThePrinter = InterruptedRetailBill;

TEST_P(InterruptedRetailBillOnThePrinter, AReceiptThePrinterClosedIsFinishedWhicheverTheChoice)
{
    runForEitherChoice(Receipt::Closed, Booked::Finished);
}

// The cash registers cannot tell a receipt they closed from one they dropped: refused the
// closing payment or end, the bill is voided in the books although the device receipted it.
using InterruptedRetailBillOnACashRegister = InterruptedRetailBill;

TEST_P(InterruptedRetailBillOnACashRegister, AReceiptTheCashRegisterClosedIsTakenForDropped)
{
    ASSERT_NO_FATAL_FAILURE(interrupt(Receipt::Closed));
    ASSERT_EQ(e->device->state().journal.size(), 1);
    answer(Choice::Zatvori);
    e->open();
    EXPECT_EQ(booked(), Booked::Voided);
    ASSERT_NO_FATAL_FAILURE(sellAndClose());
    EXPECT_EQ(e->device->state().journal.size(), 2);
}

#define KASOMIR_INTERRUPTED_CASES(prefix, suite, ...)                                                                \
    INSTANTIATE_TEST_SUITE_P(prefix, suite,                                                                          \
                             testing::Combine(testing::Values(__VA_ARGS__),                                          \
                                              testing::Values(DatabaseKind::Mdb, DatabaseKind::Dbf)),                \
                             roadCaseName)

KASOMIR_INTERRUPTED_CASES(EveryModel, InterruptedRetailBill, 1, 2, 3, 4, 5);
KASOMIR_INTERRUPTED_CASES(GoingOn, InterruptedRetailBillGoingOn, 2, 3, 4);
KASOMIR_INTERRUPTED_CASES(FiscalPrinter, InterruptedRetailBillOnThePrinter, 4);
KASOMIR_INTERRUPTED_CASES(CashRegisters, InterruptedRetailBillOnACashRegister, 1, 2, 3, 5);

} // namespace kasomir::test
