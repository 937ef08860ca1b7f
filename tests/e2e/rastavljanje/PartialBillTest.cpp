#include "tests/e2e/rastavljanje/SplitFixture.h"

#include "dialogs/TDialog.h"
#include "dialogs/TDialogMain.h"
#include "frontoffice/rastavljanje/StavkeStola.h"

namespace kasomir::test {

namespace {

using K = RastavljanjeKey;

// Partial bills of table 3 end to end against the device model's simulator.
class PartialBill : public SplitTest {
protected:
    // The information box that follows a finished bill on the models that show it.
    void expectFinished()
    {
        if (informs())
            service.expectMessage();
    }
    // "&RASTAVLJANJE" of the chosen kind; the window's work is done by the answer, which
    // closes it.
    void split(RadioButton& kind, const QString& window, std::function<void()> work)
    {
        kind.click();
        service.expect(window, [work = std::move(work)](ModalModel& m) {
            work();
            static_cast<DelimicniRacun&>(m).close();
        });
        e->screen.BtnRastavljanje.click();
    }
    QStringList keys(const KeyValueList& list) const
    {
        QStringList k;
        for (int i = 0; i < list.count(); ++i)
            k << list.key(i);
        return k;
    }
    void choose(int row)
    {
        w->art.ListArt.setRow(row);
        w->art.BtnNapred.click();
    }
    QStringList billed() const { return rows("SELECT brrac, sifra, prodato, iznos FROM prodato ORDER BY rbr"); }
};

} // namespace

TEST_P(PartialBill, ByArticlesTwiceEmptiesTheTable)
{
    open();
    split(e->screen.rba, "TFrmRastaviArt", [this] {
        TFrmRastaviArt& a = w->art;
        EXPECT_EQ(e->start.RastavljanjePoArtiklima, 1);
        EXPECT_EQ(keys(a.ListArt), (QStringList{"1", "2", "3", "4"}));
        EXPECT_EQ(a.ListArt.value(1), QStringLiteral(" 1,00  7        PICA CAPRICIOSA                      "));
        EXPECT_FALSE(a.BtnNazad.enabled());
        choose(1);
        choose(0);
        EXPECT_EQ(a.lblUkupno.caption(), "900,00");
        EXPECT_EQ(keys(a.ListArtStampa), (QStringList{"2", "1"}));
        EXPECT_TRUE(a.BtnNazad.enabled());

        press(a, K::KeypadPlus, "1000");
        EXPECT_EQ(a.panel.edtPovracaj.text(), "100,00");
        expectFinished();
        press(a, K::Enter);
        EXPECT_EQ(billed(), (QStringList{"1|1|2|100", "1|7|1|800"})) << "in the table's order";
        EXPECT_EQ(lines(3), (QStringList{"3|1|1|2", "4|1|-1|2"}));
        EXPECT_EQ(keys(a.ListArt), (QStringList{"3", "4"}));
        EXPECT_EQ(a.ListArtStampa.count(), 0);
        EXPECT_FALSE(a.BtnNazad.enabled());
        for (const TextField* f : {&a.panel.edtCek, &a.panel.edtKartica, &a.panel.edtGotovina, &a.panel.edtPovracaj})
            EXPECT_EQ(f->text(), "0,00");
        EXPECT_EQ(a.lblUkupno.caption(), "0,00");
        EXPECT_TRUE(a.edtUnosRest.enabled());
        EXPECT_EQ(stored("SELECT SIFKONOB FROM STOLOVI WHERE BRSTOLA=3").toInt(), 2) << "lines are left";

        // The line and its cancellation on a bill of their own: the table is emptied and freed.
        choose(0);
        choose(0);
        EXPECT_FALSE(a.BtnNapred.enabled());
        EXPECT_EQ(a.lblUkupno.caption(), "0,00");
        expectFinished();
        press(a, K::F12);
        EXPECT_EQ(billed().size(), 4);
        EXPECT_TRUE(lines(3).isEmpty());
        EXPECT_EQ(stored("SELECT SIFKONOB FROM STOLOVI WHERE BRSTOLA=3").toInt(), -1);
    });
    EXPECT_EQ(e->start.RastavljanjePoArtiklima, 0);
    EXPECT_EQ(rows("SELECT BROJ, STATUS, BRSTOLA FROM RACUNI ORDER BY BROJ"), (QStringList{"1|1|3", "2|1|3"}));
    // The cash registers book no cash payment of nothing; the printer books what it was told.
    EXPECT_EQ(rows("SELECT BROJ, NACIN, IZNOS FROM RATE ORDER BY BROJ"),
              (model() == 4 ? QStringList{"1|0|900", "2|0|0"} : QStringList{"1|0|900"}));
    EXPECT_EQ(e->screen.lblUkupno.caption(), "0,00");
}

TEST_P(PartialBill, ByRoundsRenumbersTheLaterRounds)
{
    addLines(3, {{5, "7", 1, 4}});
    open();
    split(e->screen.rbt, "TfrmRastaviTure", [this] {
        TfrmRastaviTure& t = w->ture;
        EXPECT_EQ(t.ListTure.items(), (QStringList{"1", "2", "3", "4"}));
        t.ListTureDblClick(2);
        EXPECT_EQ(t.ListTuraStampa.count(), 0) << "round 3 has no line";
        EXPECT_EQ(t.lblUkupno.caption(), "0,00");
        t.ListTureDblClick(1);
        EXPECT_EQ(keys(t.ListTuraStampa), (QStringList{"3", "4"}));
        EXPECT_EQ(t.lblUkupno.caption(), "0,00");
        t.ListTureDblClick(0);
        EXPECT_EQ(keys(t.ListTuraStampa), (QStringList{"1", "2"}));
        EXPECT_EQ(t.lblUkupno.caption(), "900,00");
        // A round highlighted after loading is not the one billed.
        t.ListTure.pick(3);
        press(t, K::F3, "400");
        expectFinished();
        press(t, K::Enter);
        EXPECT_EQ(billed(), (QStringList{"1|1|2|100", "1|7|1|800"}));
        EXPECT_EQ(lines(3), (QStringList{"3|1|1|1", "4|1|-1|1", "5|7|1|3"}));
        EXPECT_EQ(t.ListTure.items(), (QStringList{"1", "2", "3"}));
        EXPECT_EQ(t.ListTuraStampa.count(), 0);
        EXPECT_EQ(t.lblUkupno.caption(), "0,00");
        EXPECT_TRUE(t.edtUnosRest.enabled());
    });
    EXPECT_EQ(rows("SELECT NACIN, IZNOS FROM RATE ORDER BY RBR"), (QStringList{"1|400", "0|500"}));
    EXPECT_EQ(e->screen.lblUkupno.caption(), "800,00");
}

// The window cannot be closed while its bill is with the device; a quantity that is no number
// and a bill without a chosen line change nothing.
TEST_P(PartialBill, RefusalsLeaveTheWindowAsItWas)
{
    open();
    const int sent = e->device->executedRequests();
    split(e->screen.rba, "TFrmRastaviArt", [this, sent] {
        TFrmRastaviArt& a = w->art;
        press(a, K::Enter);
        EXPECT_EQ(a.edtStatusRest.text(), "NIJEDNA STAVKA NIJE IZABRANA ZA RACUN");
        for (const char* typed : {"x", "1.000,5", "--1"}) {
            press(a, K::KeypadPlus, typed);
            EXPECT_EQ(a.edtStatusRest.text(), "POGRESAN BROJ") << typed;
            press(a, K::F3, typed);
            EXPECT_EQ(a.edtStatusRest.text(), "POGRESAN BROJ") << typed;
            EXPECT_EQ(a.panel.edtGotovina.text(), "0,00") << typed;
            EXPECT_EQ(a.panel.edtCek.text(), "0,00") << typed;
        }
        EXPECT_EQ(e->device->executedRequests(), sent);

        choose(1);
        a.edtUnosRest.clear();
        a.keyDown(K::Enter);
        bool closed = false;
        QObject guard;
        QObject::connect(&a, &ModalModel::closeRequested, &guard, [&closed] { closed = true; });
        a.close();
        EXPECT_FALSE(closed) << "the bill is with the device";
        EXPECT_EQ(e->start.RastavljanjePoArtiklima, 1);
        expectFinished();
        e->settle();
        EXPECT_EQ(billed(), QStringList{"1|7|1|800"});
    });
}

// A cancellation billed without its sale, or left on the table without it, would be refused
// by the device: such a choice is refused before anything is sent.
TEST_P(PartialBill, ACancellationGoesWithItsSale)
{
    open();
    const int sent = e->device->executedRequests();
    split(e->screen.rba, "TFrmRastaviArt", [this, sent] {
        TFrmRastaviArt& a = w->art;
        // The cancellation alone; both sales of the article without it.
        for (const QVector<int>& rows : {QVector<int>{3}, QVector<int>{0, 1}}) {
            a.ListArtStampa.clear();
            a.ListArt.clear();
            dodajStavke(a.ListArt, stavkeStola(e->dm, 3));
            for (int row : rows)
                choose(row);
            press(a, K::Enter);
            EXPECT_EQ(a.edtStatusRest.text(), "STORNO MORA NA RACUN SA STAVKOM KOJU PONISTAVA") << rows.size();
            EXPECT_TRUE(a.edtUnosRest.enabled());
        }
        EXPECT_EQ(e->device->executedRequests(), sent);
    });
    EXPECT_EQ(stored("SELECT COUNT(*) FROM prodato").toInt(), 0);
    EXPECT_EQ(lines(3).size(), 4);
}

// Cheque and card typed for lines since moved out of the bill are more than the bill comes
// to: ZBIR sends nothing and asks for the payment again.
TEST_P(PartialBill, ChequeAndCardAboveTheBillAreNotSent)
{
    open();
    const int sent = e->device->executedRequests();
    split(e->screen.rba, "TFrmRastaviArt", [this, sent] {
        TFrmRastaviArt& a = w->art;
        choose(1);
        choose(0);
        press(a, K::F4, "800");
        press(a, K::F3, "100");
        EXPECT_EQ(a.panel.edtKartica.text(), "800,00");
        a.ListArtStampa.setRow(0);
        a.BtnNazad.click();
        EXPECT_EQ(a.lblUkupno.caption(), "100,00");
        press(a, K::Enter);
        EXPECT_EQ(a.edtStatusRest.text(), "CEK I KARTICA PRELAZE IZNOS RACUNA. UNESITE PLACANJE PONOVO");
        for (const TextField* f : {&a.panel.edtCek, &a.panel.edtKartica, &a.panel.edtGotovina, &a.panel.edtPovracaj})
            EXPECT_EQ(f->text(), "0,00");
        EXPECT_TRUE(a.edtUnosRest.enabled());
        EXPECT_EQ(e->device->executedRequests(), sent);

        press(a, K::F4);
        EXPECT_EQ(a.panel.edtKartica.text(), "100,00");
        expectFinished();
        press(a, K::Enter);
        EXPECT_EQ(billed(), QStringList{"1|1|2|100"});
    });
    EXPECT_EQ(rows("SELECT NACIN, IZNOS FROM RATE WHERE NACIN<>0 ORDER BY RBR"), QStringList{"2|100"});
    EXPECT_EQ(e->device->state().journal.size(), 1);
}

KASOMIR_RESTORAN_CASES(PartialBill, 1, 4);

// A partial bill of the whole table whose third line the device refuses and the waiter gives
// up: the device closed no receipt, so the two lines it acknowledged are voided with the bill,
// and every chosen line goes back among the table's lines.
class PartialGiveUp : public PartialBill {
protected:
    // Every line of the table chosen; the device refuses the third sale line and the waiter
    // answers with `answer`.
    void refuseTheThirdLine(Button TDialog::*answer)
    {
        for (int i = 0; i < 4; ++i)
            choose(0);
        int lines = 0;
        e->wire->beforeDevice = [this, lines](const QByteArray& frame) mutable {
            if (frame.size() > 7 && quint8(frame[0]) == 0xAA && quint8(frame[7]) == 0x0B && ++lines == 3)
                e->device->faults().refusal = {1, 0x05, 0};
        };
        service.expect("TDialog", ScriptedDialogService::press(answer));
    }
};

TEST_P(PartialGiveUp, TheLinesNotBilledReturnToTheTablesList)
{
    open();
    split(e->screen.rba, "TFrmRastaviArt", [this] {
        TFrmRastaviArt& a = w->art;
        refuseTheThirdLine(&TDialog::BtnErrOk);
        press(a, K::KeypadPlus, "1000");
        press(a, K::Enter);
        EXPECT_EQ(billed(), (QStringList{"1|1|2|100", "1|7|1|800", "1|1|-2|-100", "1|7|-1|-800"}));
        EXPECT_EQ(this->lines(3), (QStringList{"1|1|2|1", "2|7|1|1", "3|1|1|2", "4|1|-1|2"}));
        EXPECT_EQ(a.ListArtStampa.count(), 0);
        EXPECT_EQ(keys(a.ListArt), (QStringList{"1", "2", "3", "4"}));
        EXPECT_TRUE(a.edtUnosRest.enabled());
        EXPECT_TRUE(a.BtnNapred.enabled());
    });
}

// The same bill stopped with "Zaustavi": the card typed for it goes with it, and the next bill
// of fewer lines is paid in cash.
TEST_P(PartialGiveUp, AStoppedBillsPaymentDoesNotGoWithTheNext)
{
    open();
    split(e->screen.rba, "TFrmRastaviArt", [this] {
        TFrmRastaviArt& a = w->art;
        refuseTheThirdLine(&TDialog::BtnErrStop);
        press(a, K::F4, "900");
        press(a, K::Enter);
        e->wire->beforeDevice = {};
        EXPECT_TRUE(a.edtUnosRest.enabled());
        for (const TextField* f : {&a.panel.edtCek, &a.panel.edtKartica, &a.panel.edtGotovina, &a.panel.edtPovracaj})
            EXPECT_EQ(f->text(), "0,00");

        a.ListArtStampa.setRow(1);
        a.BtnNazad.click();
        EXPECT_EQ(a.lblUkupno.caption(), "100,00");
        expectFinished();
        press(a, K::Enter);
        EXPECT_EQ(this->lines(3), (QStringList{"2|7|1|1"}));
    });
    EXPECT_EQ(rows("SELECT NACIN, IZNOS FROM RATE ORDER BY RBR"), QStringList{"0|100"});
}

KASOMIR_RESTORAN_CASES(PartialGiveUp, 1);

// A partial bill by rounds killed once the fiscal printer has ended its receipt: the next opening
// finishes the bill as the printer closed it, and of the table's equal lines those that leave it
// keep every cancellation after a sale of its article, so the rest of the table bills whole.
class PartialKilled : public PartialBill {};

TEST_P(PartialKilled, TheRestOfTheTableBillsWhole)
{
    // Table 4: HLEB, its cancellation and a pizza in round 1, another HLEB in round 2.
    holdTable(4, 2);
    addLines(4, {{11, "1", 1, 1}, {12, "1", -1, 1}, {13, "7", 1, 1}, {14, "1", 1, 2}});
    open();
    e->screen.prikaziSto(4, 850);
    e->screen.rbt.click();
    bool ended = false;
    service.expect("TfrmRastaviTure", [this, &ended](ModalModel& m) {
        TfrmRastaviTure& t = w->ture;
        t.ListTureDblClick(1);
        ASSERT_EQ(keys(t.ListTuraStampa), QStringList{"14"});
        // The printer ends the receipt and the program dies before its answer comes.
        e->wire->beforeDevice = [this, &ended](const QByteArray& frame) {
            constexpr quint8 EndCommand = 0x0B;
            if (!afterOpening(4, frame))
                return;
            if (ended) {
                e->device->faults().silentRequests = 1000;
            } else if (quint8(frame[7]) == EndCommand) {
                ended = true;
                e->device->faults().lostAnswers = 1;
            }
        };
        t.keyDown(K::F12);
        t.keyUp(K::F12);
        for (int waited = 0; !ended && waited < 10000; waited += 100)
            e->settle(100);
        m.ModalModel::close();
    });
    e->screen.BtnRastavljanje.click();
    ASSERT_TRUE(ended) << "the end of the receipt was to be heard";
    e->wire->beforeDevice = {};

    killAndRestartAll();
    service.expect("TDialog", ScriptedDialogService::press(&TDialog::BtnOK));
    open();
    e->settle(10000);
    service.verify();
    EXPECT_EQ(rows("SELECT BROJ, STATUS, BRSTOLA FROM RACUNI"), QStringList{"1|1|4"});
    EXPECT_EQ(lines(4), (QStringList{"11|1|1|1", "12|1|-1|1", "13|7|1|1"}));
    ASSERT_NO_FATAL_FAILURE(expectBooksAsReceipted("after the restart"));

    e->screen.prikaziSto(4, 800);
    expectFinished();
    key({}, Key::Enter);
    e->settle(10000);
    service.verify();
    EXPECT_TRUE(lines(4).isEmpty());
    EXPECT_EQ(e->device->state().journal.size(), 2);
    ASSERT_NO_FATAL_FAILURE(expectBooksAsReceipted("the rest billed whole"));
}

KASOMIR_RESTORAN_CASES(PartialKilled, 4);

} // namespace kasomir::test
