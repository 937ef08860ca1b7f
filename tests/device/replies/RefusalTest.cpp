#include "tests/device/replies/BillFixture.h"

#include "core/SilentAbort.h"

namespace kasomir::test {

namespace {

const QString saleError = QStringLiteral("Doslo je do greske prilikom prodaje.Izaberite neku opciju za nastavak rada.");

// The text a refusal of a bill step shows, by model and cause.
QString causeText(int model, quint8 cause)
{
    if (model == 1)
        return saleError;
    switch (cause) {
    case 0x08: return QStringLiteral("Doslo je do prepunjenja po racunima.Izaberite neku opciju za nastavak rada.");
    case 0x02: return QStringLiteral("Kolicina ili iznos je izvan dozvoljenog opsega.Izaberite neku opciju za nastavak rada.");
    case 0x10: return QStringLiteral("Morate prvo odstampati dnevni izvestaj.Izaberite neku opciju za nastavak rada.");
    default: return QStringLiteral("Doslo je do greske prilikom prodaje. Izaberite neku opciju za nastavak rada.");
    }
}

QStringList buttonsOf(const ScriptedDialogService::Shown& shown) { return shown.buttons; }

} // namespace

using Refusals = BillTest;

// Every cause but paper offers the choices. "Nastavi" gives the refused line up and takes it
// off the screen; "Ponovi" sends it again. The retail screen is not offered "Zaustavi".
TEST_P(Refusals, RetailLineByCauseAndChoice)
{
    open();
    sell("1", 1);
    for (const quint8 cause : {quint8(0x08), quint8(0x02), quint8(0x10), quint8(0x33)}) {
        SCOPED_TRACE(cause);
        const int lines = count("prodato");

        device->faults().refusal = {1, cause, 0};
        expectError(causeText(model(), cause), &TDialog::BtnErrOk);
        sell("1", 2);
        EXPECT_EQ(buttonsOf(service.last()), (QStringList{"Nastavi", "Ponovi"}));
        EXPECT_EQ(count("prodato"), lines);
        EXPECT_EQ(screenLines(), 1);
        EXPECT_EQ(screen.ukupno.caption(), QStringLiteral("50,00"));
        EXPECT_TRUE(screen.unos.enabled());

        device->faults().refusal = {1, cause, 0};
        expectError(causeText(model(), cause), &TDialog::BtnRepeat);
        sell("1", 2);
        EXPECT_EQ(count("prodato"), lines + 1);
        EXPECT_EQ(screenLines(), 2);
        // The next cause starts from the one line again.
        state.SledeciRed = 2;
        screen.ukupno.setCaption(QStringLiteral("50,00"));
    }
    EXPECT_EQ(device->state().receipt->lines.size(), 5);
}

// A refused payment given up leaves the screen and the payments as they were.
TEST_P(Refusals, RetailPaymentGivenUp)
{
    open();
    sell("1", 1);
    device->faults().refusal = {1, 0x02, 0};
    expectError(causeText(model(), 0x02), &TDialog::BtnErrOk);
    pay(1, 20);
    EXPECT_EQ(count("RATE"), 0);
    EXPECT_EQ(screenLines(), 1);
    EXPECT_EQ(stored("SELECT STATUS FROM RACUNI WHERE BROJ=42 AND GODINA=2025").toInt(), 0);
}

// Paper out: the box has only "OK", the step is sent again when it closes, and the same
// refusal shows the same box again until the paper is in.
TEST_P(Refusals, PaperOutThenTheStepIsSentAgain)
{
    open();
    device->state().paperOut = true;
    expectPaper(false);
    expectPaper(true);
    sell("1", 1);
    ASSERT_EQ(service.shown().size(), 2);
    EXPECT_EQ(buttonsOf(service.shown()[0]), QStringList{"OK"});
    EXPECT_EQ(count("prodato"), 1);
    EXPECT_EQ(device->state().receipt->lines.size(), 1);
    EXPECT_EQ(link.stepIndex, 2);
    EXPECT_EQ(link.dialogs.Dialog.infoMode, 0);
}

// Four time-outs of a line: the link gives the line up with "Nastavi" and takes it off the
// screen; nothing was booked and the bill goes on.
TEST_P(Refusals, LineGivenUpAfterFourTimeouts)
{
    open();
    sell("1", 1);
    device->faults().silentRequests = 4;
    expectError(QStringLiteral("Doslo je do prekida u kominikaciji.Izaberite neku opciju za nastavak rada."),
                &TDialog::BtnErrOk);
    const int before = int(port->writes.size());
    sell("7", 1);
    settle(4 * TForm1::ReplyTimeoutMs);
    EXPECT_EQ(port->writes.size(), before + 4);
    EXPECT_EQ(count("prodato"), 1);
    EXPECT_EQ(screenLines(), 1);

    sell("7", 1);
    EXPECT_EQ(count("prodato"), 2);
}

// A reply that comes after the time-out resent the step: the step is booked once, and the
// device's second answer (to the resent frame) is not taken for the next step.
TEST_P(Refusals, LateReplyIsTakenOnce)
{
    open();
    device->setAnswerDelay(TForm1::ReplyTimeoutMs + 500);
    const int before = int(port->writes.size());
    sell("1", 1);
    settle(3 * TForm1::ReplyTimeoutMs);
    EXPECT_EQ(port->writes.size(), before + 2);
    EXPECT_EQ(count("prodato"), 1);
    EXPECT_EQ(link.stepIndex, 2);
    EXPECT_FALSE(link.TimerKasa.enabled());

    device->setAnswerDelay(20);
    sell("7", 1);
    EXPECT_EQ(count("prodato"), 2);
    EXPECT_EQ(device->state().receipt->lines.size(), 2);
}

// The late reply arrives while the time-out's question is up: it waits for the answer
// ("Ponovi" here), is then taken as the step's acknowledgement, and the answer to the resent
// frame is dropped.
TEST_P(Refusals, LateReplyWhileTheTimeoutQuestionIsUp)
{
    open();
    device->faults().silentRequests = 3;
    device->setAnswerDelay(TForm1::ReplyTimeoutMs + 500);
    service.expect(QStringLiteral("TDialog"), [this](ModalModel& m) {
        settle(1000); // the answer to the last resend arrives now
        EXPECT_EQ(count("prodato"), 0);
        static_cast<TDialog&>(m).BtnRepeat.click();
    });
    sell("1", 1);
    settle(5 * TForm1::ReplyTimeoutMs);
    EXPECT_EQ(count("prodato"), 1);
    EXPECT_EQ(link.stepIndex, 2);
    EXPECT_TRUE(screen.unos.enabled());
    EXPECT_EQ(device->state().receipt->lines.size(), 1);
}

// A step answered while the general dialog is showing closes it.
TEST_P(Refusals, ReplyClosesAShowingDialog)
{
    open();
    QByteArray reply;
    port->setReceiver([&reply](const QByteArray& bytes) { reply += bytes; });
    sell("1", 1);
    ASSERT_FALSE(reply.isEmpty());
    service.expect(QStringLiteral("TDialog"), [this, &reply](ModalModel&) { link.ComPortRxChar(reply); });
    runEvent([this] { link.PrikaziDialog(); });
    EXPECT_EQ(count("prodato"), 1);
}

// The drawer's answer books nothing, also when it is a refusal: "Ponovi" opens it again,
// "Nastavi" gives it up.
TEST_P(Refusals, DrawerRefused)
{
    const QString tekst = model() == 5 ? QStringLiteral("Doslo je do greske prilikom izvrsavanja komande. Izaberite "
                                                        "neku opciju za nastavak rada.")
                                       : saleError;
    for (Button TDialog::*choice : {&TDialog::BtnRepeat, &TDialog::BtnErrOk}) {
        const int opened = device->state().drawerOpenings;
        device->faults().refusal = {1, 0x08, 0};
        expectError(tekst, choice);
        runEvent([this] {
            link.auxCommandPending = 1;
            link.OtvoriFioku();
        });
        settle();
        EXPECT_EQ(device->state().drawerOpenings, opened + (choice == &TDialog::BtnRepeat ? 1 : 0));
        EXPECT_EQ(link.auxCommandPending, 0);
    }
    EXPECT_EQ(count("prodato"), 0);
    EXPECT_EQ(count("RACUNI"), 2);
}

// An article write the time-out gave up sells nothing when its answer comes at last: the
// line was taken back off the screen.
TEST_P(Refusals, ArticleWrittenAfterTheTimeoutGaveUp)
{
    open();
    device->faults().silentRequests = 4;
    service.expect(QStringLiteral("TDialog"), ScriptedDialogService::press(&TDialog::BtnErrOk));
    sell("2", 1); // MLEKO is written first
    settle(4 * TForm1::ReplyTimeoutMs);
    ASSERT_EQ(service.shown().size(), 1);
    EXPECT_EQ(screenLines(), 0);
    const int before = int(port->writes.size());
    runEvent([this] {
        link.ComPortRxChar(binaryFrame(frameAddress(model()), QStringLiteral("123456"), link.frameSequence, 0x74,
                                       QByteArray(1, '\0')));
    });
    settle();
    EXPECT_EQ(port->writes.size(), before);
    EXPECT_EQ(count("prodato"), 0);
    EXPECT_EQ(link.awaitingReply, 0);
}

// A table bill: each record is sent on the acknowledgement of the one before; the completing
// cash payment closes it, and the table is emptied and freed.
TEST_P(Refusals, TableBillWalksItsRecords)
{
    openTableBill();
    auto& s = link.StavkeRacuna;
    s[1] = tableLine(1, "1", "HLEB", 50);
    s[2] = tableLine(2, "7", "PICA CAPRICIOSA", 800);
    s[3].vrsta = 300;
    s[3].nacinPlacanja = 1;
    s[3].iznosPlacanja = 100;
    s[4].vrsta = 300;
    s[4].iznosPlacanja = 800;
    s[4].gotovina = 750;
    s[5].vrsta = -1;

    // The second line is refused until the device has the article: "Ponovi" then sends it
    // again, and "Zaustavi" is still offered the second time.
    device->state().articles.erase(7);
    expectError(causeText(model(), 0x08), &TDialog::BtnRepeat);
    service.expect(QStringLiteral("TDialog"), [this](ModalModel& m) {
        auto& box = static_cast<TDialog&>(m);
        EXPECT_TRUE(box.BtnErrStop.visible());
        device->state().articles[7] = {QByteArrayLiteral("PICA CAPRICIOSA"), 80000, 0, QByteArray(7, char(0xFF))};
        box.BtnRepeat.click();
    });
    service.expectMessage();
    runEvent([this] {
        link.stepIndex = 0;
        link.checkIndex = 1;
        check.Provera(link.StavkeRacuna[1]);
    });
    settle(2000);

    EXPECT_EQ(buttonsOf(service.shown()[0]), (QStringList{"Nastavi", "Zaustavi", "Ponovi"}));
    EXPECT_EQ(rows("SELECT STATUS, BRFISIS, BRSTOLA, SIFOPER, CEK, GOTOVINA FROM RACUNI WHERE BROJ=42 AND GODINA=2025"),
              QStringList{"1|1|3|2|100|750"});
    EXPECT_EQ(rows("SELECT NACIN, IZNOS FROM RATE WHERE BROJ=42 ORDER BY RBR"), (QStringList{"1|100", "0|750"}));
    EXPECT_EQ(count("prodato"), 2);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM STOST WHERE BRSTOLA=3").toInt(), 0);
    EXPECT_EQ(stored("SELECT SIFKONOB FROM STOLOVI WHERE BRSTOLA=3").toInt(), -1);
    EXPECT_EQ(link.stepIndex, 4);
}

// At a table "Nastavi" and "Zaustavi" give the bill up: the device drops its open receipt at
// the next opening, so what it acknowledged is voided in the books at once and every line stays
// on the table; the screens are given back. Either way nothing more is sent.
TEST_P(Refusals, TableRefusalNastaviOrZaustavi)
{
    windows.start.RezimRestoran = 1;
    for (Button TDialog::*choice : {&TDialog::BtnErrOk, &TDialog::BtnErrStop}) {
        const bool nastavi = choice == &TDialog::BtnErrOk;
        SCOPED_TRACE(nastavi ? "Nastavi" : "Zaustavi");
        state.BrojStola = 3;
        windows.log.clear();
        auto& s = link.StavkeRacuna;
        s = {};
        s[0].vrsta = 100;
        s[0].operater = 2;
        s[0].datum = QDateTime(QDate(2025, 3, 5), QTime(0, 0));
        s[0].vreme = clock.currentDateTime();
        for (int i = 1; i <= 2; ++i) {
            s[i].vrsta = 200;
            s[i].rbr = i;
            s[i].sifra = i == 1 ? "1" : "7";
            s[i].naziv = i == 1 ? "HLEB" : "PICA CAPRICIOSA";
            s[i].cena = i == 1 ? 50 : 800;
            s[i].kolicina = 1;
            s[i].iznos = s[i].cena;
        }
        s[3].vrsta = 300;
        s[3].iznosPlacanja = 850;
        s[3].gotovina = 850;
        s[4].vrsta = -1;

        device->state().articles.erase(7);
        expectError(causeText(model(), 0x08), choice);
        const int before = int(port->writes.size());
        runEvent([this] {
            link.stepIndex = 0;
            link.checkIndex = 1;
            check.Provera(link.StavkeRacuna[1]);
        });
        settle(2000);
        EXPECT_EQ(port->writes.size(), before + 3); // the header and the two lines, no payment
        EXPECT_FALSE(link.dialogs.Dialog.BtnErrStop.visible());
        const QString bill = stored("SELECT MAX(BROJ) FROM RACUNI WHERE GODINA=2025").toString();
        EXPECT_EQ(rows("SELECT STATUS, CEK, GOTOVINA FROM RACUNI WHERE GODINA=2025 AND BROJ=" + bill), QStringList{"1|0|0"});
        EXPECT_EQ(rows("SELECT sifra, prodato FROM prodato WHERE godina=2025 AND brrac=" + bill + " ORDER BY rbr"),
                  (QStringList{"1|1", "1|-1"}));
        EXPECT_NE(state.BrojRacuna, bill.toInt()) << "the given-up bill's number is done";
        EXPECT_EQ(rows("SELECT RBR FROM STOST WHERE BRSTOLA=3 ORDER BY RBR"), (QStringList{"1", "2"}));
        if (!nastavi) {
            EXPECT_TRUE(windows.log.contains("restaurant.enable"));
            EXPECT_TRUE(windows.log.contains("poArtiklima.enable"));
            EXPECT_TRUE(windows.log.contains("poTurama.enable"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(CashRegisters, Refusals, testing::Combine(testing::Values(1, 5), testing::Values(DatabaseKind::Mdb)),
                         billCaseName);

} // namespace kasomir::test
