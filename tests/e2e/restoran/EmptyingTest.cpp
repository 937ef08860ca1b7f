#include "tests/e2e/restoran/RestoranFixture.h"

#include "sim/PrinterSim.h"

namespace kasomir::test {

using Emptying = RestoranTest;

// "&ISPRAZNI STO" on table 3: the cancelled HLEB pairs with the one HLEB; 2 x HLEB and the
// pizza get cancelling lines. The device issues a receipt of 0,00 and the table is empty.
TEST_P(Emptying, EveryOpenLineIsCancelledAndTheTableFreed)
{
    open();
    if (informs())
        service.expectMessage();
    e->screen.BtnIsprazni.click();
    e->settle();

    EXPECT_FALSE(e->device->state().receipt.has_value());
    EXPECT_EQ(rows("SELECT sifra, prodato, iznos, storno FROM prodato ORDER BY rbr"),
              (QStringList{"1|2|100|0", "7|1|800|0", "1|1|50|0", "1|-1|-50|1", "1|-2|-100|1", "7|-1|-800|1"}));
    EXPECT_EQ(rows("SELECT STATUS, BRSTOLA, CEK, KARTICA, GOTOVINA FROM RACUNI"), QStringList{"1|3|0|0|0"});
    // The fiscal printer books every acknowledged payment, the cash of 0,00 too.
    EXPECT_EQ(rows("SELECT NACIN, IZNOS FROM RATE"), model() == 4 ? QStringList{"0|0"} : QStringList{});
    EXPECT_EQ(stored("SELECT COUNT(*) FROM STOST").toInt(), 0);
    EXPECT_EQ(stored("SELECT SIFKONOB FROM STOLOVI WHERE BRSTOLA=3").toInt(), -1);
    EXPECT_DOUBLE_EQ(lager("1"), 100);
    EXPECT_DOUBLE_EQ(lager("7"), 0);
    EXPECT_TRUE(e->screen.edtUnosRest.enabled());
}

KASOMIR_RESTORAN_CASES(Emptying, 1, 3, 4);

using Opening = RestoranTest;

// The last bill of the year was started and never completed: the screen completes it with a
// warning and then signs the waiter on; with no bill this year only the sign-on goes.
TEST_P(Opening, AnUnfinishedLastBillIsCompleted)
{
    {
        Database db;
        db.open(int(kind()), dir.path());
        db.execute("INSERT INTO RACUNI (BROJ, GODINA, DATUM, STATUS, CEK, KARTICA, GOTOVINA) VALUES "
                   "(7, 2025, '2025-03-04', 0, 0, 0, 0), (9, 2024, '2024-12-30', 0, 0, 0, 0)");
        db.execute("INSERT INTO prodato (rbr, brrac, godina, sifra, naziv, cena, prodato, iznos, storno, stopa) "
                   "VALUES (1, 7, 2025, '1', 'HLEB', 50, 1, 50, 0, 0)");
    }
    service.expect("TDialog", [](ModalModel& m) {
        auto& box = static_cast<TDialog&>(m);
        EXPECT_EQ(box.Naslov.caption(), "Upozorenje!");
        EXPECT_EQ(box.tekst.text(), "Poslednji racun u programu je otvoren. Racun ce biti zavrsen!");
        EXPECT_EQ(box.infoMode, 1);
        box.BtnOK.click();
    });
    // The fiscal printer checks the last bill when it has its operator signed on already.
    if (model() == 4)
        static_cast<PrinterSim&>(*e->device).setPrinterState(PrinterSim::Ready);
    const int before = e->device->executedRequests();
    open();
    EXPECT_EQ(rows("SELECT BROJ, GODINA, STATUS FROM RACUNI ORDER BY GODINA, BROJ"),
              (QStringList{"9|2024|0", "7|2025|1"}));
    EXPECT_EQ(e->device->executedRequests(), before + (model() == 4 ? 2 : 1)) << "the sign-on";
    EXPECT_EQ(e->front.sales.BrojRacuna, 8);
    EXPECT_EQ(e->dialogs.Dialog.infoMode, 0);
}

KASOMIR_RESTORAN_CASES(Opening, 1, 2, 3, 4, 5);

} // namespace kasomir::test
