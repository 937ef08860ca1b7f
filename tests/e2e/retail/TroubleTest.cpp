#include "tests/e2e/retail/RoadFixture.h"

namespace kasomir::test {

namespace {

// The text a refused bill step shows, by model and cause.
QString causeText(int model, quint8 cause)
{
    if (model == 1)
        return QStringLiteral("Doslo je do greske prilikom prodaje.Izaberite neku opciju za nastavak rada.");
    switch (cause) {
    case 0x08: return QStringLiteral("Doslo je do prepunjenja po racunima.Izaberite neku opciju za nastavak rada.");
    case 0x02: return QStringLiteral("Kolicina ili iznos je izvan dozvoljenog opsega.Izaberite neku opciju za nastavak rada.");
    case 0x10: return QStringLiteral("Morate prvo odstampati dnevni izvestaj.Izaberite neku opciju za nastavak rada.");
    default: return QStringLiteral("Doslo je do greske prilikom prodaje. Izaberite neku opciju za nastavak rada.");
    }
}

} // namespace

using Trouble = RoadTest;

// A refused line, for every cause: "Nastavi" takes it off the screen and books nothing,
// "Ponovi" sends it again and it is sold. The screen never offers "Zaustavi".
TEST_P(Trouble, RefusedLineByCauseAndChoice)
{
    e->open();
    e->enter("1");
    int lines = 1;
    for (const quint8 cause : {quint8(0x08), quint8(0x02), quint8(0x10), quint8(0x33)})
        for (Button TDialog::*choice : {&TDialog::BtnErrOk, &TDialog::BtnRepeat}) {
            const bool again = choice == &TDialog::BtnRepeat;
            SCOPED_TRACE(testing::Message() << int(cause) << (again ? " Ponovi" : " Nastavi"));
            e->device->faults().refusal = {1, cause, 0};
            expectError(causeText(model(), cause), choice);
            e->enter("7");
            EXPECT_EQ(service.last().buttons, (QStringList{"Nastavi", "Ponovi"}));
            if (again)
                ++lines;
            EXPECT_EQ(e->sales.SledeciRed, lines + 1);
            EXPECT_EQ(line(lines + 1), "|||||");
            EXPECT_EQ(line(lines), lines == 1 ? "1||HLEB|1,000|50|50,00" : "7||PICA CAPRICIOSA|1,000|800|800,00");
            EXPECT_EQ(e->form.lblUkupno.caption(), QString::number(50 + 800 * (lines - 1)) + ",00");
            EXPECT_TRUE(e->form.edtUnos.enabled());
            EXPECT_EQ(billLines(42).size(), lines);
            EXPECT_EQ(e->device->state().receipt->lines.size(), lines);
        }
    EXPECT_DOUBLE_EQ(lager("7"), -4);
}

// Paper out: the box has only "OK", and the line goes again each time it closes until the
// paper is in; it is booked once.
TEST_P(Trouble, PaperOutThenTheLineIsSentAgain)
{
    e->open();
    e->device->state().paperOut = true;
    int boxes = 0;
    service.expect(QStringLiteral("TDialog"), ScriptedDialogService::press(&TDialog::BtnOK));
    service.expect(QStringLiteral("TDialog"), [this, &boxes](ModalModel& m) {
        auto& box = static_cast<TDialog&>(m);
        boxes = int(service.shown().size());
        EXPECT_EQ(box.tekst.text(), QStringLiteral("Namestite papir i pritisnite OK."));
        e->device->state().paperOut = false;
        box.BtnOK.click();
    });
    e->enter("1");
    EXPECT_EQ(boxes, 2);
    EXPECT_EQ(service.shown().first().buttons, QStringList{"OK"});
    EXPECT_EQ(line(1), "1||HLEB|1,000|50|50,00");
    EXPECT_EQ(billLines(42), QStringList{"1|1|50|0"});
    EXPECT_EQ(e->device->state().receipt->lines.size(), 1);
    EXPECT_TRUE(e->form.edtUnos.enabled());
}

// Four time-outs of a line: given up with "Nastavi", it is taken off the screen, nothing is
// booked and the bill goes on.
TEST_P(Trouble, LineGivenUpAfterFourTimeouts)
{
    e->open();
    e->enter("1");
    e->device->faults().silentRequests = 4;
    expectError(QStringLiteral("Doslo je do prekida u kominikaciji.Izaberite neku opciju za nastavak rada."),
                &TDialog::BtnErrOk);
    const qsizetype before = e->wire->writes.size();
    e->enter("7");
    e->settle(4 * TForm1::ReplyTimeoutMs);
    EXPECT_EQ(e->wire->writes.size(), before + 4);
    EXPECT_EQ(e->sales.SledeciRed, 2);
    EXPECT_EQ(line(2), "|||||");
    EXPECT_EQ(e->form.lblUkupno.caption(), "50,00");
    EXPECT_TRUE(e->form.edtUnos.enabled());
    EXPECT_EQ(billLines(42), QStringList{"1|1|50|0"});
    EXPECT_DOUBLE_EQ(lager("8"), 12.5);

    e->enter("7");
    EXPECT_EQ(billLines(42), (QStringList{"1|1|50|0", "7|1|800|0"}));
    EXPECT_EQ(e->form.lblUkupno.caption(), "850,00");
}

KASOMIR_ROAD_CASES(Trouble);

} // namespace kasomir::test
