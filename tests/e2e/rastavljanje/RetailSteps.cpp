/*
 * Keys one retail bill at a time through the screens and reports what it added to prodato as the
 * difference between two readings of the table. The fault is armed before the first key: a hook on
 * the wire counts the bill's frames and upsets the device at the chosen one, and a flag raised
 * there tells the next wait to last longer. Every random choice is drawn from the shift's seed, so
 * adding or reordering draws changes what a given seed replays.
 */
#include "tests/e2e/rastavljanje/RetailSteps.h"

#include "tests/e2e/restoran/RestoranFixture.h"

#include <gtest/gtest.h>

namespace kasomir::test {

namespace {

constexpr int StepMs = 500;
// Long enough for three resends and the give-up of a silent step.
constexpr int FaultMs = 5 * TForm1::ReplyTimeoutMs;

} // namespace

// Draws 0 to 7: 0 to 3 pick a fault and 4 to 7 give none, so about half the bills are faulted. On
// model 4 each of the four becomes a lost answer, which keeps that share.
RetailSteps::Fault RetailSteps::pickFault()
{
    static constexpr Fault faults[] = {Fault::LostAnswer, Fault::RefusedNastavi, Fault::SilentNastavi, Fault::Killed};
    const int r = shift_.pick(8);
    if (r >= int(std::size(faults)))
        return Fault::None;
    return shift_.model == 4 ? Fault::LostAnswer : faults[r];
}

const char* RetailSteps::name(Fault fault)
{
    switch (fault) {
    case Fault::None: return "none";
    case Fault::LostAnswer: return "retail, an answer lost";
    case Fault::RefusedNastavi: return "retail, a refusal, Nastavi";
    case Fault::SilentNastavi: return "retail, silence, Nastavi";
    case Fault::Killed: return "retail, killed";
    }
    return "";
}

void RetailSteps::key(const QString& text, RetailKey k)
{
    TForm2& screen = e().retail;
    screen.edtUnos.setText(text);
    screen.keyDown(k);
    screen.keyUp(k);
    settle(StepMs);
}

void RetailSteps::settle(int ms)
{
    e().settle(ms);
    // The hook raises the flag while the wait above runs, so it is tested only afterwards.
    // Clearing it returns later keys to the short wait.
    if (faultArmed_) {
        e().settle(FaultMs);
        faultArmed_ = false;
    }
}

void RetailSteps::armFault(Fault fault, int at)
{
    if (fault == Fault::None)
        return;
    const int model = shift_.model;
    int steps = 0;
    // The count lives in the lambda's own copy of steps, starting from 0 for each arming. It
    // matches `at`, counted from 1, just once, so the fault is set a single time.
    e().wire->beforeDevice = [this, fault, at, model, steps](const QByteArray& frame) mutable {
        if (!afterOpening(model, frame) || ++steps != at)
            return;
        // A kill is not waited out, since bill() restarts the program instead.
        faultArmed_ = fault != Fault::Killed;
        FaultScript& f = e().device->faults();
        if (fault == Fault::LostAnswer)
            f.lostAnswers = 1;
        else if (fault == Fault::RefusedNastavi)
            f.refusal = {1, quint8(model == 2 || model == 3 ? 0x00 : 0x08), 0, false};
        else
            f.silentRequests = fault == Fault::Killed ? 1000 : 4;
    };
    if (fault == Fault::RefusedNastavi || fault == Fault::SilentNastavi)
        shift_.service.expect("TDialog", ScriptedDialogService::press(&TDialog::BtnErrOk));
}

void RetailSteps::restartAndAnswer()
{
    shift_.killAndRestart();
    if (shift_.pick(2) == 0)
        e().device->state().receipt.reset();
    // The question is expected only if a bill with status 0 is stored, and before openRetail(),
    // during which it is answered.
    if (shift_.stored("SELECT COUNT(*) FROM RACUNI WHERE STATUS=0").toInt() > 0) {
        const bool close = shift_.pick(2) == 0;
        shift_.service.expect("TForm5", [close](ModalModel& m) {
            auto& dialog = static_cast<TForm5&>(m);
            (close ? dialog.BitBtn1 : dialog.BitBtn2).click();
        });
    }
    e().openRetail();
    e().closeRetail();
}

RetailSteps::Booked RetailSteps::bill(Fault fault)
{
    const auto booked = [this] {
        return Booked{shift_.stored("SELECT COUNT(*) FROM prodato").toInt(),
                      shift_.stored("SELECT COALESCE(SUM(iznos), 0) FROM prodato").toDouble()};
    };
    const Booked before = booked();
    if (fault != Fault::None)
        ++faultCount_[fault];

    e().screen.FormClose();
    e().openRetail();
    const int lines = 1 + shift_.pick(3);
    // A payment step is faulted only by a lost answer: a refused payment stays on the screen.
    const bool atLine = fault != Fault::LostAnswer;
    // With 2 lines a refusal, silence or kill falls on step 1 or 2, a lost answer on any of 1 to
    // 4, past the last line.
    armFault(fault, 1 + shift_.pick(atLine ? lines : lines + 2));
    // A line given up leaves one more to pay for.
    const bool givenUp = fault == Fault::RefusedNastavi || fault == Fault::SilentNastavi;
    for (int i = 0; i < lines + (givenUp ? 1 : 0); ++i)
        key(shift_.pick(2) ? QStringLiteral("1") : QStringLiteral("7"), RetailKey::Enter);
    if (fault == Fault::Killed) {
        e().wire->beforeDevice = {};
        restartAndAnswer();
    } else {
        switch (shift_.pick(3)) {
        case 1: key(QStringLiteral("10"), RetailKey::F3); break;
        case 2: {
            e().settings.EFTPos = 1;
            key(QStringLiteral("10"), RetailKey::F4);
            e().cardTerminal.startPayment();
            // The cashier waits for the terminal and the device to take the card.
            settle(3 * e().cardTerminal.options().authorisationMs);
            e().settings.EFTPos = 0;
            // The 10 typed reaches the terminal as 1000. The list is cleared below so that the
            // next card bill again finds one amount.
            EXPECT_EQ(e().cardTerminal.amounts, QList<qint64>{1000}) << "the card's amount as the terminal took it";
            e().cardTerminal.amounts.clear();
            break;
        }
        default: break;
        }
        if (informs())
            shift_.service.expectMessage();
        key({}, RetailKey::Enter);
        e().settle(2000);
        // Taken off even if its step never came, or the fault could strike a later bill.
        e().wire->beforeDevice = {};
        e().closeRetail();
    }
    e().open();
    const Booked after = booked();
    return {after.lines - before.lines, after.amount - before.amount};
}

void RetailSteps::expectEveryFaultCame() const
{
    for (const Fault f : {Fault::LostAnswer, Fault::RefusedNastavi, Fault::SilentNastavi, Fault::Killed}) {
        // Model 4 is asked only for the lost answer, as pickFault() gives it no other.
        if (shift_.model == 4 && f != Fault::LostAnswer)
            continue;
        EXPECT_GT(faultCount_.count(f) ? faultCount_.at(f) : 0, 0) << name(f);
    }
}

} // namespace kasomir::test
