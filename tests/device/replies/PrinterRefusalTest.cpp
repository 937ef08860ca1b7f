#include "tests/device/replies/PrinterFixture.h"

#include "core/SilentAbort.h"

#include <functional>

namespace kasomir::test {

namespace {

constexpr quint8 Status = 0x0D, SignOn = 0x01, Sale = 0x03, FreeTextLine = 0x05, FreeTextEnd = 0x06,
                 FreeTextBegin = 0x07, Payment = 0x09, End = 0x0B, VoidReceipt = 0x0C, WriteArticle = 0x13,
                 Drawer = 0x15, Display = 0x1D;
constexpr quint32 WrongState = PrinterSim::kWrongState;

const QString mask = QStringLiteral("/ Fiskalni stampac nije u odgovarajucem statusu za izvrsenje zadate operacije(25)");
const QString saleText = QStringLiteral("Doslo je do greske prilikom prodaje") + mask
                         + QStringLiteral(". Izaberite neku opciju za nastavak rada.");
const QString mustEnd = QStringLiteral("Doslo je do greske ") + mask + QStringLiteral(". Racun mora da bude zavrsen.");
const QString lines42 = QStringLiteral("SELECT TRIM(sifra), prodato FROM prodato WHERE brrac=42 AND godina=2025");

} // namespace

class PrinterRefusal : public PrinterTest {
protected:
    // Answers the refusal question with a button after checking its text and the three captions;
    // `before` runs just before the click (the printer changes while the user decides).
    void expectChoice(const QStringList& captions, Button TDialog::*button, std::function<void()> before = {})
    {
        service.expect(QStringLiteral("TDialog"), [captions, button, before](ModalModel& m) {
            auto& box = static_cast<TDialog&>(m);
            EXPECT_EQ(box.Naslov.caption(), QStringLiteral("Greska!"));
            EXPECT_EQ(box.tekst.text(), saleText);
            EXPECT_EQ(box.errorMode, 1);
            EXPECT_EQ((QStringList{box.BtnErrOk.caption(), box.BtnErrStop.caption(), box.BtnRepeat.caption()}), captions);
            if (before)
                before();
            (box.*button).click();
        });
    }
    // The request that follows is not answered, and its time-out is given up afterwards.
    void nextUnanswered() { device->faults().silentRequests = 1; }
    void dropTimeout()
    {
        link.TimerKasa.setEnabled(false);
        link.awaitingReply = 0;
        link.billSending = 0;
    }
    racun line(const QString& sifra, qint32 sifraKasa, double cena) const
    {
        racun l;
        l.vrsta = 200;
        l.sifra = sifra;
        l.sifraKasa = sifraKasa;
        l.naziv = QStringLiteral("NOVI ") + sifra;
        l.barkod = QStringLiteral("860000000") + sifra;
        l.cena = cena;
        l.kolicina = 1;
        l.iznos = cena;
        l.poreskaGrupa = 2;
        return l;
    }
    ArticleMirror savedMirror() const
    {
        ArticleMirror saved;
        ArticleMirrorFile(dir.path()).load(saved);
        return saved;
    }

    const QStringList openReceiptCaptions{"Zatvori prethodni", "Storniraj prethodni", "Nastavi dalje"};
    const QStringList usualCaptions{"Nastavi", "Zaustavi", "Ponovi"};
};

// The printer creates an article it does not know under the number the line carries: the mirror
// takes it with the line's code, name, barcode, price and tax group, and is saved.
TEST_P(PrinterRefusal, CreatedArticleJoinsTheMirror)
{
    openScreen();
    sell("2", 1);
    EXPECT_EQ(sent(), (QList<int>{Status, SignOn, Sale}));
    const racun& sold = link.TekucaStavka;
    const MirrorRow expected{"2", 8, sold.barkod, sold.naziv, sold.cena, qint16(sold.poreskaGrupa)};
    const int pos = mirror.findSifra(8);
    ASSERT_GE(pos, 0);
    EXPECT_EQ(mirror.at(pos), expected);
    const ArticleMirror saved = savedMirror();
    ASSERT_EQ(saved.count(), 3);
    EXPECT_EQ(saved.at(saved.findSifra(8)), expected);
    EXPECT_EQ(rows(lines42), QStringList{"2|1"});
}

// A mirror file that cannot be written is reported; the printer has the line, so it is booked.
TEST_P(PrinterRefusal, UnwritableMirrorFileIsReported)
{
    replies.connectPrinterMirror(mirror, ArticleMirrorFile(dir.filePath(QStringLiteral("missing"))));
    openScreen();
    service.expectMessage();
    sell("2", 1);
    EXPECT_EQ(service.last().window, QStringLiteral("error"));
    EXPECT_FALSE(service.last().text.isEmpty());
    EXPECT_EQ(rows(lines42), QStringList{"2|1"});
    EXPECT_EQ(link.rxCount, 0);
}

// A changed price reaches only the row of the line's device number; a number the mirror does
// not hold changes nothing and writes no file.
TEST_P(PrinterRefusal, ChangedPriceReachesOnlyItsRow)
{
    openScreen();
    sent();
    runEvent([this] { link.TekucaStavka = line("9", 99, 75); });
    receive(lineAnswer(0x22, 0xFF, 2, Sale, 99, 0x02));
    EXPECT_EQ(mirror.count(), 2);
    EXPECT_FALSE(ArticleMirrorFile(dir.path()).exists());

    runEvent([this] { link.TekucaStavka = line("7", 7, 900); });
    receive(lineAnswer(0x22, 0xFF, 2, Sale, 7, 0x02));
    EXPECT_EQ(mirror.at(mirror.findSifra(7)).CENA, 900.0);
    EXPECT_EQ(mirror.at(mirror.findSifra(7)).NAZIV, QStringLiteral("PICA CAPRICIOSA"));
    EXPECT_EQ(mirror.at(mirror.findSifra(1)).CENA, 50.0);
    EXPECT_EQ(savedMirror().at(1).CENA, 900.0);
    EXPECT_EQ(link.rxCount, 0);
}

// A line refused while a receipt is open: close the receipt, void it, or go on without the line.
TEST_P(PrinterRefusal, RefusedLineInOpenReceiptOffersTheOpenReceiptChoices)
{
    openScreen();
    sent();
    struct Case {
        Button TDialog::*button;
        QList<int> sent;
        int linesKept;
    };
    const Case cases[] = {
        {&TDialog::BtnErrOk, {Sale, End}, 1},
        {&TDialog::BtnErrStop, {Sale, VoidReceipt}, 1},
        {&TDialog::BtnRepeat, {Sale}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent.size() * 10 + c.linesKept);
        const int before = screenLines();
        device->faults().refusal = {1, 0, WrongState};
        expectChoice(openReceiptCaptions, c.button, [this] { nextUnanswered(); });
        sell("1", 1);
        EXPECT_EQ(sent(), c.sent);
        EXPECT_EQ(screenLines(), before + c.linesKept);
        EXPECT_EQ(link.rxCount, 0);
        service.verify();
        runEvent([this] { dropTimeout(); });
    }
    // The usual captions are back for the next refusal.
    EXPECT_EQ(dialogs.Dialog.BtnErrOk.caption(), QStringLiteral("Nastavi"));
    EXPECT_EQ(dialogs.Dialog.BtnRepeat.caption(), QStringLiteral("Ponovi"));
    EXPECT_EQ(rows(lines42), QStringList());
}

// The printer takes the article of a line and then refuses the line: its refusal carries the
// article (class 0x22), which the mirror takes; the line is taken back and not booked.
TEST_P(PrinterRefusal, RefusedLineWhoseArticleThePrinterTookJoinsTheMirror)
{
    openScreen();
    sent();
    device->faults().refusal = {1, 0, WrongState, true};
    expectChoice(openReceiptCaptions, &TDialog::BtnRepeat);
    sell("2", 1);
    EXPECT_EQ(sent(), QList<int>{Sale});
    ASSERT_EQ(device->state().articles.count(8), 1u);
    const int pos = mirror.findSifra(8);
    ASSERT_GE(pos, 0);
    EXPECT_EQ(mirror.at(pos).KSIFRA, QStringLiteral("2"));
    EXPECT_EQ(savedMirror().count(), 3);
    EXPECT_EQ(screenLines(), 0);
    EXPECT_EQ(rows(lines42), QStringList());
    EXPECT_TRUE(device->state().receipt->lines.isEmpty());
}

// At a table "Nastavi dalje" after a refused sign-on gives the restaurant windows back, and the
// bill's records are left as they were.
TEST_P(PrinterRefusal, RefusedSignOnAtATableGivesTheWindowsBack)
{
    windows.start.RezimRestoran = 1;
    link.stepIndex = 0;
    expectChoice(openReceiptCaptions, &TDialog::BtnRepeat);
    receive(answer(0x20, 0x00, 2, WrongState, SignOn));
    for (const char* entry : {"restaurant.enable", "poArtiklima.enable", "poTurama.enable"})
        EXPECT_EQ(windows.log.count(QString::fromLatin1(entry)), 2) << entry;
    EXPECT_EQ(link.stepIndex, 0);
    EXPECT_EQ(sent(), QList<int>());
    EXPECT_EQ(link.rxCount, 0);
}

// At a table "Nastavi dalje" after a refused line gives the bill up: no receipt was closed, so
// every order line stays on the table, and the receipt the printer holds open is voided at once.
TEST_P(PrinterRefusal, RefusedLineAtATableKeepsWhatWasSent)
{
    windows.start.RezimRestoran = 1;
    state.BrojStola = 3;
    auto& s = link.StavkeRacuna;
    s = {};
    s[0].vrsta = 100;
    s[0].operater = 1;
    for (int i = 1; i <= 2; ++i) {
        s[i].vrsta = 200;
        s[i].rbr = i;
        s[i].sifra = i == 1 ? "1" : "7";
        s[i].naziv = i == 1 ? "HLEB" : "PICA CAPRICIOSA";
        s[i].cena = i == 1 ? 50 : 800;
        s[i].kolicina = 1;
        s[i].iznos = s[i].cena;
    }
    s[3].vrsta = -1;
    const QString tableRows = QStringLiteral("SELECT RBR FROM STOST WHERE BRSTOLA=3 ORDER BY RBR");
    ASSERT_EQ(rows(tableRows), (QStringList{"1", "2"}));
    printerReceiptOpen();
    device->faults().refusal = {1, 0, WrongState};
    expectChoice(openReceiptCaptions, &TDialog::BtnRepeat);
    runEvent([this] {
        link.stepIndex = 2;
        check.Provera(link.StavkeRacuna[2]);
    });
    settle();
    EXPECT_EQ(sent(), (QList<int>{Sale, Status, VoidReceipt}));
    EXPECT_EQ(rows(tableRows), (QStringList{"1", "2"}));
    EXPECT_FALSE(device->state().receipt.has_value());
    EXPECT_EQ(link.billSending, 0);
    EXPECT_EQ(link.rxCount, 0);
}

// The drawer, the display and free text refused while a receipt is open or paid: the user is
// told, the job is given up and the receipt is left as it is.
TEST_P(PrinterRefusal, RefusedCustomerJobsWithAReceiptOnThePrinter)
{
    const QString noFreeText = QStringLiteral("Doslo je do greske ") + mask
                               + QStringLiteral(". Ne mozete stampati slobodan tekst dok ne zavrsite racun.");
    struct Case {
        PrinterSim::State state;
        int command;
        std::function<void(TForm1&)> send;
        QString text;
    };
    const Case cases[] = {
        {PrinterSim::ReceiptOpen, Drawer, [](TForm1& l) { l.OtvoriFioku(); }, mustEnd},
        {PrinterSim::ReceiptOpen, Display, [](TForm1& l) { l.LcdShow(QStringLiteral("DOBRO DOSLI"), 0); }, mustEnd},
        {PrinterSim::Paying, Display, [](TForm1& l) { l.LcdShow(QStringLiteral("DOBRO DOSLI"), 0); }, mustEnd},
        {PrinterSim::Paid, Drawer, [](TForm1& l) { l.OtvoriFioku(); }, mustEnd},
        {PrinterSim::ReceiptOpen, FreeTextBegin, [](TForm1& l) { l.FreeTextBegin(); }, noFreeText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command * 100 + c.state);
        printerReceiptOpen(c.state);
        link.auxCommandPending = 1;
        link.displayJob = c.command == FreeTextBegin ? 0 : 1;
        link.freeTextJob = c.command == FreeTextBegin ? 1 : 0;
        link.writeAllJob = 1;
        device->faults().refusal = {1, 0, WrongState};
        expectInformation(QStringLiteral("Greska!"), c.text);
        runEvent([&] { c.send(link); });
        settle();
        EXPECT_EQ(sent(), QList<int>{c.command});
        EXPECT_EQ(link.displayJob + link.freeTextJob + link.auxCommandPending + link.writeAllJob, 0);
        EXPECT_EQ(link.rxCount, 0);
        service.verify();
    }
}

// Any other refused command of a paid receipt ends the receipt.
TEST_P(PrinterRefusal, OtherRefusalOfAPaidReceiptEndsIt)
{
    for (const quint8 state : {3, 4}) {
        link.reportRunning = 1;
        nextUnanswered();
        receive(answer(0x20, 0x00, state, WrongState, Payment));
        EXPECT_EQ(sent(), QList<int>{End});
        EXPECT_EQ(link.reportRunning, 0);
        EXPECT_EQ(link.rxCount, 0);
        runEvent([this] { dropTimeout(); });
    }
}

// A line refused by a ready printer is taken back from the screen, and as the printer holds no
// receipt the operator is signed on again for a new one; the mirror follows the article only
// when the answer is of the class that carries article flags.
TEST_P(PrinterRefusal, RefusedLineOfAReadyPrinterIsTakenBack)
{
    printer().setPrinterState(PrinterSim::Ready);
    device->faults().refusal = {1, 0, WrongState};
    expectInformation(QStringLiteral("Greska!"), QStringLiteral("Doslo je do greske ") + mask + QStringLiteral("."));
    sell("1", 1);
    EXPECT_EQ(sent(), (QList<int>{Sale, Status, SignOn}));
    EXPECT_EQ(printer().printerState(), PrinterSim::ReceiptOpen);
    EXPECT_EQ(screenLines(), 0);
    EXPECT_EQ(link.rxCount, 0);
    service.verify();

    for (const auto& [klass, rowsAfter] : {std::pair{0x20, 2}, std::pair{0x22, 3}}) {
        expectInformation(QStringLiteral("Greska!"), QStringLiteral("Doslo je do greske ."));
        runEvent([this] { link.TekucaStavka = line("9", 0, 75); });
        receive(lineAnswer(quint8(klass), 0x00, 1, Sale, 9, 0x07));
        EXPECT_EQ(mirror.count(), rowsAfter);
        service.verify();
    }
    EXPECT_EQ(mirror.at(mirror.findSifra(9)).KSIFRA, QStringLiteral("9"));
    EXPECT_EQ(savedMirror().count(), 3);
    EXPECT_EQ(rows(lines42), QStringList());
}

// A refused article write of a ready printer ends the article job; the refused answers of a
// ready printer other than a line's are left in the buffer for the next request to empty.
TEST_P(PrinterRefusal, RefusalOfAReadyPrinterEndsTheArticleJob)
{
    for (const quint8 command : {WriteArticle, Payment}) {
        link.emptyRx();
        link.writeAllJob = 1;
        link.auxCommandPending = 1;
        expectInformation(QStringLiteral("Greska!"), QStringLiteral("Doslo je do greske ") + mask + QStringLiteral("."));
        const QByteArray refused = answer(0x20, 0x00, 1, WrongState, command);
        receive(refused);
        EXPECT_EQ(link.writeAllJob, command == Payment ? 1 : 0);
        EXPECT_EQ(link.auxCommandPending, 0);
        EXPECT_EQ(link.rxCount, refused.size());
        service.verify();
    }
    EXPECT_EQ(windows.log.count(QStringLiteral("articles.enable10")), 1);
}

// An open or unended free-text document goes on: a blank line is printed, or it is ended.
TEST_P(PrinterRefusal, RefusalWithAFreeTextDocumentGoesOnWithIt)
{
    for (const auto& [state, next] : {std::pair{30, FreeTextLine}, std::pair{31, FreeTextEnd}}) {
        link.writeTableJob = 1;
        link.reportRunning = 1;
        nextUnanswered();
        receive(answer(0x20, 0x00, quint8(state), WrongState, Sale));
        EXPECT_EQ(sent(), QList<int>{next});
        EXPECT_EQ(link.auxCommandPending, 1);
        EXPECT_EQ(link.writeTableJob + link.reportRunning, 0);
        runEvent([this] { dropTimeout(); });
    }
}

// A bill step refused in any other state: "Ponovi" sends the same frame again, "Nastavi" and
// "Zaustavi" give the bill up. A printer without operator holds no receipt: the bill it dropped
// is voided in the books and the operator signed on for the next.
TEST_P(PrinterRefusal, RefusedBillStepOffersToRepeat)
{
    // No operator is signed on: the printer refuses the line by itself.
    expectChoice(usualCaptions, &TDialog::BtnRepeat, [this] { printerReceiptOpen(); });
    sell("1", 1);
    ASSERT_EQ(port->writes.size(), 2);
    EXPECT_EQ(port->writes.at(0), port->writes.at(1));
    EXPECT_EQ(rows(lines42), QStringList{"1|1"});
    EXPECT_EQ(screenLines(), 1);
    sent();

    for (Button TDialog::*button : {&TDialog::BtnErrOk, &TDialog::BtnErrStop}) {
        device->faults().refusal = {1, 0, WrongState};
        printer().setPrinterState(PrinterSim::NoOperator);
        expectChoice(usualCaptions, button);
        // Bill 42 is the one dropped; the second time no bill is left unfinished.
        if (button == &TDialog::BtnErrOk)
            expectInformation(QStringLiteral("Upozorenje!"),
                              QStringLiteral("Poslednji racun u programu je otvoren. Racun ce biti zavrsen!"));
        link.billSending = 1;
        sell("1", 1);
        EXPECT_EQ(sent(), (QList<int>{Sale, Status, SignOn}));
        EXPECT_EQ(link.billSending, 0);
        EXPECT_EQ(link.rxCount, 0);
        service.verify();
    }
    EXPECT_EQ(rows(lines42), (QStringList{"1|1", "1|-1"}));
    EXPECT_EQ(stored("SELECT STATUS FROM RACUNI WHERE BROJ=42 AND GODINA=2025").toInt(), 1);
    EXPECT_EQ(screenLines(), 0);
}

// A refused drawer, report or article job in any other state: the command's number and the mask.
TEST_P(PrinterRefusal, RefusedJobInAnotherStateNamesTheCommand)
{
    const QString text = QStringLiteral("Doslo je do greske prilikom izvrsenja komande(21) ") + mask;
    struct Case {
        quint8 LinkState::*flag;
        quint8 LinkState::*cleared;
    };
    for (const Case& c : {Case{&LinkState::auxCommandPending, &LinkState::emptyDeviceJob},
                          Case{&LinkState::reportRunning, &LinkState::afterDailyReport},
                          Case{&LinkState::emptyDeviceJob, &LinkState::emptyDeviceJob}}) {
        link.*(c.flag) = 1;
        link.*(c.cleared) = 1;
        expectInformation(QStringLiteral("Greska!"), text);
        receive(answer(0x20, 0x00, 0, WrongState, Drawer));
        EXPECT_EQ(link.*(c.flag) + link.*(c.cleared), 0);
        EXPECT_EQ(link.rxCount, 0);
        EXPECT_EQ(sent(), QList<int>());
        service.verify();
    }
    EXPECT_TRUE(windows.log.contains(QStringLiteral("articles.enable10")));
}

INSTANTIATE_TEST_SUITE_P(FiscalPrinter, PrinterRefusal,
                         testing::Combine(testing::Values(4), testing::Values(DatabaseKind::Mdb, DatabaseKind::Dbf)),
                         printerCaseName);

} // namespace kasomir::test
