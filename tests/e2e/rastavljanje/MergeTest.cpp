/*
 * Drives the table-merging window through the restaurant screen and checks in the database what a
 * merge or a refusal leaves behind. The set-up gives waiter 2 tables 5 and 7 beside table 3, and
 * the tests then type table numbers and waiter codes through one helper. That helper queues the
 * answers to the dialogs before it clicks, because the scripted service must know them when the
 * windows come up. Results are compared as order lines per table and as the list of held tables.
 */
#include "tests/e2e/rastavljanje/SplitFixture.h"

#include "dialogs/TDialogMain.h"

namespace kasomir::test {

namespace {

// Merges on the restaurant screen of waiter 2; nothing of it goes to the device.
class Merge : public SplitTest {
protected:
    void SetUp() override
    {
        SplitTest::SetUp();
        holdTable(5, 2);
        holdTable(7, 2);
        // Each entry is line number, article, quantity and round; the -1 on table 7 is a
        // cancellation that must move or stay like any other line.
        addLines(5, {{1, "1", 1, 1}, {2, "7", 1, 2}});
        addLines(7, {{1, "1", 3, 1}, {2, "1", 1, 2}, {3, "1", -1, 2}});
        open();
        // Counted after the opening, so that only requests made by the test itself can change the
        // number.
        requests = e->device->executedRequests();
    }
    void TearDown() override
    {
        EXPECT_EQ(e->device->executedRequests(), requests) << "a merge sends nothing";
        SplitTest::TearDown();
    }
    // "&SPAJANJE STOLOVA" with the four fields typed and "SPOJI STOLOVE" pressed; the merge
    // window's answer is left to the test's expectations.
    void merge(const QString& sto1, const QString& sto2, const QString& kon1 = {}, const QString& kon2 = {},
               const QString& refusal = {})
    {
        // The fields are captured by value because the answer runs later, inside the click on
        // BtnSpajanje.
        service.expect("TfrmSpajanje", [=](ModalModel& m) {
            auto& s = static_cast<TfrmSpajanje&>(m);
            EXPECT_EQ(s.edtSto1.text(), "") << "the fields are empty at each opening";
            s.edtSto1.setText(sto1);
            s.edtSto2.setText(sto2);
            s.meKon1.setText(kon1);
            s.meKon2.setText(kon2);
            bool closed = false;
            // The connection ends with guard when the answer returns, so the slot cannot write to
            // the local flag after it is gone.
            QObject guard;
            QObject::connect(&s, &ModalModel::closeRequested, &guard, [&closed] { closed = true; });
            s.BtnSpoji.click();
            EXPECT_EQ(closed, refusal.isEmpty()) << "a refusal leaves the window open, a merge closes it";
            if (!closed)
                s.close();
        });
        // Queued after the merge window because the box comes up second, during the click on
        // BtnSpoji.
        if (!refusal.isEmpty())
            expectRefusal(refusal);
        e->screen.BtnSpajanje.click();
    }
    void expectRefusal(const QString& text)
    {
        service.expect("TDialogMain", [text](ModalModel& m) {
            auto& box = static_cast<TDialogMain&>(m);
            EXPECT_EQ(box.Naslov.caption(), "Greska");
            EXPECT_EQ(box.tekst.text(), text);
            box.Button1.click();
        });
    }
    // A free table has SIFKONOB -1, so a table released by a merge drops out of this list.
    QStringList holders() const { return rows("SELECT BRSTOLA, SIFKONOB FROM STOLOVI WHERE SIFKONOB<>-1 ORDER BY BRSTOLA"); }
    int requests = 0;
};

} // namespace

TEST_P(Merge, TheLinesFollowTheTargetsLinesAndRounds)
{
    merge(" 5 ", "7");
    EXPECT_EQ(lines(7), (QStringList{"1|1|3|1", "2|1|1|2", "3|1|-1|2", "4|1|1|3", "5|7|1|4"}));
    EXPECT_TRUE(lines(5).isEmpty());
    EXPECT_EQ(holders(), (QStringList{"3|2", "7|2"})) << "table 5 is free";
    EXPECT_EQ(e->front.sales.BrojStola, 3) << "the first of the waiter's tables";
    EXPECT_EQ(e->screen.lblUkupno.caption(), "900,00");
    EXPECT_EQ(e->front.TekuciKonobar.RBR, 2) << "the logged-in waiter stays";
}

TEST_P(Merge, OntoATableWithoutLinesTheNumbersAndRoundsStay)
{
    holdTable(9, 2);
    merge("3", "5");
    merge("5", "9");
    EXPECT_EQ(lines(9), (QStringList{"1|1|1|1", "2|7|1|2", "3|1|2|3", "4|7|1|3", "5|1|1|4", "6|1|-1|4"}));
    EXPECT_EQ(holders(), (QStringList{"7|2", "9|2"}));
}

TEST_P(Merge, TablesOfTwoWaitersNeedBothCodesInTheirFields)
{
    {
        Database db;
        db.open(int(kind()), dir.path());
        // The stored code ends in a space: "Ana" matches it, while "ana" and a typed "Ana " are
        // refused.
        db.execute("UPDATE KONOBARI SET SIFKONOB='Ana ' WHERE RBR=1");
        db.execute("UPDATE STOLOVI SET SIFKONOB=1 WHERE BRSTOLA=7");
    }
    const QString wrong = QStringLiteral("Stolove drze razliciti konobari. Morate uneti sifre konobara!");
    const struct {
        const char* kon1;
        const char* kon2;
    } refused[] = {{"", ""}, {"2", ""}, {"Ana", "2"}, {"2", "ana"}, {"2", "Ana "}};
    // Refusals change nothing, so every pass starts from the same tables. The pair "Ana" and "2"
    // holds both right codes, but in each other's fields.
    for (const auto& r : refused) {
        merge("5", "7", r.kon1, r.kon2, wrong);
        EXPECT_EQ(lines(5), (QStringList{"1|1|1|1", "2|7|1|2"})) << r.kon1 << "/" << r.kon2;
        EXPECT_EQ(holders(), (QStringList{"3|2", "5|2", "7|1"}));
    }
    // Table 9 has no holder whose code could be typed; the right code for table 3 does not help.
    merge("9", "3", "", "2", wrong);
    EXPECT_EQ(holders(), (QStringList{"3|2", "5|2", "7|1"})) << "a free table and a held one are never merged";

    merge("5", "7", "2", "Ana");
    EXPECT_EQ(lines(7).size(), 5);
    EXPECT_EQ(holders(), (QStringList{"3|2", "7|1"}));
    EXPECT_EQ(e->front.TekuciKonobar.RBR, 2);
    EXPECT_EQ(e->dm.konobari.field("RBR").asInteger(), 2) << "reading the codes leaves the logged-in waiter current";
}

TEST_P(Merge, WrongTableNumbersChangeNothing)
{
    const QString none = QStringLiteral("Stolovi sa datim brojevima nisu pronadjeni!");
    const struct {
        const char* sto1;
        const char* sto2;
        QString shown;
    } refused[] = {{"", "7", "Morate uneti brojeve stolova!"},
                   {"5", "", "Morate uneti brojeve stolova!"},
                   {"x", "7", none},
                   {"5", "7,5", none},
                   {"5", "-7", none},
                   {"5", "99", none},
                   {"5 7", "3", none},
                   {"7", " 7", "Sto ne moze biti spojen sam sa sobom!"}};
    // The last pair differs only by a space, so the numbers and not the typed texts decide that it
    // is one table.
    for (const auto& r : refused) {
        merge(r.sto1, r.sto2, {}, {}, r.shown);
        EXPECT_EQ(lines(5), (QStringList{"1|1|1|1", "2|7|1|2"})) << r.sto1 << " onto " << r.sto2;
        EXPECT_EQ(lines(7), (QStringList{"1|1|3|1", "2|1|1|2", "3|1|-1|2"})) << r.sto1 << " onto " << r.sto2;
        EXPECT_EQ(holders(), (QStringList{"3|2", "5|2", "7|2"}));
    }
}

// The merge fails part of the way: what it changed is undone with it. The SQLite kind refuses
// the second change through a trigger. On the DBF kind the target's last line is numbered so
// that the second line moved no longer fits its 32-bit field: the first change fails after its
// first line moved.
TEST_P(Merge, AFailedMergeChangesNothing)
{
    QString lastOfSeven = QStringLiteral("3|1|-1|2");
    {
        Database db;
        db.open(int(kind()), dir.path());
        if (kind() == DatabaseKind::Dbf) {
            // The first line moved gets 2147483647, the largest 32-bit value; the second would
            // need 2147483648.
            db.execute("UPDATE STOST SET RBR=2147483646 WHERE BRSTOLA=7 AND RBR=3");
            lastOfSeven = QStringLiteral("2147483646|1|-1|2");
        } else {
            // The trigger stops any change of a table's holder, so order lines already moved have
            // to return to table 5.
            db.execute("CREATE TRIGGER no_free BEFORE UPDATE ON STOLOVI BEGIN SELECT RAISE(ABORT, 'refused'); END");
        }
    }
    merge("5", "7", {}, {}, QStringLiteral("Greska!Spajanje stolova nije uspelo!Proverite da li ste dobro uneli brojeve stolova"));
    EXPECT_EQ(lines(5), (QStringList{"1|1|1|1", "2|7|1|2"}));
    EXPECT_EQ(lines(7), (QStringList{"1|1|3|1", "2|1|1|2", lastOfSeven}));
    EXPECT_EQ(holders(), (QStringList{"3|2", "5|2", "7|2"}));
}

KASOMIR_RESTORAN_CASES(Merge, 1);

} // namespace kasomir::test
