#include "tests/device/replies/AnyModelBill.h"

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

INSTANTIATE_TEST_SUITE_P(AllModels, LateAnswer,
                         testing::Combine(testing::Values(1, 2, 3, 4, 5), testing::Values(DatabaseKind::Mdb)),
                         anyModelCaseName);

} // namespace kasomir::test
