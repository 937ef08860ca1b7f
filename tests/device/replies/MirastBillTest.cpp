// Bills on the Mirast device, codes 2 and 3, end to end against the simulator: the retail
// screen's steps, the table bill's walk, refusals and their choices, and the article writes
// of the article check on code 3.
#include "tests/device/replies/BillFixture.h"

#include "core/SilentAbort.h"
#include "data/Statement.h"
#include "device/Frames.h"

namespace kasomir::test {

namespace {

const QString saleError = QStringLiteral("Doslo je do greske prilikom prodaje.Izaberite neku opciju za nastavak rada.");

constexpr quint8 SignOn = 0x01, Sale = 0x03, Void = 0x04, Payment = 0x09, End = 0x0B, ArticleWrite = 0x15;

// The serial port to the simulator, which can have the device refuse the first request of a
// command with a given byte 9.
class RefusingPort : public SimTransport {
public:
    RefusingPort(Simulator& device) : SimTransport(device), device_(device) {}

    void refuseNext(quint8 command, quint8 result)
    {
        command_ = command;
        result_ = result;
    }

    void write(QByteArrayView bytes) override
    {
        if (command_ >= 0 && bytes.size() > 7 && bytes[0] == char(0xAA) && quint8(bytes[7]) == command_) {
            command_ = -1;
            device_.faults().refusal = {1, result_, 0};
        }
        SimTransport::write(bytes);
    }

private:
    Simulator& device_;
    int command_ = -1;
    quint8 result_ = 0;
};

int commandOf(const QByteArray& frame) { return frame.size() > 7 ? quint8(frame[7]) : -1; }

} // namespace

class MirastBill : public BillTest {
protected:
    void SetUp() override
    {
        BillTest::SetUp();
        port.reset();
        auto refusing = std::make_unique<RefusingPort>(*device);
        refusingPort = refusing.get();
        port = std::move(refusing);
        link.attachComPort(port.get());
    }

    int code() const { return model(); }

    // The retail screen opens: the flags it sets, then its opening sign-on.
    void openScreen()
    {
        link.endSent = 0;
        link.endAcknowledged = 0;
        link.saleInProgress = 1;
        link.ignoreNextAck = 1;
        open();
    }

    // ZBIR on a bill that cash, cheque and card pay in full: the end command goes at once
    // and the cash record (given, the cash due) waits for its answer.
    void zbirPaid(double given, double due)
    {
        runEvent([&] {
            link.TekucaStavka = cash(given, due);
            link.endAcknowledged = 1;
            link.endSent = 0;
            link.KrajRacuna();
        });
        settle();
    }

    // ZBIR while money is still owed: the cash given goes as the final payment.
    void zbirOwed(double given, double due)
    {
        runEvent([&] {
            link.TekucaStavka = cash(given, due);
            link.endAcknowledged = 0;
            link.endSent = 1;
            link.Placanje(link.TekucaStavka);
        });
        settle();
    }

    static racun cash(double given, double due)
    {
        racun r;
        r.vrsta = 300;
        r.nacinPlacanja = 0;
        r.iznosPlacanja = given;
        r.gotovina = due;
        return r;
    }

    // Byte 9 of a generic answer as the code reads it.
    bool accepts(quint8 result) const { return code() == 3 ? result != 0 : result == 0xFF; }

    QList<int> commandsFrom(int from) const
    {
        QList<int> out;
        for (int i = from; i < port->writes.size(); ++i)
            out << commandOf(port->writes[i]);
        return out;
    }

    QString bill(int broj) const
    {
        return rows(QStringLiteral("SELECT STATUS, COALESCE(BRFISIS, 0), CEK, KARTICA, GOTOVINA FROM RACUNI "
                                   "WHERE GODINA=2025 AND BROJ=%1").arg(broj))
            .value(0);
    }
    QStringList payments(int broj) const
    {
        return rows(QStringLiteral("SELECT RBR, NACIN, IZNOS FROM RATE WHERE GODINA=2025 AND BROJ=%1 ORDER BY RBR").arg(broj));
    }

    RefusingPort* refusingPort = nullptr;
};

// Lines, a void line and a cheque; the cash given is less than what is due, so it goes as
// the final payment, whose answer books it, sends the end command and finishes the bill.
// The end command's own answer books nothing.
TEST_P(MirastBill, RetailBillFromTheSignOnToTheEndCommand)
{
    openScreen();
    // Code 2 takes the sign-on's answer as a bill step; code 3 ignores it.
    EXPECT_EQ(link.stepIndex, code() == 2 ? 1 : 0);
    EXPECT_EQ(link.ignoreNextAck, code() == 2 ? 1 : 0);
    EXPECT_EQ(count("RACUNI"), 2);

    sell("1", 2);
    EXPECT_TRUE(screen.unos.enabled());
    sell("7", 1);
    sell("1", 1, true);
    pay(1, 200);
    EXPECT_EQ(bill(42), "0|0|200|0|0");

    const int before = int(port->writes.size());
    zbirOwed(600, 650);
    EXPECT_EQ(commandsFrom(before), (QList<int>{Payment, End}));
    // The end command, byte for byte.
    EXPECT_EQ(port->writes.last().toHex(' '), "aa 02 11 12 34 56 2d 0b 00 91 ef 0d");

    EXPECT_EQ(bill(42), "1|0|200|0|650");
    EXPECT_EQ(rows("SELECT TRIM(sifra), prodato, iznos, storno FROM prodato WHERE brrac=42 ORDER BY iznos"),
              (QStringList{"1|-1|-50|1", "1|2|100|0", "7|1|800|0"}));
    EXPECT_EQ(payments(42), (QStringList{"1|1|200", "2|0|650"}));
    EXPECT_DOUBLE_EQ(lager("1"), 99);
    EXPECT_EQ(state.BrojRacuna, 43);
    EXPECT_EQ(screenLines(), 0);
    EXPECT_EQ(screen.ukupno.caption(), QStringLiteral("0,00"));
    EXPECT_EQ(link.stepIndex, code() == 2 ? 7 : 6);
    EXPECT_EQ(link.endSent, 0);
    EXPECT_EQ(link.endAcknowledged, 0);
    EXPECT_FALSE(link.TimerKasa.enabled());
    EXPECT_FALSE(device->state().receipt.has_value());
    EXPECT_EQ(device->state().lastReceiptNumber, 1u);
    EXPECT_EQ(device->state().drawerOpenings, 0);
    EXPECT_TRUE(service.shown().isEmpty()); // no information box on these models
}

// A bill paid in full before ZBIR: the end command goes at once with the cash record. Code 3
// writes no cash RATE row for a record without cash part, code 2 writes one of 0; the end
// works the cash total out from the lines. The next bill on the same screen needs no sign-on.
TEST_P(MirastBill, FullyPaidBillsEndAtOnce)
{
    openScreen();
    sell("1", 2);
    pay(1, 100);
    zbirPaid(0, 0);
    EXPECT_EQ(bill(42), "1|0|100|0|0");
    EXPECT_EQ(payments(42), code() == 2 ? (QStringList{"1|1|100", "2|0|0"}) : QStringList{"1|1|100"});

    // Enter on an empty entry: the whole amount in cash.
    sell("7", 1);
    zbirPaid(800, 800);
    EXPECT_EQ(bill(43), "1|0|0|0|800");
    EXPECT_EQ(payments(43), QStringList{"1|0|800"});
    EXPECT_EQ(state.BrojRacuna, 44);
    EXPECT_EQ(device->state().lastReceiptNumber, 2u);
    EXPECT_TRUE(service.shown().isEmpty());
}

// Byte 9 of the answer to a sale line decides; a refusal offers "Nastavi" and "Ponovi" (no
// "Zaustavi" in retail). "Nastavi" takes the line off the screen, "Ponovi" sends it again.
TEST_P(MirastBill, RetailLineByResultByteAndChoice)
{
    openScreen();
    for (const quint8 result : {quint8(0x00), quint8(0x01), quint8(0xFF)}) {
        SCOPED_TRACE(result);
        const int lines = count("prodato");
        refusingPort->refuseNext(Sale, result);
        if (!accepts(result))
            expectError(saleError, &TDialog::BtnErrOk);
        sell("1", 1);
        EXPECT_EQ(count("prodato"), lines + (accepts(result) ? 1 : 0));
        EXPECT_EQ(screenLines(), count("prodato"));
        EXPECT_TRUE(screen.unos.enabled());
        if (!accepts(result)) {
            EXPECT_EQ(service.last().buttons, (QStringList{"Nastavi", "Ponovi"}));
        }
    }

    const int before = int(port->writes.size());
    refusingPort->refuseNext(Sale, 0);
    expectError(saleError, &TDialog::BtnRepeat);
    const int lines = count("prodato");
    sell("7", 1);
    EXPECT_EQ(commandsFrom(before), (QList<int>{Sale, Sale}));
    EXPECT_EQ(count("prodato"), lines + 1);
    EXPECT_EQ(screenLines(), lines + 1);
}

// A refused end command is sent again on "Ponovi", not as a payment; a refused final payment
// given up leaves the bill open on the screen, and ZBIR again finishes it.
TEST_P(MirastBill, RefusedClosingSteps)
{
    openScreen();
    sell("1", 1);
    refusingPort->refuseNext(End, 0);
    expectError(saleError, &TDialog::BtnRepeat);
    int before = int(port->writes.size());
    zbirPaid(50, 50);
    EXPECT_EQ(commandsFrom(before), (QList<int>{End, End}));
    EXPECT_EQ(bill(42), "1|0|0|0|50");
    EXPECT_EQ(payments(42), QStringList{"1|0|50"});

    sell("7", 1);
    refusingPort->refuseNext(Payment, 0);
    expectError(saleError, &TDialog::BtnErrOk);
    zbirOwed(500, 800);
    EXPECT_EQ(link.endSent, 0);
    EXPECT_EQ(bill(43), "0|0|0|0|0");
    EXPECT_TRUE(payments(43).isEmpty());
    EXPECT_EQ(screenLines(), 1);

    before = int(port->writes.size());
    zbirPaid(800, 800);
    EXPECT_EQ(commandsFrom(before), QList<int>{End});
    EXPECT_EQ(bill(43), "1|0|0|0|800");
    EXPECT_EQ(payments(43), QStringList{"1|0|800"});
}

// The answer to the sales screen's sign-on: code 2 takes a refusal as a refused bill step,
// code 3 ignores it and shows nothing.
TEST_P(MirastBill, RefusedSignOnOfTheScreen)
{
    refusingPort->refuseNext(SignOn, 0);
    if (code() == 2)
        expectError(saleError, &TDialog::BtnErrOk);
    openScreen();
    EXPECT_EQ(link.ignoreNextAck, code() == 2 ? 1 : 0);
    EXPECT_EQ(int(service.shown().size()), code() == 2 ? 1 : 0);
    EXPECT_EQ(link.stepIndex, code() == 2 ? 1 : 0);
    EXPECT_TRUE(screen.unos.enabled());
    EXPECT_EQ(count("RACUNI"), 2);
}

// A table bill: the header, each line and the cheque are sent on the answer to the record
// before; the end record goes as the end command, whose answer finishes the bill. The cash
// part is set on the bill, not booked as a RATE row; the emptied table is freed.
class MirastTableBill : public MirastBill {
protected:
    void SetUp() override
    {
        MirastBill::SetUp();
        Database db;
        db.open(int(kind()), dir.path());
        db.execute("INSERT INTO STOST (RBR, BRSTOLA, SIFRA, NAZIV, STOPA, CENA, KOLICINA, IZNOS, STORNO, TURA) "
                   "VALUES (3, 3, '1', 'HLEB', 0, 50, 1, 50, 0, 1)");
        dm.stost.requery();
        openTableBill();
        auto& s = link.StavkeRacuna;
        s[1] = tableLine(1, "1", "HLEB", 50);
        s[2] = tableLine(2, "7", "PICA CAPRICIOSA", 800);
        s[3] = tableLine(3, "1", "HLEB", 50);
        s[4].vrsta = 300;
        s[4].nacinPlacanja = 1;
        s[4].iznosPlacanja = 100;
        s[5].vrsta = -1;
        s[5].gotovina = 800;
    }

    void sendTable()
    {
        first = int(port->writes.size());
        runEvent([this] {
            link.stepIndex = 0;
            link.checkIndex = 1;
            link.saleInProgress = 1;
            check.Provera(link.StavkeRacuna[1]);
        });
        settle(2000);
    }

    QStringList tableLines() const { return rows("SELECT RBR FROM STOST WHERE BRSTOLA=3 ORDER BY RBR"); }
    int waiter() const { return stored("SELECT SIFKONOB FROM STOLOVI WHERE BRSTOLA=3").toInt(); }

    int first = 0;
};

TEST_P(MirastTableBill, SixAnswersFinishTheBill)
{
    sendTable();
    EXPECT_EQ(commandsFrom(first), (QList<int>{SignOn, Sale, Sale, Sale, Payment, End}));
    EXPECT_EQ(link.stepIndex, 6);
    EXPECT_EQ(rows("SELECT STATUS, BRSTOLA, SIFOPER, CEK, KARTICA, GOTOVINA FROM RACUNI WHERE BROJ=42 AND GODINA=2025"),
              QStringList{"1|3|2|100|0|800"});
    EXPECT_EQ(payments(42), (QStringList{"1|1|100", "2|0|800"}));
    EXPECT_EQ(count("prodato"), 3);
    EXPECT_TRUE(tableLines().isEmpty());
    EXPECT_EQ(waiter(), -1);
    EXPECT_EQ(link.endSent, 0);
    EXPECT_EQ(link.endAcknowledged, 0);
    EXPECT_EQ(state.BrojRacuna, 43);
    EXPECT_TRUE(service.shown().isEmpty());
}

// The second line refused and given up, or the payment refused and stopped: the device's
// receipt is voided, line by line, and ended; the bill is voided in the books and every line
// stays on the table, which stays held.
TEST_P(MirastTableBill, RefusedLineGivenUp)
{
    device->state().articles.erase(7);
    expectError(saleError, &TDialog::BtnErrOk);
    sendTable();
    EXPECT_EQ(service.last().buttons, (QStringList{"Nastavi", "Zaustavi", "Ponovi"}));
    EXPECT_FALSE(link.dialogs.Dialog.BtnErrStop.visible());
    EXPECT_EQ(commandsFrom(first), (QList<int>{SignOn, Sale, Sale, Void, End}));
    EXPECT_EQ(stored("SELECT STATUS FROM RACUNI WHERE BROJ=42 AND GODINA=2025").toInt(), 1);
    EXPECT_EQ(rows("SELECT sifra, prodato FROM prodato ORDER BY rbr"), (QStringList{"1|1", "1|-1"}));
    EXPECT_EQ(tableLines(), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(waiter(), 2);
    EXPECT_EQ(state.BrojRacuna, 43);
    EXPECT_TRUE(device->state().journal.last().receipt.total() == 0);
}

TEST_P(MirastTableBill, RefusedLineStopped)
{
    refusingPort->refuseNext(Payment, 0);
    expectError(saleError, &TDialog::BtnErrStop);
    sendTable();
    EXPECT_EQ(commandsFrom(first), (QList<int>{SignOn, Sale, Sale, Sale, Payment, Void, Void, Void, End}));
    EXPECT_EQ(tableLines(), (QStringList{"1", "2", "3"}));
    EXPECT_TRUE(payments(42).isEmpty());
    EXPECT_EQ(count("prodato"), 6);
    EXPECT_EQ(stored("SELECT STATUS FROM RACUNI WHERE BROJ=42 AND GODINA=2025").toInt(), 1);
    EXPECT_FALSE(link.dialogs.Dialog.BtnErrStop.visible());
    for (const char* w : {"restaurant.enable", "poArtiklima.enable", "poTurama.enable"})
        EXPECT_TRUE(windows.log.contains(w)) << w;
}

// The end record refused, "Ponovi": the end command goes again, not a payment.
TEST_P(MirastTableBill, RefusedEndRecordSentAgain)
{
    refusingPort->refuseNext(End, 0);
    expectError(saleError, &TDialog::BtnRepeat);
    sendTable();
    EXPECT_EQ(commandsFrom(first), (QList<int>{SignOn, Sale, Sale, Sale, Payment, End, End}));
    EXPECT_EQ(stored("SELECT STATUS FROM RACUNI WHERE BROJ=42 AND GODINA=2025").toInt(), 1);
    EXPECT_EQ(payments(42), (QStringList{"1|1|100", "2|0|800"}));
    EXPECT_TRUE(tableLines().isEmpty());
}

// Code 3 writes an article the device lacks before the line is sold. A refused write sent
// again goes as a new frame: the next sequence byte and check bytes that match it.
using MirastSaleWrite = MirastBill;

TEST_P(MirastSaleWrite, RefusedWriteSentAgainThenSold)
{
    openScreen();
    refusingPort->refuseNext(ArticleWrite, 0);
    expectError(saleError, &TDialog::BtnRepeat);
    const int before = int(port->writes.size());
    sell("2", 1);

    ASSERT_EQ(commandsFrom(before), (QList<int>{ArticleWrite, ArticleWrite, Sale}));
    const QByteArray refused = port->writes[before];
    const QByteArray again = port->writes[before + 1];
    EXPECT_EQ(quint8(again[6]), quint8(refused[6] + 2));
    EXPECT_EQ(again.left(6), refused.left(6));
    EXPECT_EQ(again.mid(7, again.size() - 10), refused.mid(7, refused.size() - 10));
    EXPECT_TRUE(parseBinaryFrame(again).checkBytesMatch());
    EXPECT_EQ(quint8(port->writes[before + 2][6]), quint8(again[6] + 2));

    EXPECT_EQ(rows("SELECT TRIM(sifra), prodato FROM prodato WHERE brrac=42"), QStringList{"2|1"});
    ASSERT_EQ(mirror.count(), 3);
    EXPECT_EQ(mirror.at(2).KSIFRA, QStringLiteral("2"));
    EXPECT_EQ(device->state().articles.count(mirror.at(2).SIFRA), 1u);
    EXPECT_EQ(link.saleNewArticle, 0);
    EXPECT_EQ(link.awaitingReply, 0);
}

// A refused write given up: the line goes off the screen, nothing is sold or booked, and the
// next line sells as usual.
TEST_P(MirastSaleWrite, RefusedWriteGivenUp)
{
    openScreen();
    refusingPort->refuseNext(ArticleWrite, 0);
    expectError(saleError, &TDialog::BtnErrOk);
    const int before = int(port->writes.size());
    sell("2", 1);
    EXPECT_EQ(commandsFrom(before), QList<int>{ArticleWrite});
    EXPECT_EQ(service.last().buttons, (QStringList{"Nastavi", "Ponovi"}));
    EXPECT_EQ(screenLines(), 0);
    EXPECT_EQ(count("prodato"), 0);
    EXPECT_EQ(mirror.count(), 2);
    EXPECT_EQ(link.saleNewArticle, 0);

    sell("1", 1);
    EXPECT_EQ(count("prodato"), 1);
    EXPECT_EQ(screenLines(), 1);
}

INSTANTIATE_TEST_SUITE_P(Mirast, MirastSaleWrite, testing::Combine(testing::Values(3), testing::Values(DatabaseKind::Mdb)),
                         billCaseName);
INSTANTIATE_TEST_SUITE_P(Mirast, MirastBill,
                         testing::Combine(testing::Values(2, 3), testing::Values(DatabaseKind::Mdb, DatabaseKind::Dbf)),
                         billCaseName);
INSTANTIATE_TEST_SUITE_P(Mirast, MirastTableBill,
                         testing::Combine(testing::Values(2, 3), testing::Values(DatabaseKind::Mdb)), billCaseName);

} // namespace kasomir::test
