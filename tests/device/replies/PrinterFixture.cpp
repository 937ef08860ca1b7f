/*
 * Drives a bill against the simulated fiscal printer, so tests can check how its replies are
 * handled. Events call the link, and sent() reads the resulting frames back from the port. Replies
 * come from the simulator or are built with answer() or lineAnswer() and pushed in through
 * receive(). Dialog answers must be queued before the event that opens the dialog.
 */
#include "tests/device/replies/PrinterFixture.h"

#include "core/SilentAbort.h"
#include "data/Database.h"
#include "device/Frames.h"

namespace kasomir::test {

// The tuple's int is left out of the name, so a suite that combines several ints would get
// duplicate names, which GoogleTest rejects.
std::string printerCaseName(const testing::TestParamInfo<std::tuple<int, DatabaseKind>>& info)
{
    return std::get<1>(info.param) == DatabaseKind::Dbf ? "Dbf" : "Mdb";
}

void PrinterTest::SetUp()
{
    BillTest::SetUp();
    replies.connectSales(state, OpenBillDialog::of(form5));
    replies.connectPrinterMirror(mirror, ArticleMirrorFile(dir.path()));
}

void PrinterTest::useTcp()
{
    link.attachComPort(nullptr);
    link.konekcija = 1;
    // The client is the same port object the fixture owns, so sent() keeps reading the same list
    // of writes.
    link.attachClient(port.get());
}

void PrinterTest::openScreen()
{
    runEvent([this] {
        windows.start.startStatusCheck = 1;
        link.GetStatus();
    });
    settle(2000);
}

void PrinterTest::zbir(double gotovina)
{
    racun cash;
    cash.vrsta = 300;
    cash.nacinPlacanja = 0;
    cash.iznosPlacanja = gotovina;
    cash.gotovina = gotovina;
    screen.gotovina.setText(QString::number(gotovina));
    runEvent([&] {
        link.TekucaStavka = cash;
        link.endAcknowledged = 1;
        link.endSent = 0;
        link.KrajRacuna();
    });
    settle(2000);
}

QList<int> PrinterTest::sent()
{
    // Each call moves sentSoFar to the end of the writes: with 3 writes and sentSoFar at 1 it
    // returns two commands, and the next call returns none. A bare call therefore discards earlier
    // traffic.
    QList<int> out;
    for (; sentSoFar < port->writes.size(); ++sentSoFar) {
        const QByteArray& f = port->writes.at(sentSoFar);
        out << quint8(f.at(0) == char(0x5F) ? f.at(1) : f.at(7));
    }
    return out;
}

QByteArray PrinterTest::answer(quint8 klass, quint8 result, quint8 st, quint32 mask, quint8 command, quint32 receipt) const
{
    QByteArray data(16, '\0');
    data[0] = char(result);
    data[1] = char(st);
    // The mask goes high byte first, the receipt number below low byte first: receipt 42 puts 42
    // in data[12] and zeros in data[13] to data[15].
    for (int i = 0; i < 4; ++i)
        data[2 + i] = char(mask >> (8 * (3 - i)));
    data[6] = char(command);
    for (int i = 0; i < 4; ++i)
        data[12 + i] = char(receipt >> (8 * i));
    return binaryFrame(frameAddress(4), QStringLiteral("123456"), link.frameSequence, klass, data);
}

QByteArray PrinterTest::lineAnswer(quint8 klass, quint8 result, quint8 st, quint8 command, quint16 article,
                                   quint8 flags) const
{
    QByteArray data(16, '\0');
    data[0] = char(result);
    data[1] = char(st);
    data[6] = char(command);
    // Article 99 becomes 0x63, 0x00. Bytes 2 to 5 stay zero, so a refusal built here carries no
    // error mask.
    data[7] = char(article & 0xFF);
    data[8] = char(article >> 8);
    data[15] = char(flags);
    return binaryFrame(frameAddress(4), QStringLiteral("123456"), link.frameSequence, klass, data);
}

void PrinterTest::receive(const QByteArray& bytes)
{
    runEvent([&] { link.ComPortRxChar(bytes); });
}

void PrinterTest::storeUnfinishedBill(int broj)
{
    Database db;
    db.open(int(kind()), dir.path());
    db.execute("INSERT INTO RACUNI (BROJ, GODINA, DATUM, STATUS, CEK, KARTICA, GOTOVINA) "
               "VALUES (:broj, 2025, '2025-03-05', 0, 0, 0, 0)",
               {{"broj", broj}});
    // The row was inserted through a separate Database object, so the open data set is queried
    // again to see it.
    dm.racuni.requery();
    storeLine(broj);
}

void PrinterTest::storeLine(int broj)
{
    Database db;
    db.open(int(kind()), dir.path());
    db.execute("INSERT INTO prodato (RBR, BRRAC, GODINA, DATUM, SIFRA, NAZIV, CENA, PRODATO, IZNOS, STORNO, STOPA) "
               "VALUES (900, :broj, 2025, '2025-03-05', '1', 'HLEB', 50, 2, 100, 0, 0)",
               {{"broj", broj}});
}

void PrinterTest::printerReceiptOpen(PrinterSim::State st)
{
    SimReceipt receipt;
    receipt.operatorNumber = 1;
    receipt.lines.append({1, 2000, 10000, QByteArray(7, char(0xFF))});
    // Replaces whatever receipt the simulator held, so a loop can call this for each case.
    device->state().receipt = receipt;
    printer().setPrinterState(st);
}

void PrinterTest::expectOpenBill(const QString& tekst, bool third, Button TForm5::*button)
{
    // The handler runs after this function has returned, hence the captures by value. The checks
    // are EXPECT, not ASSERT, so the button is still clicked after a mismatch.
    service.expect(QStringLiteral("TForm5"), [tekst, third, button](ModalModel& m) {
        auto& f = static_cast<TForm5&>(m);
        EXPECT_EQ(f.Tekst.text(), tekst);
        EXPECT_EQ(f.BitBtn1.caption(), QStringLiteral("Zatvori racun"));
        EXPECT_EQ(f.BitBtn2.caption(), QStringLiteral("Storniraj racun"));
        EXPECT_EQ(f.BitBtn3.visible(), third);
        if (third) {
            EXPECT_EQ(f.BitBtn3.caption(), QStringLiteral("Nastavi dalje"));
        }
        (f.*button).click();
    });
}

void PrinterTest::expectInformation(const QString& naslov, const QString& tekst)
{
    service.expect(QStringLiteral("TDialog"), [naslov, tekst](ModalModel& m) {
        auto& box = static_cast<TDialog&>(m);
        EXPECT_EQ(box.Naslov.caption(), naslov);
        EXPECT_EQ(box.tekst.text(), tekst);
        EXPECT_EQ(box.infoMode, 1);
        box.BtnOK.click();
    });
}

} // namespace kasomir::test
