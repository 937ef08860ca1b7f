// The code lists on both database kinds: the partner search and picker, the title sorts, the
// default tax rates, the close guard and the device-read buttons of a model without reads.

#include "device/link/MemoryTransport.h"
#include "tests/backoffice/BackofficeFixture.h"

namespace kasomir::test {
namespace {

// Runs the code lists' model without its window, once for each kind of store. Much of the work
// happens inside a modal showing: a handler is registered, the window is shown, and the handler
// sets texts, picks and closes while it is open. Read-only grids put the model into picker mode.
// The device read is played by hand, adding operator rows as replies would and moving the clock to
// the points where the model keeps them or restores the old list.
class SifarniciTest : public BackofficeTest {
protected:
    void SetUp() override
    {
        BackofficeTest::SetUp();
        // Model 1 has device reads; the test of a model without them changes this to 2.
        link.ModelKase = 1;
    }
    // Shows the window; the answer runs inside and must close it.
    void show(std::function<void()> inside)
    {
        // Registered before the window is shown, because the handler runs inside showModal.
        service.expect("TfrmSifarnici", [inside](ModalModel&) { inside(); });
        dialogs.service.showModal(sifarnici);
    }
    void picker()
    {
        for (DBGrid* g : {&sifarnici.DBGridPartner, &sifarnici.DBGridMesto, &sifarnici.DBGridKonobari,
                          &sifarnici.DBGridStolovi, &sifarnici.DBGridStope, &sifarnici.DBGridGrupa})
            g->setReadOnly(true);
    }
};

TEST_P(SifarniciTest, PartnerSearchAndPickerReturnTheChosenPartner)
{
    picker();
    sifarnici.EdtTraziPartner.setText("jug");
    service.expect("TfrmSifarnici", [this](ModalModel&) {
        // The text set before the opening is gone and both partners are listed: opening starts
        // with an empty search.
        EXPECT_TRUE(sifarnici.EdtTraziPartner.text().isEmpty());
        EXPECT_EQ(codes(dm.partner, "SIFPARTNER"), (QStringList{"1", "2"}));
        EXPECT_FALSE(sifarnici.BtnUvozPartnera.visible());
        EXPECT_FALSE(sifarnici.BtnOperaterRead.visible());
        EXPECT_FALSE(sifarnici.NavigatorGrupe.editButtons());
        sifarnici.EdtTraziPartner.setText("sever");  // wherever it stands in the name
        EXPECT_EQ(codes(dm.partner, "SIFPARTNER"), QStringList{"2"});
        sifarnici.izaberi();
    });
    EXPECT_EQ(sifarnici.izaberiPartnera(), "2");
    EXPECT_TRUE(sifarnici.IzabraniPartner.isEmpty());

    show([this] {
        sifarnici.EdtTraziPartner.setText("o'");
        EXPECT_TRUE(dm.partner.isEmpty());
        // With no partner in the list there is nothing to pick and the window stays open, so it
        // has to be closed separately.
        sifarnici.izaberi();
        sifarnici.zatvori();
    });
    EXPECT_TRUE(sifarnici.IzabraniPartner.isEmpty());
}

TEST_P(SifarniciTest, EditModeSortsDefaultRatesAndNothingIsPicked)
{
    dm.mesto.setSort("NAZIV ASC");
    const int naziv = sifarnici.DBGridMesto.columnOf("NAZIV");
    sifarnici.titleClick(sifarnici.DBGridMesto, naziv);
    // The list was already sorted upwards by NAZIV, so the first click turns it downwards and the
    // second turns it back.
    EXPECT_EQ(codes(dm.mesto, "SIFMESTO"), (QStringList{"21000", "18000", "11000"}));
    sifarnici.titleClick(sifarnici.DBGridMesto, naziv);
    EXPECT_EQ(codes(dm.mesto, "SIFMESTO"), (QStringList{"11000", "18000", "21000"}));
    sifarnici.titleClick(sifarnici.DBGridStope, 1);
    EXPECT_TRUE(dm.porstope.sort().isEmpty());

    show([this] {
        EXPECT_TRUE(sifarnici.BtnUvozOperatera.visible());
        EXPECT_TRUE(sifarnici.BtnDefault.visible());
        sifarnici.izaberi();
        EXPECT_TRUE(sifarnici.IzabraniPartner.isEmpty());
        sifarnici.BtnDefaultClick();
        sifarnici.BtnUvozGrupa.click();
        dm.grupa.insert();
        dm.grupa.field("SIFGRUPA").setValue("9");
        // The new group is not posted by hand: closing the window stores it, as the count below
        // shows.
        sifarnici.zatvori();
    });
    EXPECT_EQ(one("SELECT count(*) AS Rezultat FROM GRUPA WHERE SIFGRUPA='9'"), 1);
    EXPECT_EQ(one("SELECT count(*) AS Rezultat FROM PORSTOPE"), 9);
    EXPECT_EQ(one("SELECT count(*) AS Rezultat FROM PORSTOPE WHERE IZNOS=0 AND STOPA BETWEEN 0 AND 8"), 9);
    // Together the three counts pin the default rates: nine rows, STOPA between 0 and 8 with IZNOS
    // 0 in each, and no STOPA twice, hence one row for each value.
    EXPECT_EQ(one("SELECT count(DISTINCT STOPA) AS Rezultat FROM PORSTOPE"), 9);
    EXPECT_EQ(csv.calls, QStringList{"uvozSifrarnika 4"});
}

TEST_P(SifarniciTest, WithoutAnAdministratorTheWindowCannotBeClosedInEitherMode)
{
    // Edit mode comes first because nothing here undoes picker().
    for (const bool edit : {true, false}) {
        SCOPED_TRACE(edit);
        if (!edit)
            picker();
        ASSERT_TRUE(dm.konobari.locate("RBR", 1));
        dm.konobari.edit();
        dm.konobari.field("ADMIN").setValue(false);
        show([this] {
            expectWarning();
            sifarnici.zatvori();
            EXPECT_EQ(newlyShown().last(), "message |Bar jedan operater/konobar mora da bude administrator!");
            EXPECT_EQ(one("SELECT count(*) AS Rezultat FROM KONOBARI WHERE ADMIN=0"), 2) << "the pending row was posted";
            // The refused close has ended the edit, so giving the flag back needs a new one; after
            // it the second close succeeds.
            dm.konobari.edit();
            dm.konobari.field("ADMIN").setValue(true);
            sifarnici.zatvori();
        });
    }
    EXPECT_EQ(one("SELECT count(*) AS Rezultat FROM KONOBARI WHERE ADMIN=1"), 1);
}

TEST_P(SifarniciTest, ModelWithoutDeviceReadsChangesNothing)
{
    link.ModelKase = 2;
    sifarnici.BtnOperaterRead.click();
    sifarnici.BtnPorezRead.click();
    EXPECT_EQ(one("SELECT count(*) AS Rezultat FROM KONOBARI"), 2);
    EXPECT_EQ(one("SELECT count(*) AS Rezultat FROM PORSTOPE"), 9);
    EXPECT_TRUE(sifarnici.BtnOperaterRead.enabled());
    sifarnici.Podesavanja(2);
    EXPECT_FALSE(sifarnici.BtnPorezRead.visible());
    EXPECT_FALSE(sifarnici.DBGridKonobari.columns()[sifarnici.DBGridKonobari.columnOf("SIFKONOB")].visible);
}

// The device link's side of a read, as its replies would do it: rows added one by one, the
// button enabled after each answer and disabled again while the next is asked for.
TEST_P(SifarniciTest, DeviceReadKeepsTheNewRowsOnlyWhenItCompleted)
{
    MemoryTransport port(clock);
    link.attachComPort(&port);
    const QString before = QStringLiteral("1|1|Administrator;2|2|Konobar");
    // Reads the operators from the store with a query of its own, not from the dataset the window
    // shows.
    const auto stored = [this] {
        dm.Upit.setSql("SELECT group_concat(RBR||'|'||SIFKONOB||'|'||NAZIV, ';') AS Rezultat FROM "
                       "(SELECT * FROM KONOBARI ORDER BY RBR)");
        dm.Upit.open();
        const QString all = dm.Upit.field("Rezultat").asString();
        dm.Upit.close();
        return all;
    };
    // The request goes out; its own time-out is the link's business, not this test's.
    const auto start = [this] {
        sifarnici.BtnOperaterReadClick();
        link.TimerKasa.setEnabled(false);
    };
    const auto answer = [this](int rbr, bool last) {
        // The button carries the state of the read: enabled at an answer, disabled when the next
        // one is asked for. Both happen before the clock runs the work that is due, so a read that
        // goes on is not taken for one that ended.
        sifarnici.setOperatorReadEnabled(true);
        dm.konobari.insert();
        dm.konobari.field("RBR").setValue(rbr);
        dm.konobari.field("SIFKONOB").setValue(QString::number(rbr + 10));
        dm.konobari.field("NAZIV").setValue(QStringLiteral("OP%1").arg(rbr));
        dm.konobari.field("ADMIN").setValue(rbr == 0);
        dm.konobari.post();
        if (last)
            sifarnici.operatorReadComplete();
        else
            sifarnici.setOperatorReadEnabled(false);
        clock.advance(0);
    };

    // Given up by the link after one answer.
    start();
    EXPECT_EQ(port.written.size(), 1);
    // Starting the read empties the list, so from here on the old rows have to be recoverable.
    EXPECT_TRUE(dm.konobari.isEmpty());
    answer(0, false);
    sifarnici.enableDeviceReadButtons();
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(dm.konobari.recordCount(), 2);

    // The answers stop and the link never gives up.
    start();
    answer(0, false);
    // 1000 past four reply time-outs, which is long enough for the model to give up the read by
    // itself.
    clock.advance(4 * TForm1::ReplyTimeoutMs + 1000);
    EXPECT_EQ(stored(), before);
    EXPECT_TRUE(sifarnici.BtnOperaterRead.enabled());

    // Ended after an answer that was not the device's last one.
    start();
    answer(0, false);
    sifarnici.setOperatorReadEnabled(true);
    // The button is enabled when the due work runs, yet operatorReadComplete() was not called, so
    // the old rows return.
    clock.advance(0);
    EXPECT_EQ(stored(), before);

    start();
    answer(0, false);
    answer(3, true);
    // A completed read replaces the list: operators 1 and 2 are gone, and the new codes are RBR
    // plus 10.
    EXPECT_EQ(stored(), QStringLiteral("0|10|OP0;3|13|OP3"));
    clock.advance(4 * TForm1::ReplyTimeoutMs + 1000);
    // The time limit that restored the old rows above must not touch a read that has completed.
    EXPECT_EQ(stored(), QStringLiteral("0|10|OP0;3|13|OP3"));
    EXPECT_TRUE(sifarnici.BtnOperaterRead.enabled());
    // The port is local to this test, so the link must let go of it before it is destroyed.
    link.attachComPort(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SifarniciTest, testing::ValuesIn(storeKinds()), kindName);

} // namespace
} // namespace kasomir::test
