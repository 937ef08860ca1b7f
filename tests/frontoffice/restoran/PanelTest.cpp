// The payment panel's amount commands: they only change the window.
#include "frontoffice/restoran/PlatniPanel.h"

#include "core/VirtualScheduler.h"
#include "device/link/TForm1.h"
#include "tests/support/ScriptedDialogService.h"

#include <gtest/gtest.h>

namespace kasomir::test {

namespace {

// Members are built in the order declared, and the later ones hold on to the earlier: dialogs
// needs service, link needs clock and dialogs, and the panel needs link and start.
class Panel : public testing::Test {
protected:
    // The panel with a total and the amounts already on it.
    void given(const char* ukupno, const char* cek, const char* kartica, const char* gotovina)
    {
        // The change field is not set here, so a test whose command may leave it alone has to set
        // it first.
        p.lblUkupno.setCaption(ukupno);
        p.edtCek.setText(cek);
        p.edtKartica.setText(kartica);
        p.edtGotovina.setText(gotovina);
    }
    QString amounts() const
    {
        return p.edtCek.text() + u'|' + p.edtKartica.text() + u'|' + p.edtGotovina.text() + u'|' + p.edtPovracaj.text();
    }

    ScriptedDialogService service;
    Dialogs dialogs{service, [] { return 1; }};
    VirtualScheduler clock{QDateTime(QDate(2025, 3, 5), QTime(14, 7))};
    TForm1 link{clock, dialogs};
    StartWindowState start;
    PlatniPanel p{link, start};
};

} // namespace

TEST_F(Panel, AmountCommands)
{
    // With a total of 100 and 30 on the card, the rest for the cheque is 70; an empty, larger or
    // negative entry gives that rest. Change is cheque + card + cash - total, so a cheque of 50
    // gives 50 + 30 + 0 - 100 = -20, and cash of 130 beside a cheque of 20 gives 50. Note that the
    // fields list card before cheque, while the result lists cheque first.
    const struct {
        const char* name;
        const char* kartica;
        const char* cek;
        const char* typed;
        void (PlatniPanel::*command)();
        const char* after; // cheque|card|cash|change
    } cases[] = {
        {"cheque, empty entry: the rest of the total", "30,00", "0,00", "", &PlatniPanel::btnCekClick,
         "70,00|30,00|0,00|0,00"},
        {"cheque over the rest", "30,00", "0,00", "150", &PlatniPanel::btnCekClick, "70,00|30,00|0,00|0,00"},
        {"negative cheque", "30,00", "0,00", "-5", &PlatniPanel::btnCekClick, "70,00|30,00|0,00|0,00"},
        {"cheque below the rest: money owed", "30,00", "0,00", "50", &PlatniPanel::btnCekClick,
         "50,00|30,00|0,00|-20,00"},
        {"card, empty entry", "0,00", "30,00", "", &PlatniPanel::BtnKarticaClick, "30,00|70,00|0,00|0,00"},
        {"card over the rest", "0,00", "30,00", "100", &PlatniPanel::BtnKarticaClick, "30,00|70,00|0,00|0,00"},
        {"cash is not limited", "0,00", "20,00", "130", &PlatniPanel::unosGotovina, "20,00|0,00|130,00|50,00"},
        {"cash, empty entry: nothing", "0,00", "20,00", "", &PlatniPanel::unosGotovina, "20,00|0,00|0,00|0,00"},
    };
    for (const auto& c : cases) {
        given("100,00", c.cek, c.kartica, "0,00");
        // An empty cash entry does not recompute the change: it stays at this 0,00 although 80 is
        // still owed.
        p.edtPovracaj.setText("0,00");
        p.edtUnosRest.setText(c.typed);
        (p.*c.command)();
        EXPECT_EQ(amounts(), c.after) << c.name;
        EXPECT_EQ(p.edtUnosRest.text(), "") << c.name;
    }
    // Total 80, no cheque, 50 in cash: 30 still owed.
    given("80,00", "0,00", "0,00", "0,00");
    p.edtUnosRest.setText("50");
    p.unosGotovina();
    EXPECT_EQ(amounts(), "0,00|0,00|50,00|-30,00");
}

TEST_F(Panel, AnAmountThatIsNoNumberChangesNothing)
{
    for (auto command : {&PlatniPanel::btnCekClick, &PlatniPanel::BtnKarticaClick, &PlatniPanel::unosGotovina}) {
        given("100,00", "10,00", "20,00", "30,00");
        // The change that fits these amounts: 10 + 20 + 30 - 100.
        p.edtPovracaj.setText("-40,00");
        p.edtUnosRest.setText("12a");
        (p.*command)();
        EXPECT_EQ(amounts(), "10,00|20,00|30,00|-40,00");
        EXPECT_EQ(p.edtStatusRest.text(), "POGRESAN BROJ");
        // The bad text stays in the entry, whereas the commands in the test above empty it.
        EXPECT_EQ(p.edtUnosRest.text(), "12a");
    }
}

TEST_F(Panel, CashCoversWhatChequeAndCardLeave)
{
    given("100,00", "20,00", "0,00", "50,00");
    // The cash of 50 is raised to 100 - 20 - 0 = 80, which leaves no change.
    p.dopuniGotovinu();
    EXPECT_EQ(amounts(), "20,00|0,00|80,00|0,00");
    // More than enough stays as handed over.
    given("100,00", "20,00", "0,00", "100,00");
    // Here 80 would do, so the 100 is kept and the change becomes 20.
    p.dopuniGotovinu();
    EXPECT_EQ(amounts(), "20,00|0,00|100,00|20,00");
}

TEST_F(Panel, StoppingTheCardWait)
{
    for (const bool keep : {true, false}) {
        given("100,00", "10,00", "60,00", "0,00");
        p.edtPovracaj.setText("-30,00");
        // Reset in each pass, so that the check below proves this call set it; it is set whichever
        // button is chosen.
        start.eftWaitAborted = 0;
        service.expect("TDialogMain", [keep](ModalModel& m) {
            // The cast relies on the name given to expect matching the type of the dialog.
            auto& box = static_cast<TDialogMain&>(m);
            EXPECT_EQ(box.Naslov.caption(), "PREKID");
            EXPECT_EQ(box.twoButtons, 1);
            (keep ? box.Button1 : box.Button2).click();
        });
        p.prekidCekanja();
        EXPECT_EQ(start.eftWaitAborted, 1);
        // Button1 keeps the card amount; Button2 clears it, and the change becomes 10 - 100 = -90.
        EXPECT_EQ(amounts(), keep ? "10,00|60,00|0,00|-30,00" : "10,00|0,00|0,00|-90,00");
        // Verified in each pass, as this fixture has no TearDown to do it.
        service.verify();
    }
}

} // namespace kasomir::test
