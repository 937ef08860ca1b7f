#pragma once

#include "tests/e2e/restoran/RestoranEngine.h"
#include "tests/support/ScriptedDialogService.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <map>

namespace kasomir::test {

// What a shift's retail bills need of the test that runs the shift.
struct RetailShift {
    // The program's engine in use (a kill and restart makes a new one).
    std::function<e2e::RestoranEngine&()> engine;
    ScriptedDialogService& service;
    // A number below n, from the shift's seed.
    std::function<int(int n)> pick;
    // The program killed and started again on the same folder and device.
    std::function<void()> killAndRestart;
    // One value of the database as a restarted program would read it.
    std::function<QVariant(const QString& sql)> stored;
    int model;
};

// A cashier's retail bills between the waiter's table bills: the restaurant screen closed, the
// retail screen opened, one to three lines keyed, paid by cash alone or with a cheque or a card
// through the card terminal first, "Zbir", and back to the restaurant. A fault can come at a
// random step of the bill.
class RetailSteps {
public:
    enum class Fault { None, LostAnswer, RefusedNastavi, SilentNastavi, Killed };
    // What a bill added to the books: its prodato rows and their amount.
    struct Booked {
        int lines = 0;
        double amount = 0;
    };

    explicit RetailSteps(RetailShift shift) : shift_(std::move(shift)) {}

    // A fault for the next bill, or none, at random. The fiscal printer's refusals and
    // silences offer other choices, and a retail kill on it is proven on its own: it gets a
    // lost answer.
    Fault pickFault();
    static const char* name(Fault fault);

    // One retail bill with the fault: a lost answer at any step; a refusal or a silence given
    // up with "Nastavi" at a sale line, which the bill then goes on without; the program killed
    // with a sale line unanswered and started again (the device dropping its open receipt half
    // of the time), the open-bill question answered "Zatvori racun" or "Storniraj racun".
    Booked bill(Fault fault);

    // Every fault the model is given came at least once.
    void expectEveryFaultCame() const;

private:
    e2e::RestoranEngine& e() { return shift_.engine(); }
    bool informs() const { return shift_.model != 2 && shift_.model != 3; }
    // The key pressed with the text in the entry, and the device's answers waited for; a
    // faulted step's resends and give-up as well.
    void key(const QString& text, RetailKey k);
    void settle(int ms);
    // Arms the fault for the at-th bill step after the opening.
    void armFault(Fault fault, int at);
    void restartAndAnswer();

    RetailShift shift_;
    std::map<Fault, int> faultCount_;
    bool faultArmed_ = false;
};

} // namespace kasomir::test
