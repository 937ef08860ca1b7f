#include "tests/device/replies/PrinterFixture.h"

#include "core/SilentAbort.h"

namespace kasomir::test {

namespace {

constexpr int Status = 0x0D, SignOn = 0x01, Sale = 0x03, VoidLine = 0x04, Payment = 0x09, End = 0x0B, VoidReceipt = 0x0C;

const QString bill42 = QStringLiteral("SELECT STATUS, COALESCE(BRFISIS, 0), CEK, KARTICA, GOTOVINA FROM RACUNI "
                                      "WHERE BROJ=42 AND GODINA=2025");
const QString payments42 = QStringLiteral("SELECT RBR, NACIN, IZNOS FROM RATE WHERE BROJ=42 AND GODINA=2025 ORDER BY RBR");
const QString lines42 = QStringLiteral(
    "SELECT TRIM(sifra), prodato, iznos, storno FROM prodato WHERE brrac=42 AND godina=2025 ORDER BY iznos");

} // namespace

using PrinterBill = PrinterTest;

// The retail bill on the printer: the screen asks for the status, the operator is signed on
// (which opens the receipt), lines and a cheque are booked as the printer acknowledges them,
// the end of the receipt books the cash the payments left, and the printer's own status report
// finishes the bill with its fiscal receipt number; the operator is signed on for the next bill.
TEST_P(PrinterBill, RunsFromTheStatusToTheFiscalReceiptNumber)
{
    device->state().lastReceiptNumber = 12344;
    openScreen();
    EXPECT_EQ(sent(), (QList<int>{Status, SignOn}));
    EXPECT_EQ(printer().printerState(), PrinterSim::ReceiptOpen);
    EXPECT_EQ(windows.start.startStatusCheck, 0);

    sell("1", 2);
    sell("7", 1);
    sell("1", 1, true);
    pay(1, 200);
    EXPECT_EQ(sent(), (QList<int>{Sale, Sale, VoidLine, Payment}));
    EXPECT_EQ(rows(payments42), QStringList{"1|1|200"});
    EXPECT_EQ(rows(bill42), QStringList{"0|0|200|0|0"});
    EXPECT_TRUE(screen.unos.enabled());

    service.expectMessage();
    zbir(650);
    EXPECT_EQ(service.last().text, QStringLiteral("pritisni ENTER za nastavak"));
    // 0x39 0x30 0x00 0x00 in bytes 21-24 of the report: receipt 12345.
    EXPECT_EQ(rows(bill42), QStringList{"1|12345|200|0|650"});
    EXPECT_EQ(rows(payments42), (QStringList{"1|1|200", "2|0|650"}));
    EXPECT_EQ(rows(lines42), (QStringList{"1|-1|-50|1", "1|2|100|0", "7|1|800|0"}));
    EXPECT_EQ(state.BrojRacuna, 43);
    EXPECT_EQ(screenLines(), 0);
    EXPECT_EQ(screen.ukupno.caption(), QStringLiteral("0,00"));
    // The end, then the sign-on for the next bill once the report is in.
    EXPECT_EQ(sent(), (QList<int>{End, SignOn}));
    EXPECT_EQ(printer().printerState(), PrinterSim::ReceiptOpen);
    EXPECT_EQ(link.rxCount, 0);
}

// Over the TCP link every byte is a receive event of its own: an answer is taken only when its
// last byte is in, so the bill runs just as on the serial port.
TEST_P(PrinterBill, RunsOverTheTcpLink)
{
    useTcp();
    openScreen();
    sell("1", 1);
    service.expectMessage();
    zbir(50);
    EXPECT_EQ(sent(), (QList<int>{Status, SignOn, Sale, End, SignOn}));
    EXPECT_EQ(rows(bill42), QStringList{"1|1|0|0|50"});
    EXPECT_EQ(rows(payments42), QStringList{"1|0|50"});
}

TEST_P(PrinterBill, TakesAnAnswerOnlyWhenItsLastByteIsIn)
{
    runEvent([this] { link.GetStatus(); });
    sent();
    const QByteArray noOperator = answer(0x20, 0xFF, 0, 0, Status);
    receive(noOperator.first(noOperator.size() - 1));
    EXPECT_EQ(link.rxCount, noOperator.size() - 1);
    EXPECT_EQ(link.awaitingReply, 1);
    EXPECT_EQ(sent(), QList<int>());
    receive(noOperator.last(1));
    EXPECT_EQ(sent(), QList<int>{SignOn});
}

// A drawer is opened after the bill, and the sign-on waits for its answer.
TEST_P(PrinterBill, SignsOnAfterTheDrawer)
{
    fioka = true;
    openScreen();
    sell("1", 1);
    service.expectMessage();
    zbir(50);
    EXPECT_EQ(sent(), (QList<int>{Status, SignOn, Sale, End, 0x15, SignOn}));
    EXPECT_EQ(device->state().drawerOpenings, 1);
    EXPECT_EQ(link.auxCommandPending, 0);
}

// A ready printer (or one without operator) while the database's last bill was left
// unfinished holds no receipt of it: the printer closed it, when its last receipt number is
// beyond the one it had before (at the first opening, the books' highest), and the bill is
// finished with that number and what it left unpaid as cash;
// or it dropped it, and the bill is voided. The cashier is told, and the operator signed on.
TEST_P(PrinterBill, OpeningCheckBooksTheUnfinishedBillAsThePrinterHasIt)
{
    struct Case {
        PrinterSim::State state;
        quint32 lastReceipt;
        QString bill;
        QStringList lines;
    };
    const Case cases[] = {
        {PrinterSim::Ready, 7, "1|7|0|0|100", {"1|2|100|0"}},
        {PrinterSim::NoOperator, 8, "1|8|0|0|100", {"1|2|100|0"}},
        // The same number as the opening before: nothing was closed since.
        {PrinterSim::Ready, 8, "1|0|0|0|0", {"1|-2|-100|1", "1|2|100|0"}},
        {PrinterSim::NoOperator, 8, "1|0|0|0|0", {"1|-2|-100|1", "1|2|100|0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bill.toStdString() + ", state " + std::to_string(c.state));
        storeUnfinishedBill(42);
        printer().setPrinterState(c.state);
        device->state().lastReceiptNumber = c.lastReceipt;
        expectInformation(QStringLiteral("Upozorenje!"),
                          QStringLiteral("Poslednji racun u programu je otvoren. Racun ce biti zavrsen!"));
        openScreen();
        EXPECT_EQ(rows(bill42), QStringList{c.bill});
        EXPECT_EQ(rows(lines42), c.lines);
        EXPECT_EQ(rows(payments42), c.bill.startsWith("1|0|") ? QStringList{} : QStringList{"1|0|100"});
        EXPECT_EQ(sent(), (QList<int>{Status, SignOn}));
        EXPECT_EQ(state.BrojRacuna, 43);
        service.verify();
        // The next case starts from an empty bill 42 again.
        stored("DELETE FROM prodato WHERE brrac=42");
        stored("DELETE FROM RATE WHERE BROJ=42");
        stored("DELETE FROM RACUNI WHERE BROJ=42");
    }
}

// A receipt open on the printer while the database's last bill is unfinished: three choices.
TEST_P(PrinterBill, OpenReceiptWithAnUnfinishedBillGoesOn)
{
    storeUnfinishedBill(42);
    state.BrojRacuna = 43;
    printerReceiptOpen();
    expectOpenBill(QStringLiteral("Stampac je u statusu prodaje i poslednji racun u racunaru nije zatvoren. Izaberite "
                                  "neku opciju za nastavak rada."),
                   true, &TForm5::BitBtn3);
    openScreen();
    EXPECT_EQ(sent(), QList<int>{Status});
    EXPECT_EQ(state.BrojRacuna, 42);
    EXPECT_EQ(state.SledeciRed, 2);
    EXPECT_EQ(screen.grid.cell(1, 1), QStringLiteral("1"));
    EXPECT_EQ(screen.ukupno.caption(), QStringLiteral("100,00"));
    EXPECT_EQ(stored("SELECT STATUS FROM RACUNI WHERE BROJ=42 AND GODINA=2025").toInt(), 0);
}

TEST_P(PrinterBill, OpenReceiptWithAnUnfinishedBillIsEndedOrVoided)
{
    struct Case {
        Button TForm5::*button;
        int command;
        QString bill;
        QStringList lines;
    };
    const Case cases[] = {
        {&TForm5::BitBtn1, End, "1|1|0|0|100", {"1|2|100|0"}},
        {&TForm5::BitBtn2, VoidReceipt, "1|0|0|0|0", {"1|-2|-100|1", "1|2|100|0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        storeUnfinishedBill(42);
        state.BrojRacuna = 43;
        printerReceiptOpen();
        expectOpenBill(QStringLiteral("Stampac je u statusu prodaje i poslednji racun u racunaru nije zatvoren. "
                                      "Izaberite neku opciju za nastavak rada."),
                       true, c.button);
        service.expectMessage();
        openScreen();
        EXPECT_EQ(sent(), (QList<int>{Status, c.command, SignOn}));
        EXPECT_EQ(rows(bill42), QStringList{c.bill});
        EXPECT_EQ(rows(lines42), c.lines);
        EXPECT_EQ(state.BrojRacuna, 43);
        service.verify();
        stored("DELETE FROM prodato WHERE brrac=42");
        stored("DELETE FROM RATE WHERE BROJ=42");
        stored("DELETE FROM RACUNI WHERE BROJ=42");
        device->state().lastReceiptNumber = 0;
    }
}

// With the database's last bill finished only closing and voiding are offered, and the bill
// number stays the screen's.
TEST_P(PrinterBill, OpenReceiptWithAFinishedBillOffersTwoChoices)
{
    storeLine(41);
    printerReceiptOpen();
    expectOpenBill(QStringLiteral("Stampac je u statusu prodaje. Izaberite neku opciju za nastavak rada!"), false,
                   &TForm5::BitBtn1);
    service.expectMessage();
    openScreen();
    EXPECT_EQ(form5.sgRacun.cell(1, 1), QStringLiteral("HLEB"));
    EXPECT_EQ(sent(), (QList<int>{Status, End, SignOn}));
    EXPECT_EQ(state.BrojRacuna, 42);
    EXPECT_EQ(rows("SELECT BROJ, STATUS FROM RACUNI WHERE GODINA=2025"), QStringList{"41|1"});
}

// A paid receipt is ended without asking, in retail and at a table alike.
TEST_P(PrinterBill, PaidReceiptIsEndedWithoutAsking)
{
    storeUnfinishedBill(42);
    state.BrojRacuna = 43;
    printerReceiptOpen(PrinterSim::Paid);
    expectInformation(QStringLiteral("Upozorenje!"),
                      QStringLiteral("Poslednji racun na stampacu nije zavrsen. Bice odstampan kraj racuna"));
    service.expectMessage();
    openScreen();
    EXPECT_EQ(sent(), (QList<int>{Status, End, SignOn}));
    EXPECT_EQ(rows(bill42), QStringList{"1|1|0|0|100"});
    EXPECT_EQ(state.BrojRacuna, 43);
}

// A busy printer is asked again 5000 ms later, and nothing else happens meanwhile.
TEST_P(PrinterBill, BusyPrinterIsAskedAgainLater)
{
    runEvent([this] { link.GetStatus(); });
    sent();
    const auto paused = clock.totalPausedMs();
    receive(answer(0x20, 0xFF, 12, 0, Status));
    EXPECT_EQ(clock.totalPausedMs() - paused, 5000);
    EXPECT_EQ(sent(), QList<int>{Status});
    EXPECT_EQ(rows(bill42), QStringList());
}

// The printer itself busy: it is asked again after the wait and the operator signed on once
// it is free.
TEST_P(PrinterBill, BusyPrinterFromTheSimulatorIsAskedAgain)
{
    printer().setBusy(21, 1);
    const auto paused = clock.totalPausedMs();
    openScreen();
    settle(6000);
    EXPECT_EQ(clock.totalPausedMs() - paused, 5000);
    EXPECT_EQ(sent(), (QList<int>{Status, Status, SignOn}));
    EXPECT_EQ(printer().printerState(), PrinterSim::ReceiptOpen);
}

// A free-text document of the program's that the printer holds to be ended: the status finds
// it, the document is ended, and the printer's report after it changes no bill.
TEST_P(PrinterBill, FreeTextDocumentToEndFromTheSimulatorIsEnded)
{
    printer().setPrinterState(PrinterSim::FreeTextToEnd);
    link.freeTextJob = 1;
    runEvent([this] { link.GetStatus(); });
    settle(2000);
    EXPECT_EQ(sent(), (QList<int>{Status, 0x06}));
    EXPECT_EQ(printer().printerState(), PrinterSim::Ready);
    EXPECT_EQ(link.freeTextJob, 0);
    EXPECT_EQ(rows(bill42), QStringList());
}

// A ready status after a free-text document is consumed and changes no bill.
TEST_P(PrinterBill, StatusAfterFreeTextChangesNoBill)
{
    link.freeTextJob = 1;
    receive(answer(0x20, 0xFF, 1, 0, Status, 77));
    EXPECT_EQ(link.freeTextJob, 0);
    EXPECT_EQ(state.BrojRacuna, 42);
    EXPECT_EQ(sent(), QList<int>());
    EXPECT_EQ(link.rxCount, 0);
}

// The report printed: the daily report asks for the fiscal-memory information, the per-article
// report clears the article totals, any other report only gives the cursor back.
TEST_P(PrinterBill, FinishedReportHasItsFollowUp)
{
    for (const auto& [daily, article, next] : {std::tuple{1, 0, QList<int>{0x0E}}, std::tuple{0, 1, QList<int>{0x12}},
                                               std::tuple{0, 0, QList<int>{}}}) {
        link.reportRunning = 1;
        link.afterDailyReport = quint8(daily);
        link.afterArticleReport = quint8(article);
        receive(answer(0x20, 0xFF, 1, 0, Status));
        EXPECT_EQ(sent(), next);
        EXPECT_EQ(link.reportRunning + link.afterDailyReport + link.afterArticleReport, 0);
        EXPECT_EQ(state.BrojRacuna, 42);
    }
    EXPECT_EQ(windows.log.last(), QStringLiteral("cursor.default"));
}

// Paper: the message, whatever the other bits of the mask.
TEST_P(PrinterBill, RefusedStatusAsksForPaper)
{
    for (const quint32 mask : {0x00000008u, 0xFFFFFF08u}) {
        expectInformation(QStringLiteral("Greska!"), QStringLiteral("Nema papira! Namestite papir u fiskalnom stampacu i "
                                                                    "pritisnite taster ON na fiskalnom stampacu!"));
        runEvent([this] { link.GetStatus(); });
        receive(answer(0x20, 0x00, 1, mask, Status));
        EXPECT_EQ(windows.log.last(), QStringLiteral("cursor.default"));
        service.verify();
    }
    sent();
}

// Any other refusal names every bit of the mask; "Ponovi" sends the status request again as it was.
TEST_P(PrinterBill, RefusedStatusOffersToRepeat)
{
    device->faults().refusal = {1, 0, PrinterSim::kWrongCommand | PrinterSim::kWrongState};
    expectError(QStringLiteral("Doslo je do greske / Pogresna komanda(8)/ Fiskalni stampac nije u odgovarajucem statusu "
                               "za izvrsenje zadate operacije(25). Izaberite neku opciju za nastavak rada."),
                &TDialog::BtnRepeat);
    link.billSending = 1;
    runEvent([this] { link.GetStatus(); });
    const QByteArray request = port->writes.last();
    settle();
    ASSERT_GE(port->writes.size(), 2);
    EXPECT_EQ(port->writes.at(1), request);
    EXPECT_EQ(link.billSending, 1);
    // The repeated request is answered: no operator, so the operator is signed on.
    EXPECT_EQ(sent(), (QList<int>{Status, Status, SignOn}));

    device->faults().refusal = {1, 0, PrinterSim::kWrongState};
    expectError(QStringLiteral("Doslo je do greske / Fiskalni stampac nije u odgovarajucem statusu za izvrsenje zadate "
                               "operacije(25). Izaberite neku opciju za nastavak rada."),
                &TDialog::BtnErrOk);
    link.auxCommandPending = 1;
    runEvent([this] { link.GetStatus(); });
    settle();
    EXPECT_EQ(link.billSending, 0);
    EXPECT_EQ(link.auxCommandPending, 0);
    EXPECT_EQ(sent(), QList<int>{Status});
}

INSTANTIATE_TEST_SUITE_P(FiscalPrinter, PrinterBill,
                         testing::Combine(testing::Values(4), testing::Values(DatabaseKind::Mdb, DatabaseKind::Dbf)),
                         printerCaseName);

} // namespace kasomir::test
