/*
 * Drives a simulated model 4 printer through receipts, free-text documents, voids, refusals and a
 * power loss, on a virtual clock. Tests send frames through the wire and check both the answer
 * bytes and the simulator's own state, which some of them also set directly to create a condition.
 * A binary answer has the result at offset 9, the printer's state at 10, a four-byte error code at
 * 11, the command it answers at 15, an article number at 16 and, in a status report, the last
 * receipt number at 21. The error code is stored high byte first, the numbers low byte first. A
 * sale needs an open receipt, or a sign-on when the first line is what opens it.
 */
#include "SimWire.h"

#include "sim/PrinterSim.h"

#include "device/ArticleNames.h"
#include "device/Barcodes.h"
#include "device/Encodings.h"

#include <QtEndian>

#include <gtest/gtest.h>

using namespace kasomir;
using namespace kasomir::test;

namespace {

// Unlike a model 2 sale line, this one brings its own barcode, name and price. The seven barcode
// bytes follow the two of the article number, so the quantity lands at offset 9. Article number 0
// asks the printer to create the article and assign a number.
QByteArray saleLine(int seq, int article, const char16_t* name, double quantity, double price)
{
    QByteArray data;
    writeLE16(data, 0, quint16(article));
    data += BarkodToBCD(u"8600000000017");
    writeLE32(data, data.size(), encodeQuantity(quantity));
    data += articleNameField(4, name);
    writeLE32(data, data.size(), encodePrice(price));
    data += char(1);
    data += char(1);
    return request(4, seq, 0x03, data);
}

QByteArray cashPayment(int seq, const char16_t* amount)
{
    QByteArray data(1, '\0');
    // The leading zero byte stays in place and the amount is added behind it, from offset 1.
    EXPECT_TRUE(Suma(amount, 0, data));
    return request(4, seq, 0x09, data);
}

quint32 receiptNumber(const QByteArray& status) { return readLE32(status, 21); }

} // namespace

TEST(PrinterSim, InfoAnswerTellsWhetherFiscalised)
{
    for (bool fiscalised : {true, false}) {
        SimWire wire;
        PrinterSim sim(wire.clock, simOptions(fiscalised));
        wire.attach(sim);
        // The answer repeats the factory number as text from offset 3, and the byte at 79 alone
        // tells the two cases apart.
        const QByteArray info = wire.exchange(sim, hex("5F 20 00 0D"));
        ASSERT_EQ(info.size(), 84);
        EXPECT_EQ(info.left(9), hex("5F 20 50") + QByteArray("123450"));
        EXPECT_EQ(at(info, 79), fiscalised ? 0xCC : 0x00);
        EXPECT_EQ(at(info, 83), 0x0D);
    }
}

TEST(PrinterSim, BillIsOpenedAndClosedWithAStatusReportCarryingTheReceiptNumber)
{
    SimWire wire;
    PrinterSim sim(wire.clock, simOptions());
    wire.attach(sim);
    const QByteArray status = wire.exchange(sim, request(4, 3, 0x0D));
    // The complete idle report: accepted, state 0, no error, answering command 0D, with article
    // and receipt number still zero. The length 0x10 counts the 16 bytes from the result to the
    // receipt number.
    EXPECT_EQ(status.toHex(' '),
              framed("AA0401123450 03 20 10  FF 00 00000000 0D 0000 000000 00000000").toHex(' '));

    int seq = 3;
    for (quint32 bill = 1; bill <= 2; ++bill) {
        const QByteArray opened = wire.exchange(sim, request(4, seq += 2, 0x01, hex("01")));
        EXPECT_EQ(at(opened, 9), 0xFF);
        EXPECT_EQ(at(opened, 10), PrinterSim::ReceiptOpen);
        EXPECT_EQ(at(opened, 15), 0x01);

        // The first bill sends article 0 and the printer assigns number 1; the second bill sells
        // that same article by its number. Both answers therefore name article 1, but only the
        // first has command 0x22.
        const QByteArray sold = wire.exchange(sim, saleLine(seq += 2, bill == 1 ? 0 : 1, u"SENDVIC", 2, 150));
        EXPECT_EQ(at(sold, 9), 0xFF);
        EXPECT_EQ(at(sold, 7), bill == 1 ? 0x22 : 0x20) << "the first sale creates the article";
        EXPECT_EQ(at(sold, 24), bill == 1 ? 0x07 : 0x00);
        EXPECT_EQ(readLE16(sold, 16), 1);

        // 500 covers the 300 due for two at 150, so the state moves on to paid.
        EXPECT_EQ(at(wire.exchange(sim, cashPayment(seq += 2, u"500")), 10), PrinterSim::Paid);

        // The end is fed by hand because exchange would join both answers into one array. The
        // steps of 19, 1 and 20 ms show the acknowledgement arriving at exactly 20 ms and the
        // status report by 40 ms, each as a chunk of its own.
        wire.chunks.clear();
        sim.feed(request(4, seq += 2, 0x0B));
        wire.clock.advance(19);
        EXPECT_TRUE(wire.chunks.isEmpty());
        wire.clock.advance(1);
        ASSERT_EQ(wire.chunks.size(), 1);
        EXPECT_EQ(at(wire.chunks[0], 15), 0x0B);
        EXPECT_EQ(at(wire.chunks[0], 10), PrinterSim::Ready);
        wire.clock.advance(20);
        ASSERT_EQ(wire.chunks.size(), 2) << "the status report follows the acknowledgement";
        EXPECT_EQ(at(wire.chunks[1], 15), 0x0D);
        EXPECT_EQ(receiptNumber(wire.chunks[1]), bill);
    }
    EXPECT_EQ(at(wire.exchange(sim, cashPayment(seq += 2, u"1")), 9), 0x00) << "no receipt open";
}

// Whether the sign-on opens the receipt is the printer's: by default it does, and a free-text
// document waits for the receipt's end; with receiptOnFirstLine the printer stays ready after
// the sign-on, prints the document, and the first sale line opens the receipt.
TEST(PrinterSim, AFreeTextDocumentAfterTheSignOnFollowsWhetherTheSignOnOpensTheReceipt)
{
    for (bool onFirstLine : {false, true}) {
        SCOPED_TRACE(onFirstLine ? "receipt on the first line" : "receipt on the sign-on");
        SimWire wire;
        SimOptions options = simOptions();
        options.receiptOnFirstLine = onFirstLine;
        PrinterSim sim(wire.clock, options);
        wire.attach(sim);
        int seq = 3;
        const QByteArray signedOn = wire.exchange(sim, request(4, seq += 2, 0x01, hex("01")));
        EXPECT_EQ(at(signedOn, 10), onFirstLine ? PrinterSim::Ready : PrinterSim::ReceiptOpen);

        const QByteArray begun = wire.exchange(sim, request(4, seq += 2, 0x07));
        // The same command is accepted while the printer is ready and refused once a receipt is
        // open.
        EXPECT_EQ(at(begun, 9), onFirstLine ? 0xFF : 0x00);
        if (onFirstLine) {
            EXPECT_EQ(at(wire.exchange(sim, request(4, seq += 2, 0x05, QByteArray(33, 'A'))), 9), 0xFF);
            wire.chunks.clear();
            sim.feed(request(4, seq += 2, 0x06));
            // 40 ms is enough for both answers, the acknowledgement and the status report behind
            // it.
            wire.clock.advance(40);
            ASSERT_EQ(wire.chunks.size(), 2) << "the end and the status report";
            EXPECT_EQ(at(wire.chunks[1], 10), PrinterSim::Ready);
        } else {
            EXPECT_EQ(qFromBigEndian<quint32>(begun.constData() + 11), PrinterSim::kWrongState);
        }

        // With the receipt opened by the sign-on this is simply its first line; in the other mode
        // the line itself opens the receipt, after the document has ended.
        const QByteArray sold = wire.exchange(sim, saleLine(seq += 2, 0, u"SENDVIC", 1, 150));
        EXPECT_EQ(at(sold, 9), 0xFF) << "the operator is still signed on";
        EXPECT_EQ(at(sold, 10), PrinterSim::ReceiptOpen);
    }
}

TEST(PrinterSim, AVoidLineMustNameTheSaleLinesBarcode)
{
    // The barcode fills offsets 2 to 8, which fixes the quantity at 9 and the price at 13.
    const auto voidLine = [](int seq, const char16_t* barcode, double quantity) {
        QByteArray data;
        writeLE16(data, 0, 1);
        data += BarkodToBCD(barcode);
        writeLE32(data, 9, encodeQuantity(quantity));
        writeLE32(data, 13, encodePrice(150));
        data += char(1);
        return request(4, seq, 0x04, data);
    };
    struct Case {
        const char* name;
        const char16_t* barcode;
        double quantity;
        bool accepted;
    };
    // The sale is for two under barcode 8600000000017. Voiding two matches it, three exceeds it,
    // and 101 fails on the barcode although its quantity of one would fit.
    for (const Case c : {Case{"the sale's barcode", u"8600000000017", 2, true},
                         Case{"more than was sold", u"8600000000017", 3, false},
                         Case{"the article code instead", u"101", 1, false}}) {
        SCOPED_TRACE(c.name);
        SimWire wire;
        PrinterSim sim(wire.clock, simOptions());
        wire.attach(sim);
        wire.exchange(sim, request(4, 1, 0x01, hex("01")));
        wire.exchange(sim, saleLine(3, 1, u"SENDVIC", 2, 150));
        const QByteArray answer = wire.exchange(sim, voidLine(5, c.barcode, c.quantity));
        EXPECT_EQ(at(answer, 9), c.accepted ? 0xFF : 0x00);
        if (!c.accepted) {
            EXPECT_EQ(qFromBigEndian<quint32>(answer.constData() + 11), PrinterSim::kVoidNotFound);
        }
        // Quantities are kept in thousandths: an accepted void takes 2000 down to 0, a refused one
        // leaves the 2000 untouched.
        EXPECT_EQ(sim.state().receipt->soldQuantity(1), c.accepted ? 0 : 2000);
    }
}

TEST(PrinterSim, LinesAndPaymentsBeyondItsFieldsAreRefused)
{
    QByteArray tooMuchCash(1, '\0');
    // One more than the largest signed 32-bit number, written directly because it stands for an
    // amount the printer must refuse.
    writeLE32(tooMuchCash, 1, 0x80000000u);
    tooMuchCash += '\0';
    // Quantity, line amount and payment each go over a limit on their own. In the second case
    // 99999 is below the refused quantity and the price is 2147483647 hundredths, the signed
    // 32-bit maximum, so it is their product that is too large.
    const struct {
        const char* name;
        QByteArray frame;
    } cases[] = {
        {"quantity", saleLine(5, 1, u"SENDVIC", 100000, 1.5)},
        {"line amount", saleLine(7, 1, u"SENDVIC", 99999, 21474836.47)},
        {"payment", request(4, 9, 0x09, tooMuchCash)},
    };
    SimWire wire;
    PrinterSim sim(wire.clock, simOptions());
    wire.attach(sim);
    wire.exchange(sim, request(4, 1, 0x01, hex("01")));
    // An ordinary line first, so the checks at the end can show that the refusals added nothing to
    // the receipt and did not drop what it held.
    wire.exchange(sim, saleLine(3, 1, u"SENDVIC", 2, 1.5));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray answer = wire.exchange(sim, c.frame);
        EXPECT_EQ(at(answer, 9), 0x00);
        EXPECT_EQ(qFromBigEndian<quint32>(answer.constData() + 11), PrinterSim::kAmountTooLarge);
    }
    EXPECT_EQ(sim.state().receipt->lines.size(), 1);
    EXPECT_TRUE(sim.state().receipt->payments.isEmpty());
}

TEST(PrinterSim, PaperOutRefusesStatusAndPrintingUntilCleared)
{
    SimWire wire;
    PrinterSim sim(wire.clock, simOptions());
    wire.attach(sim);
    sim.state().paperOut = true;
    for (quint8 command : {0x0D, 0x01}) {
        const QByteArray refused = wire.exchange(sim, request(4, 3 + command, command, command == 1 ? hex("01") : QByteArray()));
        EXPECT_EQ(at(refused, 9), 0x00);
        // Offset 14 is the lowest byte of the error code, as the code is sent high byte first.
        EXPECT_EQ(at(refused, 14), 0x08) << "paper bit";
    }
    EXPECT_EQ(at(wire.exchange(sim, request(4, 9, 0x15, hex("6400"))), 9), 0xFF) << "the drawer needs no paper";
    // Clearing the flag is all it takes: the same sign-on that was refused is accepted without a
    // restart.
    sim.state().paperOut = false;
    EXPECT_EQ(at(wire.exchange(sim, request(4, 11, 0x01, hex("01"))), 9), 0xFF);
}

TEST(PrinterSim, TextRequestsForOperatorsAndArticles)
{
    SimWire wire;
    PrinterSim sim(wire.clock, simOptions());
    wire.attach(sim);
    const QByteArray op = wire.exchange(sim, hex("5F 90 01 01 0D"));
    EXPECT_EQ(op.mid(0, 4), hex("5F 90 21 01"));
    // The length is passed because the text contains a zero byte; without it the array would stop
    // at ten characters and the terminator after the name would go unchecked.
    EXPECT_EQ(op.mid(4, 11), QByteArray("OPERATER 1\0", 11));
    // Operator 5 does not exist but is still answered, with FF FF where the name would start.
    // Number 0x41 gets an error frame instead, which repeats the command 90.
    EXPECT_EQ(wire.exchange(sim, hex("5F 90 01 05 0D")).mid(4, 2), hex("FFFF"));
    EXPECT_EQ(wire.exchange(sim, hex("5F 90 01 41 0D")), hex("5F F5 03 90 00 10 0D"));

    // Numbers 2 and 7 leave gaps, so the walk has to find the next stored article and cannot just
    // count up. Prices are in hundredths here as on the wire.
    sim.state().articles[2] = {"A", 30000, 1, BarkodToBCD(u"1")};
    sim.state().articles[7] = {"B", 100, 0, BarkodToBCD(u"2")};
    const QByteArray first = wire.exchange(sim, hex("5F 82 02 01 00 0D"));
    EXPECT_EQ(readLE16(first, 3), 2);
    EXPECT_EQ(readLE32(first, 39), 30000u);
    EXPECT_EQ(at(first, 44), 1);
    // This request names no article: the simulator remembers where the last answer stopped, so the
    // order of these calls matters. Number 0 marks the end.
    EXPECT_EQ(readLE16(wire.exchange(sim, hex("5F 84 00 0D")), 3), 7);
    EXPECT_EQ(readLE16(wire.exchange(sim, hex("5F 84 00 0D")), 3), 0) << "no further article";
}

// A power loss with a receipt open: the answer on its way is lost, the printer comes back ready
// with the receipt gone and its counters and journal as they were; the next sign-on opens a
// receipt that closes under the next number.
TEST(PrinterSim, APowerLossDropsTheOpenReceiptAndKeepsTheCounters)
{
    SimWire wire;
    PrinterSim sim(wire.clock, simOptions());
    wire.attach(sim);
    int seq = 3;
    wire.exchange(sim, request(4, seq += 2, 0x01, hex("01")));
    wire.exchange(sim, saleLine(seq += 2, 0, u"SENDVIC", 1, 150));
    wire.exchange(sim, request(4, seq += 2, 0x0B));
    wire.clock.advance(40);
    // The receipt reached the journal without a payment, so an end needs only the sale line before
    // it.
    ASSERT_EQ(sim.state().journal.size(), 1);

    wire.exchange(sim, request(4, seq += 2, 0x01, hex("01")));
    wire.chunks.clear();
    // Fed without advancing the clock, so the answer is still pending when the power goes. The 100
    // ms that follow are far longer than the usual 20 ms delay and would reveal a late answer.
    sim.feed(saleLine(seq += 2, 1, u"SENDVIC", 2, 150));
    sim.powerLoss();
    wire.clock.advance(100);
    EXPECT_TRUE(wire.chunks.isEmpty()) << "the answer died with the power";
    EXPECT_FALSE(sim.state().receipt.has_value());

    const QByteArray status = wire.exchange(sim, request(4, seq += 2, 0x0D));
    EXPECT_EQ(at(status, 10), PrinterSim::Ready);
    EXPECT_EQ(receiptNumber(status), 1u);
    // The same line as before the loss is now refused, which shows that the sign-on was lost
    // together with the receipt.
    const QByteArray sold = wire.exchange(sim, saleLine(seq += 2, 1, u"SENDVIC", 2, 150));
    EXPECT_EQ(at(sold, 9), 0x00) << "no receipt is open";
    EXPECT_EQ(qFromBigEndian<quint32>(sold.constData() + 11), PrinterSim::kWrongState);

    EXPECT_EQ(at(wire.exchange(sim, request(4, seq += 2, 0x01, hex("01"))), 10), PrinterSim::ReceiptOpen);
    // Three pieces here against two in the lost receipt, so the 3000 in the journal can only come
    // from this line.
    wire.exchange(sim, saleLine(seq += 2, 1, u"SENDVIC", 3, 150));
    wire.chunks.clear();
    sim.feed(request(4, seq += 2, 0x0B));
    wire.clock.advance(40);
    ASSERT_EQ(wire.chunks.size(), 2);
    EXPECT_EQ(receiptNumber(wire.chunks[1]), 2u);
    ASSERT_EQ(sim.state().journal.size(), 2);
    EXPECT_EQ(sim.state().journal[1].receipt.lines.size(), 1);
    EXPECT_EQ(sim.state().journal[1].receipt.lines[0].quantity, 3000);
}
