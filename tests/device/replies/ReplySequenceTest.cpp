#include "tests/device/replies/AnyModelBill.h"
#include "tests/device/replies/JobFixture.h"

#include "core/SilentAbort.h"
#include "device/Encodings.h"
#include "device/Frames.h"
#include "device/replies/MirastArticleJobs.h"
#include "device/replies/PrinterArticleJobs.h"

namespace kasomir::test {

namespace {

struct SequenceCase {
    const char* name;
    ReplySequence style;
    qint32 start; // the program's sequence counter when the run starts
};

const SequenceCase sequenceCases[] = {
    {"echoed, even start", ReplySequence::Echo, 0x20},
    {"echoed, odd start", ReplySequence::Echo, 0x21},
    {"always 0, even start", ReplySequence::Zero, 0x20},
    {"always 0, odd start", ReplySequence::Zero, 0x21},
    {"the device's own, even start", ReplySequence::Own, 0x20},
    {"the device's own, odd start", ReplySequence::Own, 0x21},
};

} // namespace

using ReplySequenceRun = AnyModelBill;

// Whatever sequence byte the device answers with, and wherever the program's counter starts,
// every bill step is taken: every line is booked once, as the device printed it, every bill is
// finished, and nothing is given up. The bills run the counter round more than twice; on the
// Mirast device with code 2, whose article jobs go in text frames, they make the thousand
// replies in a row that the write-all makes on the other models.
TEST_P(ReplySequenceRun, BillsOfManyLines)
{
    const int bills = model() == 2 ? 4 : 1;
    constexpr int linesPerBill = 260;
    for (const SequenceCase& c : sequenceCases) {
        SCOPED_TRACE(c.name);
        device->setReplySequence(c.style);
        link.frameSequence = c.start;
        for (int b = 0; b < bills; ++b) {
            const int broj = state.BrojRacuna;
            const quint32 receipts = device->state().lastReceiptNumber;
            openBill();
            sellLines(linesPerBill);
            const QList<int> printed = receiptArticles();
            ASSERT_EQ(printed.size(), linesPerBill);
            ASSERT_EQ(bookedArticles(broj), printed);
            closeBill();
            EXPECT_EQ(stored(QStringLiteral("SELECT STATUS FROM RACUNI WHERE GODINA=2025 AND BROJ=%1").arg(broj)).toInt(), 1);
            EXPECT_EQ(device->state().lastReceiptNumber, receipts + 1);
            EXPECT_EQ(state.BrojRacuna, broj + 1);
        }
        EXPECT_FALSE(link.TimerKasa.enabled());
    }
}

// The article window's write-all on the models whose article jobs go in binary frames: every
// row of the mirror, then every number above the last row emptied, the whole table one reply
// at a time (the Mirast device's text protocol carries no sequence byte).
class WriteAllRun : public AnyModelBill {
protected:
    void SetUp() override
    {
        AnyModelBill::SetUp();
        link.windows.articleJobs = &view;
        link.windows.codeListsRead = &view;
        link.windows.linkLabel = &view;
        replies.connectJobs(tables, cashRegisterJobs);
        replies.connectJobs(mirastJobs);
        replies.connectPrinterJobs(printerJobs);
    }

    // The device's highest article number, and the number of the one mirror row written.
    int top() const { return model() == 5 ? 11999 : model() == 4 ? 60000 : model() == 3 ? 3000 : 3999; }
    int row() const { return model() == 4 ? 59000 : 10; }

    // Starts the job as the article window does and runs the clock on until it ends; the
    // article numbers of the requests sent for it, in order.
    QList<int> writeAll()
    {
        const int first = int(port->writes.size());
        link.fillEmptySlots = 0;
        link.saleInProgress = 0;
        link.writeAllJob = 1;
        mirror.first();
        link.stepIndex = model() == 4 ? mirror.current().SIFRA : 0;
        EXPECT_TRUE(runEvent([this] {
            if (model() == 3)
                link.PrijavaZaArtikle();
            else
                link.UpisArtikla(mirror.current().SIFRA, mirror.current().NAZIV, mirror.current().CENA,
                                 mirror.current().PORESKA_GRUPA, mirror.current().BARKOD);
        }));
        settle((top() + 100) * 40);
        QList<int> numbers;
        for (int i = first + (model() == 3 ? 1 : 0); i < port->writes.size(); ++i)
            numbers << readLE16(parseBinaryFrame(port->writes[i]).data(), 0);
        return numbers;
    }

    JobWindows view;
    TableReads tables{link, dm};
    ArticleJobs cashRegisterJobs{link, mirror, ArticleMirrorFile(dir.path())};
    MirastArticleJobs mirastJobs{link, mirror, ArticleMirrorFile(dir.path())};
    PrinterArticleJobs printerJobs{link, mirror, ArticleMirrorFile(dir.path())};
};

// Each number is written once, in order, up to the last: no reply was dropped and sent for
// again, and the job ended of itself.
TEST_P(WriteAllRun, TheWholeTableInEveryReplyStyle)
{
    ASSERT_EQ(mirror.replaceAll({{"7", row(), {}, "HLEB", 50.0, 1}}), QString());
    QList<int> expected;
    for (int n = row(); n <= top(); ++n)
        expected << n;
    for (const SequenceCase& c : sequenceCases) {
        SCOPED_TRACE(c.name);
        device->setReplySequence(c.style);
        link.frameSequence = c.start;
        EXPECT_EQ(writeAll(), expected);
        EXPECT_EQ(link.writeAllJob, 0);
        EXPECT_EQ(link.fillEmptySlots, 0);
        EXPECT_FALSE(link.TimerKasa.enabled());
        EXPECT_EQ(view.lblCount.last(), QString());
        ASSERT_EQ(device->state().articles.count(row()), 1u);
        EXPECT_EQ(device->state().articles.at(row()).name, QByteArray("HLEB"));
    }
}

INSTANTIATE_TEST_SUITE_P(BinaryJobs, WriteAllRun,
                         testing::Combine(testing::Values(1, 3, 4, 5), testing::Values(DatabaseKind::Mdb)),
                         anyModelCaseName);

INSTANTIATE_TEST_SUITE_P(AllModels, ReplySequenceRun,
                         testing::Combine(testing::Values(1, 2, 3, 4, 5), testing::Values(DatabaseKind::Mdb, DatabaseKind::Dbf)),
                         anyModelCaseName);

} // namespace kasomir::test
