#include "tests/e2e/rastavljanje/RetailSteps.h"
#include "tests/e2e/rastavljanje/SplitFixture.h"

#include "device/books/AmountText.h"
#include "frontoffice/rastavljanje/StavkeStola.h"

#include <QRandomGenerator>

namespace kasomir::test {

namespace {

using K = RastavljanjeKey;

// A waiter at work on the tables 3 to 6, chosen at random from a fixed seed: orders and
// cancellations in rounds, merges, partial bills by articles and by rounds and whole table
// bills, every bill answered by the device. After every step, for each article the quantity
// still on the tables and the quantity on the restaurant's bills add up to what was ordered
// less what was cancelled, and every order line written is either on a table or on exactly
// one bill line.
class NothingLostOrDoubled : public SplitTest {
protected:
    static constexpr int BillMs = 10000;
    // Enough for the longest bill of a shift with a fault at its last steps.
    static constexpr int LongBillMs = 120000;
    // ZBIR of a partial-bill window: the bill goes unless the chosen lines and the lines left
    // cannot both be fiscalised.
    void bill(DelimicniRacun& window, const KeyValueList& chosen, RastavljanjeKey key)
    {
        QVector<StavkaStola> izabrane;
        QVector<StavkaStola> ostale;
        for (const StavkaStola& s : stavkeStola(e->dm, e->front.sales.BrojStola))
            (chosen.valueOf(QString::number(s.rbr)).isEmpty() ? ostale : izabrane).append(s);
        if (!storniSaStavkama(izabrane, ostale)) {
            press(window, key);
            EXPECT_EQ(window.edtStatusRest.text(), "STORNO MORA NA RACUN SA STAVKOM KOJU PONISTAVA");
            return;
        }
        payByChequeOrCard(window.panel, [&](bool card) { press(window, card ? K::F4 : K::F3, window.edtUnosRest.text()); });
        sendBill([&] { press(window, key); }, &window);
    }
    // Now and then part of the bill (50,00) or all of it goes by cheque or card, typed into the
    // panel of the window that bills before its ZBIR.
    void payByChequeOrCard(PlatniPanel& panel, const std::function<void(bool card)>& pressKey)
    {
        if (pick(3) != 0 || amountOf(panel.lblUkupno.caption()) <= 0)
            return;
        panel.edtUnosRest.setText(pick(2) ? QString() : QStringLiteral("50"));
        pressKey(pick(2) == 0);
    }
    // A bill sent by `send` (its key pressed in the window that bills, the restaurant screen
    // when `window` is null) and answered by the device.
    virtual void sendBill(const std::function<void()>& send, DelimicniRacun* window)
    {
        (void)window;
        if (informs())
            service.expectMessage();
        send();
        // A long bill on the printer takes its pauses.
        e->settle(BillMs);
    }
    // False once the window that bills should be left at once.
    virtual bool windowGoesOn() const { return true; }
    // True once the program was killed with the window open.
    virtual bool programKilled() const { return false; }
    // The waiter closes the partial-bill window; a program killed with it open just ends it.
    void leave(DelimicniRacun& window)
    {
        if (programKilled())
            window.ModalModel::close();
        else
            window.close();
    }
    int pick(int n) { return int(random.bounded(quint32(n))); }
    QVector<int> heldTables() const
    {
        QVector<int> held;
        for (const QString& t : rows("SELECT BRSTOLA FROM STOLOVI WHERE SIFKONOB=2 ORDER BY BRSTOLA"))
            held << t.toInt();
        return held;
    }
    int lineCount(int table) const
    {
        return stored(QStringLiteral("SELECT COUNT(*) FROM STOST WHERE BRSTOLA=%1").arg(table)).toInt();
    }
    int highestRound(int table) const
    {
        return stored(QStringLiteral("SELECT MAX(TURA) FROM STOST WHERE BRSTOLA=%1").arg(table)).toInt();
    }
    // A click on the table in the tables grid.
    void select(int table)
    {
        e->screen.prikaziSto(table,
                             stored(QStringLiteral("SELECT COALESCE(SUM(IZNOS), 0) FROM STOST WHERE BRSTOLA=%1").arg(table)).toDouble());
    }

    void order(int table)
    {
        select(table);
        service.expect("TfrmNarudzbina", [this, table](ModalModel& m) {
            auto& n = static_cast<TfrmNarudzbina&>(m);
            for (int entries = 1 + pick(4); entries > 0; --entries) {
                const int before = lineCount(table);
                const bool cancel = pick(4) == 0 && before > 0;
                if (cancel) {
                    n.keyDown(NarudzbinaKey::KeypadMinus);
                    n.edtUnosRest.setText(QString::number(1 + pick(4)));
                } else {
                    const int quantity = 1 + pick(3);
                    n.edtUnosRest.setText(QString::number(quantity));
                    n.keyDown(NarudzbinaKey::KeypadMultiply);
                    n.keyUp(NarudzbinaKey::KeypadMultiply);
                    n.edtUnosRest.setText(pick(2) ? QStringLiteral("1") : QStringLiteral("7"));
                }
                n.keyDown(NarudzbinaKey::Enter);
                if (lineCount(table) == before + 1) {
                    const QStringList row = rows(QStringLiteral("SELECT SIFRA, KOLICINA, IZNOS FROM STOST WHERE "
                                                                "BRSTOLA=%1 ORDER BY RBR DESC").arg(table)).first().split(u'|');
                    ordered[row[0]] += row[1].toDouble();
                    orderedAmount += row[2].toDouble();
                    ++written;
                }
            }
            n.close();
        });
        e->screen.BtnNarudzbina.click();
    }
    void merge(int from, int onto)
    {
        service.expect("TfrmSpajanje", [from, onto](ModalModel& m) {
            auto& s = static_cast<TfrmSpajanje&>(m);
            s.edtSto1.setText(QString::number(from));
            s.edtSto2.setText(QString::number(onto));
            s.BtnSpoji.click();
        });
        e->screen.BtnSpajanje.click();
    }
    void byArticles(int table)
    {
        select(table);
        e->screen.rba.click();
        service.expect("TFrmRastaviArt", [this](ModalModel&) {
            TFrmRastaviArt& a = w->art;
            for (int bills = 1 + pick(2); bills > 0 && a.ListArt.count() > 0; --bills) {
                for (int moves = 1 + pick(a.ListArt.count()); moves > 0 && a.ListArt.count() > 0; --moves) {
                    a.ListArt.setRow(pick(a.ListArt.count()));
                    a.BtnNapred.click();
                }
                if (pick(3) == 0 && a.ListArtStampa.count() > 1) {
                    a.ListArtStampa.setRow(pick(a.ListArtStampa.count()));
                    a.BtnNazad.click();
                }
                bill(a, a.ListArtStampa, K::Enter);
                if (!windowGoesOn())
                    break;
            }
            leave(a);
        });
        e->screen.BtnRastavljanje.click();
    }
    void byRounds(int table)
    {
        select(table);
        e->screen.rbt.click();
        service.expect("TfrmRastaviTure", [this](ModalModel&) {
            TfrmRastaviTure& t = w->ture;
            for (int bills = 1 + pick(2); bills > 0 && !t.ListTure.items().isEmpty(); --bills) {
                t.ListTureDblClick(pick(int(t.ListTure.items().size())));
                if (t.ListTuraStampa.count() == 0)
                    continue;
                bill(t, t.ListTuraStampa, K::F12);
                if (!windowGoesOn())
                    break;
            }
            leave(t);
        });
        e->screen.BtnRastavljanje.click();
    }
    void wholeTable(int table)
    {
        select(table);
        payByChequeOrCard(e->screen.panel, [this](bool card) { key(e->screen.edtUnosRest.text(), card ? Key::F4 : Key::F3); });
        sendBill([this] { key({}, Key::Enter); }, nullptr);
    }
    void openTable()
    {
        for (int t = 3; t <= 6; ++t)
            if (stored(QStringLiteral("SELECT SIFKONOB FROM STOLOVI WHERE BRSTOLA=%1").arg(t)).toInt() == -1) {
                key(QString::number(t), Key::F8);
                return;
            }
    }

    // One step of the waiter's work, chosen at random: a table opened, an order, a merge, a
    // partial bill by articles or by rounds, or the whole table billed by `billWhole`; or, when
    // given, a retail bill if `billRetail` makes one.
    void randomStep(const std::function<void(int table)>& billWhole, const std::function<bool()>& billRetail = {})
    {
        if (billRetail && billRetail())
            return;
        const QVector<int> held = heldTables();
        if (held.size() < 2 || pick(8) == 0) {
            openTable();
            return;
        }
        const int table = held[pick(int(held.size()))];
        const bool lines = lineCount(table) > 0;
        switch (pick(6)) {
        case 0:
        case 1: order(table); break;
        case 2: {
            const int onto = held[pick(int(held.size()))];
            if (onto != table)
                merge(table, onto);
            break;
        }
        case 3:
            if (lines)
                byArticles(table);
            break;
        case 4:
            if (lines && highestRound(table) > 0)
                byRounds(table);
            break;
        case 5:
            if (lines)
                billWhole(table);
            break;
        }
    }

    void expectNothingLost(int step)
    {
        for (const QString& sifra : {QStringLiteral("1"), QStringLiteral("7")}) {
            const double onTables =
                stored(QStringLiteral("SELECT COALESCE(SUM(KOLICINA), 0) FROM STOST WHERE SIFRA=:s"), {{"s", sifra}}).toDouble();
            const double billed = stored(QStringLiteral("SELECT COALESCE(SUM(p.prodato), 0) FROM prodato p, RACUNI r "
                                                        "WHERE p.brrac=r.BROJ AND p.godina=r.GODINA AND r.BRSTOLA<>0 "
                                                        "AND p.sifra=:s"),
                                         {{"s", sifra}})
                                      .toDouble();
            ASSERT_DOUBLE_EQ(onTables + billed, ordered.value(sifra)) << "article " << sifra.toStdString() << ", step " << step;
        }
        if (voidedBills) {
            // A voided bill keeps its lines and their void lines: the amounts are counted instead.
            const double amounts = stored("SELECT COALESCE(SUM(IZNOS), 0) FROM STOST").toDouble()
                                   + stored("SELECT COALESCE(SUM(iznos), 0) FROM prodato").toDouble();
            ASSERT_NEAR(amounts, orderedAmount, 0.005) << "amounts on the tables and billed, step " << step;
        } else {
            const int lines = stored("SELECT COUNT(*) FROM STOST").toInt() + stored("SELECT COUNT(*) FROM prodato").toInt();
            ASSERT_EQ(lines, written) << "step " << step;
        }
        ASSERT_EQ(stored("SELECT COUNT(*) FROM RACUNI WHERE STATUS<>1").toInt(), 0) << "step " << step;
        ASSERT_TRUE(e->screen.edtUnosRest.enabled()) << "step " << step;
    }

    QRandomGenerator random;
    QMap<QString, double> ordered{{QStringLiteral("1"), 2}, {QStringLiteral("7"), 1}};
    double orderedAmount = 900;
    int written = 4;
    bool voidedBills = false;
};

} // namespace

TEST_P(NothingLostOrDoubled, AWaitersShiftAtRandom)
{
    random.seed(20250305u + quint32(model()) * 7 + quint32(kind()));
    open();
    holdTable(4, 2);
    for (int step = 0; step < 250; ++step) {
        randomStep([this](int table) { wholeTable(table); });
        expectNothingLost(step);
        if (HasFatalFailure())
            return;
    }
    EXPECT_GT(stored("SELECT COUNT(*) FROM RACUNI").toInt(), 10);
}

KASOMIR_RESTORAN_CASES(NothingLostOrDoubled, 1, 4);

// The same waiter's shift of at least 300 bills on every model, with faults at random steps of
// every bill, whole-table and partial: an answer lost (the step is sent again), a refusal or a
// silence given up with "Nastavi" or "Zaustavi" while the waiter goes on pressing keys, the
// program killed and started again on the same database and device before or after the device
// executed the step (the device dropping its open receipt half of the time). After every bill,
// every fault and every restart, nothing ordered is lost or doubled and the finished bills and
// the day's turnover report hold what the device's closed receipts hold. KASOMIR_SHIFT_SEED runs
// another seed.
class ShiftWithFaults : public NothingLostOrDoubled {
protected:
    enum class Fault {
        None,
        LostAnswer,
        RefusedNastavi,
        RefusedZaustavi,
        SilentNastavi,
        SilentZaustavi,
        Killed,
        KilledExecuted,
        // The fiscal printer's own: a refusal answered with one of the choices its dialog
        // offers while a receipt is open, and its power lost just before the step.
        RefusedZatvori,
        RefusedStorniraj,
        RefusedNastaviDalje,
        PowerLoss,
    };

    Fault pickFault()
    {
        if (model() == 4)
            return pickPrinterFault();
        static constexpr Fault faults[] = {Fault::LostAnswer,    Fault::RefusedNastavi, Fault::RefusedZaustavi,
                                           Fault::SilentNastavi, Fault::SilentZaustavi, Fault::Killed,
                                           Fault::KilledExecuted};
        const int r = pick(16);
        if (r >= int(std::size(faults)))
            return Fault::None;
        return faults[r];
    }
    static constexpr Fault printerFaults[] = {Fault::LostAnswer,     Fault::RefusedZatvori, Fault::RefusedStorniraj,
                                              Fault::RefusedNastaviDalje, Fault::SilentNastavi, Fault::SilentZaustavi,
                                              Fault::PowerLoss,      Fault::Killed,         Fault::KilledExecuted};
    // Half of the printer's bills get a fault: the one drawn, unless another came fewer times,
    // so that every one comes in a shift whatever the seed.
    Fault pickPrinterFault()
    {
        const int r = pick(16);
        if (r >= int(std::size(printerFaults)))
            return Fault::None;
        Fault f = printerFaults[r];
        for (const Fault other : printerFaults)
            if (faultCount[other] < faultCount[f])
                f = other;
        return f;
    }
    // The dialogs the fiscal printer's own faults bring at the step they come at: the refusal's
    // choice, or the box that tells of the refusal of a ready printer. A printer already paid in
    // part or whole offers no choice: it demands the end of its receipt, and the bill ends.
    void expectPrinterFault(Fault fault)
    {
        const auto choice = [this](Button TDialog::*button) { service.expect("TDialog", ScriptedDialogService::press(button)); };
        const std::optional<SimReceipt>& receipt = e->device->state().receipt;
        if (fault != Fault::PowerLoss && receipt && !receipt->payments.isEmpty()) {
            service.expectMessage();
            return;
        }
        switch (fault) {
        case Fault::RefusedZatvori: choice(&TDialog::BtnErrOk); break;
        case Fault::RefusedStorniraj: choice(&TDialog::BtnErrStop); break;
        case Fault::RefusedNastaviDalje: choice(&TDialog::BtnRepeat); break;
        case Fault::PowerLoss: choice(&TDialog::BtnOK); break;
        default: break;
        }
        if (fault == Fault::RefusedZatvori)
            service.expectMessage();
        else
            voidedBills = true;
    }
    // "Zatvori prethodni" is tried where the receipt holds every line of the bill: the refusal
    // comes at its payment or end, the receipt is ended and the bill ends with the information
    // box. (At a line the tables decide whether the receipt is ended or voided.)
    static bool closingStep(const QByteArray& frame)
    {
        constexpr quint8 PaymentCommand = 0x09, EndCommand = 0x0B;
        return quint8(frame[7]) == PaymentCommand || quint8(frame[7]) == EndCommand;
    }
    static const char* name(Fault f)
    {
        switch (f) {
        case Fault::None: return "none";
        case Fault::LostAnswer: return "an answer lost";
        case Fault::RefusedNastavi: return "a refusal, Nastavi";
        case Fault::RefusedZaustavi: return "a refusal, Zaustavi";
        case Fault::SilentNastavi: return "silence, Nastavi";
        case Fault::SilentZaustavi: return "silence, Zaustavi";
        case Fault::Killed: return "killed";
        case Fault::KilledExecuted: return "killed, the step executed";
        case Fault::RefusedZatvori: return "a refusal, Zatvori prethodni";
        case Fault::RefusedStorniraj: return "a refusal, Storniraj prethodni";
        case Fault::RefusedNastaviDalje: return "a refusal, Nastavi dalje";
        case Fault::PowerLoss: return "the power lost";
        }
        return "";
    }
    static bool givesUp(Fault f)
    {
        return f == Fault::RefusedNastavi || f == Fault::RefusedZaustavi || f == Fault::SilentNastavi
               || f == Fault::SilentZaustavi;
    }
    static bool kills(Fault f) { return f == Fault::Killed || f == Fault::KilledExecuted; }

    // The steps after the opening of the bill the link is sending: its lines and payments, and
    // the end command on the models that have one. On the cash registers the payment that
    // completes the receipt is the last step.
    int billSteps() const
    {
        const bool endsByPayment = model() == 1 || model() == 5;
        int steps = 0;
        double due = 0;
        for (std::size_t i = 1; i < e->link.StavkeRacuna.size(); ++i) {
            const racun& r = e->link.StavkeRacuna[i];
            if (r.vrsta == -1)
                return steps + 1;
            if (r.vrsta == 200) {
                due += r.iznos;
            } else if (r.vrsta == 300) {
                due -= r.iznosPlacanja;
                if (endsByPayment && due < 0.005)
                    return steps + 1;
            } else {
                continue;
            }
            ++steps;
        }
        return steps;
    }
    // A step whose execution the device cannot tell once its answer died with the program: the
    // Mirast devices' lines and end (their answers carry no more than accepted), the cash
    // registers' completing payment (no command tells whether a receipt was closed or dropped).
    bool untellable(const QByteArray& frame) const
    {
        const quint8 command = quint8(frame[7]);
        switch (model()) {
        case 1: return command == 0x15;
        case 5: return command == 0x13;
        case 2:
        case 3: return true;
        default: return false;
        }
    }

    // The fault of this bill, scripted into the device at a step chosen at random once the bill's
    // first step after the opening goes out.
    void arm()
    {
        stepsSent = 0;
        faultAt = 0;
        faultCame = false;
        e->wire->beforeDevice = [this](const QByteArray& frame) {
            if (!afterOpening(model(), frame))
                return;
            if (faultAt == 0)
                faultAt = 1 + pick(std::max(1, billSteps()));
            ++stepsSent;
            FaultScript& f = e->device->faults();
            if (fault == Fault::RefusedZatvori) {
                if (faultCame || stepsSent < faultAt || !closingStep(frame))
                    return;
            } else if (stepsSent > faultAt) {
                // The step executed and the program killed: the device hears nothing more.
                if (fault == Fault::KilledExecuted)
                    f.silentRequests = 1000;
                return;
            }
            if (fault != Fault::RefusedZatvori && stepsSent != faultAt)
                return;
            if (fault == Fault::KilledExecuted && untellable(frame))
                fault = Fault::Killed;
            faultCame = true;
            lastFault = name(fault) + std::string(" at step ") + std::to_string(faultAt);
            ++faultsSeen;
            ++faultCount[fault];
            switch (fault) {
            case Fault::LostAnswer: f.lostAnswers = 1; break;
            case Fault::RefusedNastavi:
            case Fault::RefusedZaustavi:
            case Fault::RefusedZatvori:
            case Fault::RefusedStorniraj:
            case Fault::RefusedNastaviDalje: f.refusal = {1, quint8(model() == 2 || model() == 3 ? 0x00 : 0x08), 0, false}; break;
            case Fault::PowerLoss: e->device->powerLoss(); break;
            case Fault::SilentNastavi:
            case Fault::SilentZaustavi: f.silentRequests = 4; break;
            case Fault::Killed: f.silentRequests = 1000; break;
            case Fault::KilledExecuted: f.lostAnswers = 1; break;
            case Fault::None: break;
            }
            if (givesUp(fault))
                expectGiveUp();
            else if (model() == 4 && fault != Fault::None && fault != Fault::LostAnswer && !kills(fault))
                expectPrinterFault(fault);
        };
    }
    // The give-up question, answered as the fault says while the waiter presses keys at the
    // screen that waits: they start nothing.
    void expectGiveUp()
    {
        voidedBills = true;
        const bool nastavi = fault == Fault::RefusedNastavi || fault == Fault::SilentNastavi;
        service.expect("TDialog", [this, nastavi](ModalModel& m) {
            // The entry is given back once the question is answered, not before.
            EXPECT_FALSE((billingWindow ? billingWindow->edtUnosRest : e->screen.edtUnosRest).enabled())
                << "the entry during the question after " << lastFault;
            pressKeysWhileWaiting();
            ScriptedDialogService::press(nastavi ? &TDialog::BtnErrOk : &TDialog::BtnErrStop)(m);
        });
    }
    // Keys pressed while a bill is with the device, at the screen or window it was sent from.
    void pressKeysWhileWaiting()
    {
        if (billingWindow && !billingWindow->edtUnosRest.enabled()) {
            for (const K k : {K::Enter, K::F12, K::KeypadPlus}) {
                billingWindow->keyDown(k);
                billingWindow->keyUp(k);
            }
        } else if (!billingWindow && !e->screen.edtUnosRest.enabled()) {
            for (const Key k : {Key::Enter, Key::KeypadPlus, Key::F8}) {
                e->screen.keyDown(k);
                e->screen.keyUp(k);
            }
        }
    }

    void sendBill(const std::function<void()>& send, DelimicniRacun* window) override
    {
        fault = pickFault();
        billingWindow = window;
        arm();
        if (fault == Fault::None || fault == Fault::LostAnswer) {
            if (informs())
                service.expectMessage();
        }
        send();
        pressKeysWhileWaiting();
        if (kills(fault)) {
            // The program dies once the device has heard the step it dies at (and executed it
            // or not): nothing the device answered is in flight then.
            for (int waited = 0; !faultCame && waited < LongBillMs; waited += 100)
                e->settle(100);
            EXPECT_TRUE(faultCame) << "the bill's step " << faultAt << " was sent";
            e->wire->beforeDevice = {};
            billingWindow = nullptr;
            killed = true;
            return;
        }
        e->settle(5 * TForm1::ReplyTimeoutMs + BillMs);
        // A fault late in a long bill comes after many steps: the bill is waited for until the
        // entry it took is given back.
        const auto entry = [this] { return &(billingWindow ? billingWindow->edtUnosRest : e->screen.edtUnosRest); };
        if (!entry()->enabled()) {
            for (int waited = 0; !entry()->enabled() && waited < LongBillMs; waited += 1000)
                e->settle(1000);
            e->settle(BillMs);
        }
        e->wire->beforeDevice = {};
        billingWindow = nullptr;
    }
    bool windowGoesOn() const override { return !killed; }
    bool programKilled() const override { return killed; }

    // The program killed while a bill was with the device, started again on the same database
    // and device (which may have dropped its open receipt), and the restaurant opened again.
    void restartAfterKill(int step)
    {
        killed = false;
        voidedBills = true;
        const bool drops = pick(2) == 0;
        killAndRestartAll();
        if (drops)
            e->device->powerLoss();
        if (stored("SELECT COUNT(*) FROM RACUNI WHERE STATUS=0").toInt() > 0)
            service.expect("TDialog", ScriptedDialogService::press(&TDialog::BtnOK));
        open();
        // A long receipt is voided line by line.
        e->settle(BillMs);
        const std::string where = "restarted at step " + std::to_string(step);
        ASSERT_NO_FATAL_FAILURE(expectBooksAsReceipted(where));
        ASSERT_NO_FATAL_FAILURE(expectReportAsReceipted(where));
    }

    Fault fault = Fault::None;
    int stepsSent = 0;
    int faultAt = 0;
    bool faultCame = false;
    DelimicniRacun* billingWindow = nullptr;
    bool killed = false;

    // Now and then a retail bill with a fault of its own, or none, drawn from its own numbers so
    // that the waiter's work stays as the seed makes it; what it booked is counted as written.
    bool retailBill()
    {
        if (retailRandom.bounded(12u) != 0)
            return false;
        const RetailSteps::Fault fault = retail.pickFault();
        lastFault = RetailSteps::name(fault);
        if (fault != RetailSteps::Fault::None)
            ++faultsSeen;
        const qsizetype before = e->device->state().journal.size();
        const RetailSteps::Booked booked = retail.bill(fault);
        retailReceipts += e->device->state().journal.size() - before;
        written += booked.lines;
        orderedAmount += booked.amount;
        return true;
    }

    QRandomGenerator retailRandom;
    qsizetype retailReceipts = 0;
    RetailSteps retail{RetailShift{[this]() -> e2e::RestoranEngine& { return *e; }, service,
                                   [this](int n) { return int(retailRandom.bounded(quint32(n))); }, [this] { killAndRestartAll(); },
                                   [this](const QString& sql) { return stored(sql); }, model()}};
    std::string lastFault = "none";
    std::map<Fault, int> faultCount;
    int faultsSeen = 0;
    int checkedFaults = 0;
    qsizetype checkedReceipts = 0;
};

TEST_P(ShiftWithFaults, BooksEqualTheDevicesReceipts)
{
    const QByteArray given = qgetenv("KASOMIR_SHIFT_SEED");
    const quint32 seed = given.isEmpty() ? 20261227u + quint32(model()) * 11 + quint32(kind()) : given.toUInt();
    SCOPED_TRACE("seed " + std::to_string(seed) + " (KASOMIR_SHIFT_SEED)");
    random.seed(seed);
    retailRandom.seed(seed + 1);
    open();
    holdTable(4, 2);
    constexpr int Bills = 300;
    int step = 0;
    // The waiter's bills are as many as without the retail bills between them.
    for (; step < 4000 && e->device->state().journal.size() - retailReceipts < Bills; ++step) {
        randomStep([this](int table) { wholeTable(table); }, [this] { return retailBill(); });
        if (killed && !HasFatalFailure())
            restartAfterKill(step);
        if (HasFatalFailure()) {
            ADD_FAILURE() << "the last fault: " << lastFault;
            return;
        }
        // The books are looked at after every bill the device closed and after every fault.
        const qsizetype receipts = e->device->state().journal.size();
        if (receipts == checkedReceipts && faultsSeen == checkedFaults)
            continue;
        checkedReceipts = receipts;
        checkedFaults = faultsSeen;
        expectNothingLost(step);
        if (HasFatalFailure()) {
            ADD_FAILURE() << "the last fault: " << lastFault;
            return;
        }
        ASSERT_NO_FATAL_FAILURE(expectBooksAsReceipted("step " + std::to_string(step) + ", the last fault " + lastFault));
    }
    expectNothingLost(step);
    ASSERT_NO_FATAL_FAILURE(expectReportAsReceipted("at the end of the shift"));
    EXPECT_GE(e->device->state().journal.size(), Bills) << "after " << step << " steps";
    // Every fault the model is given came at least once.
    if (model() == 4) {
        for (const Fault f : printerFaults)
            EXPECT_GT(faultCount[f], 0) << name(f);
    } else {
        for (const Fault f : {Fault::LostAnswer, Fault::Killed, Fault::RefusedNastavi, Fault::RefusedZaustavi,
                              Fault::SilentNastavi, Fault::SilentZaustavi})
            EXPECT_GT(faultCount[f], 0) << name(f);
        if (model() != 2 && model() != 3) {
            EXPECT_GT(faultCount[Fault::KilledExecuted], 0) << name(Fault::KilledExecuted);
        }
    }
    retail.expectEveryFaultCame();
}

KASOMIR_RESTORAN_CASES(ShiftWithFaults, 1, 2, 3, 4, 5);

} // namespace kasomir::test
