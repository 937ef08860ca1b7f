/*
 * Drives a simulated model 2 device through whole exchanges and checks its answers byte by byte.
 * The helpers build request frames; the wire feeds them in, advances a virtual clock and returns
 * what came back, so no test waits on real time. In a binary answer offset 6 holds the sequence
 * byte, 7 the command, 8 the data length and 9 the first data byte, which in a plain
 * acknowledgement is 0xFF for accepted and 0x00 for refused. Text frames start with 5F and carry
 * no sequence byte.
 */
#include "SimWire.h"

#include "sim/MirastSim.h"

#include "device/ArticleNames.h"
#include "device/Barcodes.h"
#include "device/Encodings.h"

#include <gtest/gtest.h>

using namespace kasomir;
using namespace kasomir::test;

namespace {

const QByteArray kEnterProgramming = hex("5F 00 02 02 11 0D");
const QByteArray kStatus = hex("5F 20 00 0D");
const QByteArray kLeaveProgramming = hex("5F 10 00 0D");

QByteArray logOn(int seq)
{
    QByteArray data(25, '\0');
    data[0] = 1;
    data[1] = data[2] = char(100);
    data[20] = char(0xE9);
    data[21] = 1;
    data[22] = 1;
    data[23] = 8;
    return request(2, seq, 0x01, data);
}

QByteArray binaryArticleWrite(int seq, int number, const char16_t* name, const char16_t* price, int group)
{
    QByteArray data;
    writeLE16(data, 0, quint16(number));
    data += articleNameField(3, name);
    data += '\0';
    data += char(group);
    // The amount starts one byte past the index given, so size minus one puts the price directly
    // behind the group byte.
    EXPECT_TRUE(Suma(price, data.size() - 1, data));
    data += barcodeField(u"0000000000000", BarcodeAlignment::Left);
    return request(2, seq, 0x15, data);
}

// The line carries no price, so the article must have been written first. Bytes 2 to 8 stay zero,
// which leaves the quantity at offset 9.
QByteArray saleLine(int seq, quint8 command, int article, double quantity)
{
    QByteArray data(18, '\0');
    writeLE16(data, 0, quint16(article));
    writeLE32(data, 9, encodeQuantity(quantity));
    return request(2, seq, command, data);
}

QByteArray payment(int seq, int type, const char16_t* amount)
{
    QByteArray data(49, '\0');
    data[0] = char(type);
    // Index 43 puts the amount at offset 44, the place the bill test later overwrites by hand.
    EXPECT_TRUE(Suma(amount, 43, data));
    return request(2, seq, 0x09, data);
}

// The one-byte answer to a request: command 0x20, length 01 and the result, under the request's
// own sequence number in two hex digits.
QByteArray generic(int seq, const char* result)
{
    return framed((QByteArray("AA0211123450") + QByteArray::number(seq, 16).rightJustified(2, '0') + "2001" + result).constData());
}

} // namespace

TEST(MirastSim, CurrentFirmwareAnswersTheBinaryStartUpAndArticleRead)
{
    // The simulator runs on the wire's clock and writes into its chunk list, so the wire is
    // declared first and destroyed last.
    SimWire wire;
    MirastSim sim(wire.clock, simOptions());
    wire.attach(sim);
    EXPECT_EQ(wire.exchange(sim, logOn(7)).toHex(' '), generic(7, "FF").toHex(' '));
    const QByteArray fm = wire.exchange(sim, request(2, 9, 0x18));
    EXPECT_EQ(at(fm, 7), 0x19);
    const QByteArray article = wire.exchange(sim, request(2, 11, 0x14, hex("0100")));
    ASSERT_EQ(at(article, 7), 0x16);
    EXPECT_EQ(article.size(), 66);
    EXPECT_EQ(article.mid(9, 2), hex("0100"));

    // Not fiscalised: the binary log-on is refused.
    SimWire other;
    MirastSim notFiscalised(other.clock, simOptions(false));
    other.attach(notFiscalised);
    EXPECT_EQ(other.exchange(notFiscalised, logOn(7)), generic(7, "00"));
}

TEST(MirastSim, OlderFirmwareStartsInTheTextProtocolAndRefusesTheBinaryArticleRead)
{
    for (bool fiscalised : {true, false}) {
        SimWire wire;
        MirastSim sim(wire.clock, simOptions(fiscalised), true);
        wire.attach(sim);
        // In the text protocol a binary log-on gets silence, not a refusal.
        EXPECT_TRUE(wire.exchange(sim, logOn(7)).isEmpty());
        EXPECT_EQ(wire.exchange(sim, kEnterProgramming), hex("5F 00 00 0D"));
        EXPECT_TRUE(sim.programmingMode());
        const QByteArray status = wire.exchange(sim, kStatus);
        // 0x50 announces 80 data bytes; with three bytes of head and the closing 0D that makes 84.
        ASSERT_EQ(status.size(), 84);
        EXPECT_EQ(status.left(3), hex("5F 20 50"));
        EXPECT_EQ(at(status, 79), fiscalised ? 0xCC : 0x00);
        EXPECT_EQ(wire.exchange(sim, kLeaveProgramming), kLeaveProgramming);
        EXPECT_FALSE(sim.programmingMode());

        // Main menu log-on, then the binary article read that tells the protocol.
        EXPECT_EQ(at(wire.exchange(sim, logOn(9)), 9), fiscalised ? 0xFF : 0x00);
        EXPECT_EQ(wire.exchange(sim, request(2, 11, 0x14, hex("0100"))), generic(11, "00"));
    }
}

TEST(MirastSim, TextArticleWriteIsReadBackInProgrammingMode)
{
    SimWire wire;
    MirastSim sim(wire.clock, simOptions(), true);
    wire.attach(sim);
    QByteArray data;
    // Text frames carry the article number high byte first, so 300 is 01 2C; the binary article
    // write has it low byte first.
    writeBE16(data, 0, 300);
    data += articleNameField(2, u"SOK OD JABUKE I BOROVNICE 1L");
    writeLE32(data, data.size(), encodePrice(10.5));
    data += char(1);
    data += barcodeField(u"8600000000017", BarcodeAlignment::Left, NoBarcodeMatch::Exact);
    const QByteArray write = textFrame(0x85, data);
    // Number 2, name field 38, price 4, group 1 and barcode 7 make 52 data bytes, plus three of
    // head and one end byte. The read answer has the same layout.
    ASSERT_EQ(write.size(), 56);

    EXPECT_TRUE(wire.exchange(sim, write).isEmpty()) << "outside programming mode";
    wire.exchange(sim, kEnterProgramming);
    EXPECT_EQ(wire.exchange(sim, write), hex("5F 85 00 0D"));
    const QByteArray read = wire.exchange(sim, hex("5F 80 02 01 2C 0D"));
    ASSERT_EQ(read.size(), 56);
    EXPECT_EQ(read.mid(3, 2), hex("012C"));
    EXPECT_EQ(read.mid(5, 18), QByteArray("SOK OD JABUKE I BO"));
    EXPECT_EQ(read.mid(23, 10), QByteArray("ROVNICE 1L"));
    // Prices travel in hundredths: 10.5 becomes 1050.
    EXPECT_EQ(readLE32(read, 43), 1050u);
    EXPECT_EQ(at(read, 47), 1);
    EXPECT_EQ(read.mid(48, 7), BarkodToBCDLevo(u"8600000000017"));

    // With the daily report due, the same write that was just accepted is answered with FD in
    // place of its own command.
    sim.state().dailyReportDue = true;
    EXPECT_EQ(wire.exchange(sim, write), hex("5F FD 00 0D"));
}

TEST(MirastSim, BillStepsAreAcknowledgedAndTheEndClosesTheReceipt)
{
    SimWire wire;
    MirastSim sim(wire.clock, simOptions());
    wire.attach(sim);
    int seq = 1;
    EXPECT_EQ(at(wire.exchange(sim, binaryArticleWrite(seq += 2, 5, u"KAFA", u"120,50", 0)), 9), 0xFF);
    for (quint32 bill = 1; bill <= 2; ++bill) {
        // A braced list is evaluated left to right, so the sequence numbers rise in sending order.
        // Two sold at 120,50 less one voided leave 120,50; the end is acknowledged although only
        // 20,00 was paid.
        for (const QByteArray& step : {logOn(seq += 2), saleLine(seq += 2, 0x03, 5, 2), saleLine(seq += 2, 0x04, 5, 1),
                                       payment(seq += 2, 2, u"20,00"), request(2, seq += 2, 0x0B)})
            EXPECT_EQ(at(wire.exchange(sim, step), 9), 0xFF) << sim.describe(step).toStdString();
        EXPECT_FALSE(sim.state().receipt);
        EXPECT_EQ(sim.state().lastReceiptNumber, bill);
    }
    EXPECT_EQ(at(wire.exchange(sim, logOn(seq += 2)), 9), 0xFF);
    EXPECT_EQ(at(wire.exchange(sim, saleLine(seq += 2, 0x03, 5, 100000)), 9), 0x00) << "quantity beyond the device";
    EXPECT_EQ(at(wire.exchange(sim, saleLine(seq += 2, 0x03, 5, 1)), 9), 0xFF);
    QByteArray tooMuchCash = payment(seq += 2, 0, u"1");
    // Takes the data out of the finished frame, sets the amount to one more than a signed 32-bit
    // number holds and frames it again under the same sequence number, so that the check bytes
    // match and only the amount can be refused.
    tooMuchCash = request(2, seq, 0x09, [&] {
        QByteArray data = parseBinaryFrame(tooMuchCash).data().toByteArray();
        writeLE32(data, 44, 0x80000000u);
        return data;
    }());
    EXPECT_EQ(at(wire.exchange(sim, tooMuchCash), 9), 0x00) << "payment beyond the device";
    // The refused line and payment left the receipt open, so this end still succeeds; the next one
    // finds nothing to close.
    EXPECT_EQ(at(wire.exchange(sim, request(2, seq += 2, 0x0B)), 9), 0xFF);
    EXPECT_EQ(at(wire.exchange(sim, request(2, seq += 2, 0x0B)), 9), 0x00) << "no receipt to end";
    EXPECT_EQ(at(wire.exchange(sim, payment(seq += 2, 1, u"1")), 9), 0x00) << "no receipt to pay";
}
