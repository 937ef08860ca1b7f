#include "tests/device/replies/AnyModelBill.h"

#include "core/SilentAbort.h"
#include "frontoffice/restoran/RacunStola.h"

namespace kasomir::test {

using LateAnswer = AnyModelBill;

// A line answered after the time-out has sent it again: the device answers each copy it heard
// (a repeated frame is not executed twice), the program takes one answer and drops the
// others, so the line is booked once and the lines after it are booked as the device
// printed them, in each of the device's reply-sequence styles.
TEST_P(LateAnswer, ALineResentIsBookedOnce)
{
    struct Case {
        const char* name;
        int delayMs;
        int unheard; // copies the device does not hear
    };
    const Case cases[] = {
        {"just after the time-out", TForm1::ReplyTimeoutMs + 200, 0},
        {"after twice the time-out", 2 * TForm1::ReplyTimeoutMs + 200, 0},
        {"the first copy unheard, both resends answered", TForm1::ReplyTimeoutMs + 200, 1},
    };
    const ReplySequence styles[] = {ReplySequence::Echo, ReplySequence::Zero, ReplySequence::Own};
    openBill();
    const int broj = state.BrojRacuna;
    QList<int> expected;
    for (const ReplySequence style : styles) {
        device->setReplySequence(style);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", reply sequence " << int(style));
            device->setAnswerDelay(c.delayMs);
            device->faults().silentRequests = c.unheard;
            sellLines(1);
            settle(8 * TForm1::ReplyTimeoutMs);
            device->setAnswerDelay(20);
            sellLines(2);
            settle();
            expected << 1 << 1 << 7;
            EXPECT_EQ(bookedArticles(broj), expected);
            EXPECT_EQ(receiptArticles(), expected);
            EXPECT_TRUE(screen.unos.enabled());
            EXPECT_FALSE(link.awaitingRepeatedAnswers());
        }
    }
    closeBill();
    EXPECT_EQ(stored(QStringLiteral("SELECT STATUS FROM RACUNI WHERE GODINA=2025 AND BROJ=%1").arg(broj)).toInt(), 1);
    EXPECT_EQ(bookedArticles(broj), expected);
}

// The answer to a resent line comes while the next line waits: the next line goes out only
// once the device has answered the resent copy, so the answer to the copy is never taken
// for it.
TEST_P(LateAnswer, TheNextLineWaitsForTheSecondAnswer)
{
    openBill();
    device->setAnswerDelay(TForm1::ReplyTimeoutMs + 200);
    const int before = int(port->writes.size());
    sellLines(1);
    // The first answer has come: the line is booked, its copy's answer is still due.
    settle(TForm1::ReplyTimeoutMs);
    EXPECT_EQ(bookedArticles(state.BrojRacuna).size(), 1);
    EXPECT_TRUE(link.awaitingRepeatedAnswers());
    device->setAnswerDelay(20);
    sellLines(1);
    EXPECT_EQ(port->writes.size(), before + 2) << "the next line went out before the copy's answer";
    settle(2 * TForm1::ReplyTimeoutMs);
    EXPECT_EQ(port->writes.size(), before + 3);
    EXPECT_EQ(bookedArticles(state.BrojRacuna), (QList<int>{1, 1}));
    EXPECT_EQ(receiptArticles(), (QList<int>{1, 1}));
}

// The step that closes the receipt answered after the time-out sent it again: the bill is
// finished once, with the device's receipt number, and the next bill is booked as printed.
TEST_P(LateAnswer, TheClosingStepAnsweredLate)
{
    for (const int delayMs : {TForm1::ReplyTimeoutMs + 200, 2 * TForm1::ReplyTimeoutMs + 200}) {
        SCOPED_TRACE(delayMs);
        const int broj = state.BrojRacuna;
        openBill();
        sellLines(2);
        device->setAnswerDelay(delayMs);
        closeBill();
        // On the printer each copy of the end is answered, and followed by a status report.
        settle(20 * TForm1::ReplyTimeoutMs);
        device->setAnswerDelay(20);
        EXPECT_FALSE(link.awaitingRepeatedAnswers());
        EXPECT_EQ(rows(QStringLiteral("SELECT STATUS, BRFISIS FROM RACUNI WHERE GODINA=2025 AND BROJ=%1").arg(broj)),
                  QStringList{QStringLiteral("1|%1").arg(model() == 2 || model() == 3 ? 0 : device->state().lastReceiptNumber)});
        EXPECT_EQ(state.BrojRacuna, broj + 1);
        EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM RATE WHERE GODINA=2025 AND BROJ=%1").arg(broj)).toInt(), 1);

        openBill();
        sellLines(1);
        EXPECT_EQ(bookedArticles(broj + 1), QList<int>{1});
        EXPECT_EQ(receiptArticles(), QList<int>{1});
        closeBill();
        EXPECT_EQ(state.BrojRacuna, broj + 2);
    }
}

// Over the printer's TCP link a bill step is resent as on the serial port, and its second
// answer is dropped in the same way.
using LateAnswerOverTcp = AnyModelBill;

TEST_P(LateAnswerOverTcp, ALineResentIsBookedOnce)
{
    useTcp();
    openBill();
    device->setAnswerDelay(TForm1::ReplyTimeoutMs + 200);
    sellLines(1);
    settle(4 * TForm1::ReplyTimeoutMs);
    device->setAnswerDelay(20);
    sellLines(2);
    EXPECT_EQ(bookedArticles(state.BrojRacuna), (QList<int>{1, 1, 7}));
    EXPECT_EQ(receiptArticles(), (QList<int>{1, 1, 7}));
}

// A table bill, whose every next record the reply handler sends on the acknowledgement of
// the one before, on a device that answers each record after the time-out sent it again:
// the next record waits for the second answer, so the bill walks its records once each.
using LateTableAnswer = AnyModelBill;

TEST_P(LateTableAnswer, EachRecordIsTakenOnce)
{
    windows.start.RezimRestoran = 1;
    state.BrojStola = 3;
    const std::optional<RedRacuna> queue = NapuniRacunStola(
        model(), otvaranjeRacuna(2, clock.currentDateTime()), stavkeStola(dm, 3), {850, 0, 0, 850, {}, {}, {}});
    ASSERT_TRUE(queue);
    link.StavkeRacuna = *queue;
    const quint32 receipts = device->state().lastReceiptNumber;
    if (model() == 1 || model() == 5)
        service.expectMessage();
    device->setAnswerDelay(TForm1::ReplyTimeoutMs + 200);
    runEvent([this] {
        link.stepIndex = 0;
        link.checkIndex = 1;
        link.saleInProgress = 1;
        check.Provera(link.StavkeRacuna[1]);
    });
    settle(30 * TForm1::ReplyTimeoutMs);

    EXPECT_EQ(stored("SELECT STATUS FROM RACUNI WHERE BROJ=42 AND GODINA=2025").toInt(), 1);
    EXPECT_EQ(bookedArticles(42), (QList<int>{1, 7}));
    EXPECT_EQ(device->state().lastReceiptNumber, receipts + 1);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM STOST WHERE BRSTOLA=3").toInt(), 0);
    EXPECT_EQ(stored("SELECT SIFKONOB FROM STOLOVI WHERE BRSTOLA=3").toInt(), -1);
    EXPECT_EQ(state.BrojRacuna, 43);
    EXPECT_FALSE(link.awaitingRepeatedAnswers());
}

INSTANTIATE_TEST_SUITE_P(FiscalPrinter, LateAnswerOverTcp,
                         testing::Combine(testing::Values(4), testing::Values(DatabaseKind::Mdb)), anyModelCaseName);

INSTANTIATE_TEST_SUITE_P(SerialModels, LateTableAnswer,
                         testing::Combine(testing::Values(1, 2, 3, 5), testing::Values(DatabaseKind::Mdb)),
                         anyModelCaseName);

INSTANTIATE_TEST_SUITE_P(AllModels, LateAnswer,
                         testing::Combine(testing::Values(1, 2, 3, 4, 5), testing::Values(DatabaseKind::Mdb)),
                         anyModelCaseName);

} // namespace kasomir::test
