/*
 * Drives the simulated cash registers with the binary frames a sales program would send and checks
 * both the answers and the device state behind them. The helpers build article writes, openings,
 * sale lines and payments, and SimWire delivers them and hands back the answer. A bill runs from
 * opening through sale and void lines to payments, and the payment that covers the total closes it
 * and brings the receipt number. Each new request needs a new sequence byte, because an identical
 * frame counts as a repetition and is answered without being executed again.
 */
#include "SimWire.h"

#include "sim/CashRegisterSim.h"

#include "device/ArticleNames.h"
#include "device/Barcodes.h"
#include "device/Encodings.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kasomir;
using namespace kasomir::test;

namespace {

// The command bytes that differ between the models; the other commands used in these tests are the
// same for both.
struct ModelCodes {
    int model;
    quint8 sale, voidLine, payment;
};

// Model 1 gives a LumarSim and any other number a ZenroSim. The simulator is attached to the wire
// here, so the caller can exchange frames at once, and it lives on the heap so that its address
// stays the same after the return.
std::unique_ptr<CashRegisterSim> makeRegister(int model, SimWire& wire, bool fiscalised = true)
{
    std::unique_ptr<CashRegisterSim> sim;
    if (model == 1)
        sim = std::make_unique<LumarSim>(wire.clock, simOptions(fiscalised));
    else
        sim = std::make_unique<ZenroSim>(wire.clock, simOptions(fiscalised));
    wire.attach(*sim);
    return sim;
}

// The program's article write (command 0x74) of models 1 and 5.
QByteArray articleWrite(int model, int seq, int number, const char16_t* name, double price, int group, const char16_t* barcode)
{
    // The fields follow one another: number, name, barcode, two group bytes, price and four zero
    // bytes. The second group byte is the first with its lowest bit set, so group 2 is sent as 2
    // and 3.
    QByteArray data;
    writeLE16(data, 0, quint16(number));
    data += articleNameField(model, name);
    data += barcodeField(barcode, BarcodeAlignment::Right);
    data += char(group);
    data += char(group | 1);
    writeLE32(data, data.size(), encodePrice(price));
    writeLE32(data, data.size(), 0);
    return request(model, seq, 0x74, data);
}

QByteArray opening(int model, int seq)
{
    return request(model, seq, 0x01, hex("01" "65D2" "0E07"));
}

QByteArray saleLine(int model, int seq, quint8 command, int article, double quantity)
{
    // Seven zero bytes come first, then the article number at offset 7 and the quantity at offset
    // 9, both with the low byte first.
    QByteArray data(7, '\0');
    writeLE16(data, 7, quint16(article));
    writeLE32(data, 9, encodeQuantity(quantity));
    return request(model, seq, command, data);
}

QByteArray payment(int model, int seq, quint8 command, int type, const char16_t* amount)
{
    // The type is in the first byte and the second stays zero; Suma adds the amount behind them.
    QByteArray data(2, '\0');
    data[0] = char(type);
    EXPECT_TRUE(Suma(amount, 1, data));
    return request(model, seq, command, data);
}

bool acknowledged(const QByteArray& answer)
{
    // A refusal has the same command byte 0x1F and differs by 0xFF in the first data byte. The
    // frame check comes first, so a missing answer counts as not acknowledged.
    return parseBinaryFrame(answer).isComplete() && at(answer, 7) == 0x1F && at(answer, 9) != 0xFF;
}

quint32 receiptNumber(const QByteArray& answer)
{
    EXPECT_EQ(at(answer, 7), 0x1C);
    // The receipt number has its high byte first, unlike the numbers in the requests: 00 00 00 02
    // is receipt 2.
    return quint32(at(answer, 11)) << 24 | at(answer, 12) << 16 | at(answer, 13) << 8 | at(answer, 14);
}

class CashRegisterModels : public ::testing::TestWithParam<ModelCodes> {};

} // namespace

TEST(CashRegisterSim, FiscalMemoryAnswerTellsWhetherFiscalised)
{
    const QByteArray fiscalMemoryRequest = hex("AA011112345005 7F 02 0000 D8B4 0D");
    const struct {
        bool fiscalised;
        const char* identity;
    } cases[] = {
        {true, "313030323030333030" "202020202020202020"},
        {false, "FFFFFFFFFFFFFFFFFF" "FFFFFFFFFFFFFFFFFF"},
    };
    for (const auto& c : cases) {
        SimWire wire;
        auto sim = makeRegister(1, wire, c.fiscalised);
        // Length byte 0x1D is 29: 3 + 2 + 6 fixed data bytes and the 18 identity bytes, which are
        // all 0xFF on a register that is not fiscalised.
        const QByteArray expected =
            framed((QByteArray("AA011112345005 7F 1D" "123450" "0000" "000000000000") + c.identity).constData());
        EXPECT_EQ(wire.exchange(*sim, fiscalMemoryRequest).toHex(' '), expected.toHex(' ')) << c.fiscalised;
    }
}

TEST_P(CashRegisterModels, BillStepsAreAcknowledgedAndEachBillGetsTheNextReceiptNumber)
{
    const ModelCodes m = GetParam();
    SimWire wire;
    auto sim = makeRegister(m.model, wire);
    // Raised by 2 before each frame, so the requests carry 3, 5, 7 and so on, and none is taken
    // for a repetition.
    int seq = 1;
    ASSERT_EQ(at(wire.exchange(*sim, articleWrite(m.model, seq += 2, 7, u"MLEKO", 1.50, 2, u"0000000000000")), 7), 0x74);

    for (quint32 bill = 1; bill <= 2; ++bill) {
        EXPECT_TRUE(acknowledged(wire.exchange(*sim, opening(m.model, seq += 2))));
        EXPECT_TRUE(acknowledged(wire.exchange(*sim, saleLine(m.model, seq += 2, m.sale, 7, 3))));
        EXPECT_TRUE(acknowledged(wire.exchange(*sim, saleLine(m.model, seq += 2, m.voidLine, 7, 1))));
        ASSERT_TRUE(sim->state().receipt);
        // Three pieces sold less one voided leave two at 1,50, which is 300 in hundredths.
        EXPECT_EQ(sim->state().receipt->total(), 300);
        EXPECT_TRUE(acknowledged(wire.exchange(*sim, payment(m.model, seq += 2, m.payment, 2, u"1,00"))));
        // 1,00 was paid and 2,00 is still due, so this 5,00 covers the rest and closes the
        // receipt. The earlier part payment was merely acknowledged.
        const QByteArray closing = wire.exchange(*sim, payment(m.model, seq += 2, m.payment, 0, u"5,00"));
        EXPECT_EQ(receiptNumber(closing), bill);
        EXPECT_FALSE(sim->state().receipt);
    }
    EXPECT_EQ(sim->state().lastReceiptNumber, 2u);
    EXPECT_TRUE(acknowledged(wire.exchange(*sim, request(m.model, seq += 2, 0x29))));
    // Exactly one opening, from command 0x29: the two closed bills added none.
    EXPECT_EQ(sim->state().drawerOpenings, 1);
}

// The retail screen opens its bill only when it opens: the next bill begins with its first line.
TEST_P(CashRegisterModels, OperatorSignedOnGoesOnSellingAfterAClosedReceipt)
{
    const ModelCodes m = GetParam();
    SimWire wire;
    auto sim = makeRegister(m.model, wire);
    int seq = 1;
    ASSERT_EQ(at(wire.exchange(*sim, articleWrite(m.model, seq += 2, 7, u"MLEKO", 1.50, 2, u"0000000000000")), 7), 0x74);
    EXPECT_TRUE(acknowledged(wire.exchange(*sim, opening(m.model, seq += 2))));
    EXPECT_TRUE(acknowledged(wire.exchange(*sim, saleLine(m.model, seq += 2, m.sale, 7, 1))));
    EXPECT_EQ(receiptNumber(wire.exchange(*sim, payment(m.model, seq += 2, m.payment, 0, u"1,50"))), 1u);

    // A void line cannot start a bill, although the sale line after it can. This depends on the
    // earlier opening, since a sale on a device that never had one is refused.
    EXPECT_FALSE(acknowledged(wire.exchange(*sim, saleLine(m.model, seq += 2, m.voidLine, 7, 1))));
    EXPECT_TRUE(acknowledged(wire.exchange(*sim, saleLine(m.model, seq += 2, m.sale, 7, 2))));
    ASSERT_TRUE(sim->state().receipt);
    EXPECT_EQ(sim->state().receipt->total(), 300);
    EXPECT_EQ(receiptNumber(wire.exchange(*sim, payment(m.model, seq += 2, m.payment, 0, u"3,00"))), 2u);
}

TEST_P(CashRegisterModels, DeviceRefusesWhatItCannotDo)
{
    const ModelCodes m = GetParam();
    SimWire wire;
    auto sim = makeRegister(m.model, wire);
    const QByteArray unknownArticle = saleLine(m.model, 3, m.sale, 9, 1);
    // An open receipt that sold one piece of article 7 at that price (hundredths).
    const auto openWith = [&](std::int64_t price) {
        // The price is captured by value because the parameter is gone when the case runs this
        // function later.
        return [&sim, price] {
            sim->state().articles[7] = SimArticle{"MLEKO", price, 0};
            // Quantity 1000 is one piece, counted in thousandths.
            sim->state().receipt = SimReceipt{0, {{7, 1000, price, {}}}, {}};
        };
    };
    // The payment with 2^31 whole units, which no 32-bit signed amount holds.
    const auto negativeUnits = [&](QByteArray frame) {
        // The changed data is framed anew with the same sequence byte. Patching the frame in place
        // would leave wrong check bytes, and the device would ignore it instead of refusing it.
        QByteArray data = parseBinaryFrame(frame).data().toByteArray();
        writeLE32(data, 2, 0x80000000u);
        return request(m.model, quint8(frame.at(6)), m.payment, data);
    };
    struct Case {
        const char* what;
        std::function<void()> arrange;
        QByteArray frame;
        quint8 cause;
    };
    // For the line amount, the price 2147483647 is the largest signed 32-bit number, so 99999
    // pieces of it go far beyond that range.
    const Case cases[] = {
        {"sale outside a receipt", [] {}, unknownArticle, CashRegisterSim::kCauseSale},
        {"article never written", [&] { sim->state().receipt = SimReceipt{}; }, unknownArticle, CashRegisterSim::kCauseSale},
        {"payment of an empty receipt", [&] { sim->state().receipt = SimReceipt{}; }, payment(m.model, 5, m.payment, 0, u"1"), CashRegisterSim::kCauseSale},
        {"daily report due", [&] { sim->state().dailyReportDue = true; }, opening(m.model, 7), CashRegisterSim::kCauseDailyReport},
        {"paper out", [&] { sim->state().paperOut = true; }, opening(m.model, 9), CashRegisterSim::kCausePaper},
        {"quantity beyond the device", openWith(150), saleLine(m.model, 11, m.sale, 7, 100000), CashRegisterSim::kCauseRange},
        {"line amount beyond the device", openWith(2147483647), saleLine(m.model, 13, m.sale, 7, 99999), CashRegisterSim::kCauseRange},
        {"payment beyond the device", openWith(150), negativeUnits(payment(m.model, 15, m.payment, 0, u"1")), CashRegisterSim::kCauseRange},
    };
    for (const Case& c : cases) {
        // Cleared before arranging, or a report due or missing paper from one case would be the
        // cause of refusal in the next.
        sim->state() = DeviceState{};
        c.arrange();
        const QByteArray answer = wire.exchange(*sim, c.frame);
        EXPECT_EQ(at(answer, 7), 0x1F) << c.what;
        EXPECT_EQ(at(answer, 9), 0xFF) << c.what;
        EXPECT_EQ(at(answer, 10), c.cause) << c.what;
    }
}

// The name function gives test names such as Model1 and Model5.
INSTANTIATE_TEST_SUITE_P(Models, CashRegisterModels,
                         ::testing::Values(ModelCodes{1, 0x0B, 0x0C, 0x15}, ModelCodes{5, 0x05, 0x06, 0x13}),
                         [](const auto& info) { return "Model" + std::to_string(info.param.model); });

TEST(CashRegisterSim, ArticleReadGivesBackWhatWasWritten)
{
    SimWire wire;
    auto sim = makeRegister(1, wire);
    wire.exchange(*sim, articleWrite(1, 3, 12, u"ЧАЈ [1]", 12.35, 3, u"8600000000017"));
    const QByteArray answer = wire.exchange(*sim, request(1, 5, 0x73, hex("0C00")));
    ASSERT_EQ(at(answer, 7), 0x73);
    // The 56 data bytes start at offset 9 of the answer: number at 9, name at 11, barcode at 48,
    // group in the low half of byte 55 and price at 57, where 12.35 reads as 1235.
    ASSERT_EQ(at(answer, 8), 56);
    EXPECT_EQ(answer.mid(9, 2), hex("0C00"));
    EXPECT_EQ(answer.mid(11, 36), articleNameField(1, u"ЧАЈ [1]").left(36));
    EXPECT_EQ(answer.mid(48, 7), BarkodToBCD(u"8600000000017"));
    EXPECT_EQ(at(answer, 55) & 0x0F, 3);
    EXPECT_EQ(readLE32(answer, 57), 1235u);

    // An article that was never written is still answered, with a name field filled with 0xFF.
    const QByteArray never = wire.exchange(*sim, request(1, 7, 0x73, hex("0D00")));
    EXPECT_EQ(never.mid(11, 36), QByteArray(36, char(0xFF)));

    // Before the daily report the write is answered but the table keeps the article.
    sim->state().dailyReportDue = true;
    // The command byte is that of an accepted write, so the table has to be checked to see that
    // nothing changed.
    EXPECT_EQ(at(wire.exchange(*sim, articleWrite(1, 9, 12, u"", 0, 0, u"0000000000000")), 7), 0x74);
    EXPECT_EQ(sim->state().articles.count(12), 1u);
}

TEST(CashRegisterSim, RepeatedFrameIsAnsweredAgainWithoutExecutingTwice)
{
    SimWire wire;
    auto sim = makeRegister(1, wire);
    wire.exchange(*sim, articleWrite(1, 3, 7, u"HLEB", 2.00, 0, u"0000000000000"));
    wire.exchange(*sim, opening(1, 5));
    const QByteArray sale = saleLine(1, 7, 0x0B, 7, 1);
    // The sale is executed and just its answer is dropped, so the program's retry must not add a
    // second line.
    sim->faults().lostAnswers = 1;
    EXPECT_TRUE(wire.exchange(*sim, sale).isEmpty());
    EXPECT_TRUE(acknowledged(wire.exchange(*sim, sale)));
    EXPECT_EQ(sim->state().receipt->lines.size(), 1);

    const QByteArray closing = payment(1, 9, 0x15, 0, u"2");
    const QByteArray first = wire.exchange(*sim, closing);
    // Byte for byte the same closing answer, receipt number included, although no receipt is open
    // any more.
    EXPECT_EQ(wire.exchange(*sim, closing), first);
    EXPECT_EQ(sim->state().lastReceiptNumber, 1u);

    // The same command with a new sequence byte is a new request.
    EXPECT_TRUE(acknowledged(wire.exchange(*sim, opening(1, 11))));
    EXPECT_TRUE(acknowledged(wire.exchange(*sim, saleLine(1, 13, 0x0B, 7, 1))));
    EXPECT_TRUE(acknowledged(wire.exchange(*sim, saleLine(1, 15, 0x0B, 7, 1))));
    EXPECT_EQ(sim->state().receipt->lines.size(), 2);
}

TEST(CashRegisterSim, ModelFiveLeavesPrinterModeWithoutAnswer)
{
    SimWire wire;
    auto sim = makeRegister(5, wire);
    const QByteArray leave = binaryFrame({5, 0x11}, kFactory, 3, 0x1F, {});
    EXPECT_TRUE(wire.exchange(*sim, leave).isEmpty());
    // The count shows that the request was carried out and that the silence does not come from a
    // rejected frame.
    EXPECT_EQ(sim->executedRequests(), 1);
}
