/*
 * Checks the frames that make up a receipt, from opening through sale, void and payment to the
 * end, byte by byte for the five device models. Each test sets the model, sends one step and
 * compares the bytes written and the time paused on the virtual clock. The tests also pin the
 * state a step leaves for the timer and for resending: the saved frame, the retry count and the
 * receive buffer. That state belongs to the link object and lives on between steps, so tests set
 * it to a telling value first.
 */
#include "LinkFixture.h"

namespace kasomir::test {
namespace {

class BillStepsTest : public LinkTest {
protected:
    struct Step {
        QList<QByteArray> frames;
        std::int64_t pausedMs;
    };
    // Sends one step for the given model and returns what that step alone did: earlier serial
    // writes are cleared, and the pause is the difference of two clock totals. TCP writes are not
    // part of the result.
    Step step(int model, const std::function<void()>& send)
    {
        link.ModelKase = model;
        com.written.clear();
        const auto before = clock.totalPausedMs();
        EXPECT_TRUE(event(send));
        return {frames(com), clock.totalPausedMs() - before};
    }
    // Turns frames into text with one line each, so that a failed comparison shows the bytes that
    // differ.
    static std::string hexOf(const QList<QByteArray>& frames)
    {
        std::string out;
        for (const QByteArray& f : frames)
            out += f.toHex(' ').toStdString() + "\n";
        return out;
    }

    racun opening()
    {
        racun r;
        r.vrsta = 100;
        r.operater = 3;
        r.datum = QDateTime(QDate(2025, 3, 5), QTime(0, 0));
        // The date half is a placeholder; the time of day is what the frames carry, 14:07 as 0e
        // 07.
        r.vreme = QDateTime(QDate(1899, 12, 30), QTime(14, 7));
        return r;
    }
    racun sale(double kolicina, quint8 storno)
    {
        // Amounts travel as whole numbers, low byte first. A quantity of 2.5 is 2500 thousandths,
        // c4090000, and the price 12.5 is 1250 hundredths, e2040000. The 13 digits of the barcode
        // are filled up to seven bytes with a leading f.
        racun r;
        r.vrsta = 200;
        r.storno = storno;
        r.sifraKasa = 0x0102;
        r.sifra = QStringLiteral("A-7");
        r.barkod = QStringLiteral("8600123456789");
        r.kolicina = kolicina;
        r.cena = 12.5;
        r.naziv = QStringLiteral("Kafa espreso sa mlekom i slagom, velika");
        r.poreskaGrupa = 2;
        return r;
    }
    racun payment(int nacin, double iznos)
    {
        racun r;
        r.vrsta = 300;
        r.nacinPlacanja = nacin;
        r.iznosPlacanja = iznos;
        return r;
    }
};

TEST_F(BillStepsTest, Openings)
{
    racun r = opening();
    struct Case {
        int model;
        QByteArray frame;
    };
    // Models 2 and 3 get a longer opening that ends with the date and time as single bytes: e9 is
    // the low byte of 2025 (0x07e9), then 03 05 for 5 March and 0e 07 for 14:07.
    const Case cases[] = {
        {4, bin("aa0401 123456 21 01 01 03")},
        {1, bin("aa0111 123456 21 01 05 03 65d2 0e 07")},
        {5, bin("aa0111 123456 21 01 05 03 65d2 0e 07")},
        {2, bin("aa0211 123456 21 01 19 03 64 64 0000000000000000000000000000000000 e9 03 05 0e 07")},
        {3, bin("aa0211 123456 21 01 19 03 64 64 0000000000000000000000000000000000 e9 03 05 0e 07")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        // Set back before each case, because models 2 and 3 leave it at 1 and the next model's
        // check would then see the old value.
        link.awaitingReply = 0;
        const Step s = step(c.model, [&] { link.Prijava(r); });
        EXPECT_EQ(hexOf(s.frames), hexOf({c.frame}));
        EXPECT_EQ(s.pausedMs, 0);
        EXPECT_EQ(link.awaitingReply, c.model == 2 || c.model == 3 ? 1 : 0);
    }
}

TEST_F(BillStepsTest, SaleAndVoidLines)
{
    // Both lines have the same negative quantity, and the frames carry 2500 without a sign. The
    // storno mark alone turns a sale into a void, by choosing another command: 03 or 04 on the
    // printer, 0b or 0c on model 1, 05 or 06 on model 5.
    racun sold = sale(-2.5, 0);
    racun voided = sale(-2.5, 1);
    struct Case {
        const char* name;
        int model;
        racun* line;
        QByteArray frame;
        int pauseMs;
    };
    // Only the printer, model 4, gets barcode, name and price in a sale line; the others get the
    // article number 0x0102, low byte first, and the quantity. The printer also gets the longer
    // pauses.
    const Case cases[] = {
        {"printer sale, name cut to 32", 4, &sold,
         bin("aa0401 123456 21 03 34 0201 f8 60 01 23 45 67 89 c4090000"
             "4b61666120657370726573 6f207361206d6c656b6f6d 206920736c61676f6d2c 00 e2040000 02 01"),
         300},
        {"printer void", 4, &voided, bin("aa0401 123456 21 04 12 0201 f8 60 01 23 45 67 89 c4090000 e2040000 01"), 100},
        {"model 1 sale", 1, &sold, bin("aa0111 123456 21 0b 0d 00000000000000 0201 c4090000"), 50},
        {"model 1 void", 1, &voided, bin("aa0111 123456 21 0c 0d 00000000000000 0201 c4090000"), 50},
        {"model 5 sale", 5, &sold, bin("aa0111 123456 21 05 0d 00000000000000 0201 c4090000"), 50},
        {"model 5 void", 5, &voided, bin("aa0111 123456 21 06 0d 00000000000000 0201 c4090000"), 50},
        {"model 2 sale", 2, &sold, bin("aa0211 123456 21 03 12 0201 00000000000000 c4090000 0000000000"), 50},
        {"model 3 void", 3, &voided, bin("aa0211 123456 21 04 12 0201 00000000000000 c4090000 0000000000"), 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Step s = step(c.model, [&] { link.ProdajaArt(*c.line); });
        EXPECT_EQ(hexOf(s.frames), hexOf({c.frame}));
        EXPECT_EQ(s.pausedMs, c.pauseMs);
    }
}

TEST_F(BillStepsTest, Payments)
{
    racun cash = payment(0, 12.34);
    racun card = payment(2, 1500);
    struct Case {
        int model;
        racun* line;
        QByteArray frame;
        int pauseMs;
    };
    // The amount is split into whole units in four bytes and hundredths in one: 12.34 becomes
    // 0c000000 and 22, since 0x22 is 34, and 1500 becomes dc050000 and 00.
    const Case cases[] = {
        {4, &cash, bin("aa0401 123456 21 09 06 00 0c000000 22"), 0},
        {1, &cash, bin("aa0111 123456 21 15 07 00 00 0c000000 22"), 50},
        {5, &card, bin("aa0111 123456 21 13 07 02 00 dc050000 00"), 50},
        {2, &cash,
         bin("aa0211 123456 21 09 31 00" + QByteArray(43 * 2, '0') + "0c000000 22"), 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        const Step s = step(c.model, [&] { link.Placanje(*c.line); });
        EXPECT_EQ(hexOf(s.frames), hexOf({c.frame}));
        EXPECT_EQ(s.pausedMs, c.pauseMs);
    }
}

TEST_F(BillStepsTest, EveryStepIsWatchedAndKeptForResending)
{
    racun line = sale(1, 0);
    // Retry count and timer start out in the state opposite to the expected one, so the checks
    // below prove that the step itself changed them.
    link.billRetryCount = 3;
    link.TimerKasa.setEnabled(false);
    const Step s = step(1, [&] { link.ProdajaArt(line); });
    EXPECT_TRUE(link.TimerKasa.enabled());
    EXPECT_EQ(link.billRetryCount, 0);
    const QByteArray kept(reinterpret_cast<const char*>(link.savedBillFrame.data()), SavedFrameSize);
    // The saved copy has a fixed size, so the frame is followed by zeros; leftovers of a longer
    // earlier frame would show up here.
    EXPECT_EQ(kept, s.frames.at(0) + QByteArray(SavedFrameSize - s.frames.at(0).size(), '\0'));
}

TEST_F(BillStepsTest, OnlyThePrinterStepsEmptyTheBufferFirst)
{
    racun line = sale(1, 0);
    racun pay = payment(0, 1);
    for (int model : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(model);
        // The two lambdas have different types, and wrapping them in std::function lets them share
        // one list.
        for (const auto& send : {std::function<void()>([&] { link.ProdajaArt(line); }),
                                 std::function<void()>([&] { link.Placanje(pay); })}) {
            // A single byte stands for a reply that has begun to arrive. Model 4 throws it away
            // before sending, while the other models keep it.
            link.rxFrame[0] = 0xAA;
            link.rxCount = 1;
            step(model, send);
            EXPECT_EQ(link.rxCount, model == 4 ? 0 : 1);
        }
    }
}

TEST_F(BillStepsTest, EndOfReceipt)
{
    for (int model : {1, 5}) {
        SCOPED_TRACE(model);
        link.savedBillFrame.fill(0x77);
        link.TimerKasa.setEnabled(false);
        link.rxFrame[0] = 0xAA;
        link.rxCount = 1;
        // Models 1 and 5 have no closing frame. The call just empties the receive buffer and
        // leaves the timer and the saved frame alone, which the filler 0x77 shows.
        EXPECT_TRUE(step(model, [&] { link.KrajRacuna(); }).frames.isEmpty());
        EXPECT_EQ(link.rxCount, 0);
        EXPECT_FALSE(link.TimerKasa.enabled());
        EXPECT_EQ(link.savedBillFrame[0], 0x77);
    }
    EXPECT_EQ(step(4, [&] { link.KrajRacuna(); }).frames, (QList<QByteArray>{bin("aa0401 123456 21 0b 00")}));
    EXPECT_EQ(step(2, [&] { link.KrajRacuna(); }).frames, (QList<QByteArray>{bin("aa0211 123456 21 0b 00")}));
    EXPECT_TRUE(link.TimerKasa.enabled());
}

TEST_F(BillStepsTest, VoidOfTheReceiptIsAlwaysThePrinterFrame)
{
    // Model 1 is set, yet the frame starts with aa04 like those of the printer.
    EXPECT_EQ(step(1, [&] { link.StornirajRacun(); }).frames, (QList<QByteArray>{bin("aa0401 123456 21 0c 00")}));
    // Byte 7 of a saved frame is the command, after the start byte, two bytes of device kind,
    // three of serial number and the 21.
    EXPECT_EQ(link.savedBillFrame[7], 0x0C);
}

TEST_F(BillStepsTest, SendStartsATableBillWithItsOpening)
{
    std::array<racun, 256> lines{};
    lines[0] = opening();
    lines[1] = sale(1, 0);
    lines[2].vrsta = -1;
    // Both marks start with the opposite of what Send has to leave in them.
    link.endSent = 1;
    link.billSending = 0;
    const Step s = step(1, [&] { link.Send(lines); });
    EXPECT_EQ(link.endSent, 0);
    EXPECT_EQ(link.billSending, 1);
    EXPECT_EQ(link.StavkeRacuna[1].barkod, lines[1].barkod);
    // Send copies the lines into StavkeRacuna but writes the opening alone; the sale line has to
    // wait for a later step.
    EXPECT_EQ(hexOf(s.frames), hexOf({bin("aa0111 123456 21 01 05 03 65d2 0e 07")}));
}

TEST_F(BillStepsTest, PrinterStepsOnTcpGoThroughItsLink)
{
    link.konekcija = 1;
    racun line = sale(1, 0);
    step(4, [&] { link.ProdajaArt(line); });
    EXPECT_TRUE(com.written.isEmpty());
    ASSERT_EQ(tcp.written.size(), 1);
    EXPECT_EQ(quint8(tcp.written[0].bytes[7]), 0x03);
    // On TCP the reader is checked once for the step, and nothing goes out on the serial port.
    EXPECT_EQ(tcp.readerChecks, 1);
}

} // namespace
} // namespace kasomir::test
