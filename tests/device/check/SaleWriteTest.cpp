#include "CheckFixture.h"

#include "sim/SimulatorFactory.h"
#include "tests/support/SimTransport.h"

namespace kasomir::test {
namespace {

const MirrorRow kMleko{"100", 10, "8600000000017", "MLEKO", 89.99, 2};
const MirrorRow kHleb{"", 11, "8600000000024", "HLEB", 50.0, 1};

class SaleWriteTest : public CheckTest {
protected:
    // Checks the retail line TekucaStavka; returns the frame sent.
    QByteArray checkRetail(const racun& line)
    {
        link.TekucaStavka = line;
        check.Provera(link.TekucaStavka);
        const QList<QByteArray> sent = takeSent();
        EXPECT_EQ(sent.size(), 1);
        return sent.value(0);
    }
    // Acknowledges the write; returns the frames the completion sent.
    QList<QByteArray> acknowledge()
    {
        check.completeSaleWrite();
        return takeSent();
    }
    QByteArray sale(const racun& line)
    {
        return frameOf([&](TForm1& l) {
            racun copy = line;
            l.ProdajaArt(copy);
        });
    }
};

TEST_F(SaleWriteTest, NewArticleAddsItsRowAndSells)
{
    use(1);
    fill({kMleko, kHleb});
    checkRetail(saleLine("999", "", "KAFA", 300, 2));
    EXPECT_EQ(acknowledge(), QList<QByteArray>{sale(link.TekucaStavka)});
    const std::vector<MirrorRow> expected{kMleko, kHleb, {"999", 12, "", "KAFA", 300, 2}};
    EXPECT_EQ(rowsOf(mirror), expected);
    EXPECT_EQ(savedRows(), expected);
    EXPECT_EQ(link.saleNewArticle, 0);
    EXPECT_EQ(link.TekucaStavka.sifraKasa, 12);
}

TEST_F(SaleWriteTest, PriceRewriteChangesThePriceOfTheMatchedRow)
{
    for (const int model : {5, 3}) {
        SCOPED_TRACE(model);
        use(model);
        fill({kMleko, kHleb});
        checkRetail(saleLine("", "8600000000024", "HLEB", 55.5, 1));
        EXPECT_EQ(acknowledge(), QList<QByteArray>{sale(link.TekucaStavka)});
        MirrorRow priced = kHleb;
        priced.CENA = 55.5;
        EXPECT_EQ(rowsOf(mirror), (std::vector<MirrorRow>{kMleko, priced}));
        EXPECT_EQ(savedRows(), rowsOf(mirror));
        EXPECT_EQ(link.salePriceChange, 0);
    }
}

// An article write answered with no sale-time write pending (a job's write given up, then
// the window opened again) reprices nothing and sells nothing.
TEST_F(SaleWriteTest, WithoutAPendingWriteChangesNothing)
{
    for (const int model : {3, 1, 5}) {
        SCOPED_TRACE(model);
        use(model);
        fill({kMleko});
        mirror.first();
        link.TekucaStavka = saleLine("100", "", "MLEKO", 1, 2);
        EXPECT_TRUE(acknowledge().isEmpty());
        EXPECT_EQ(rowsOf(mirror), std::vector<MirrorRow>{kMleko});
        EXPECT_FALSE(ArticleMirrorFile(dir.path()).exists());
    }
}

// A changed article: written under the next free number, then the old number is written
// again without its barcode, and only then the line is sold under the new number.
TEST_F(SaleWriteTest, ChangedArticleTakesTwoWrites)
{
    use(5);
    fill({kMleko, kHleb});
    checkRetail(saleLine("100", "", "MLEKO 1L", 99, 2));
    EXPECT_EQ(link.saleChangedArticle, 1);

    const QList<QByteArray> release = acknowledge();
    ASSERT_EQ(release.size(), 1);
    EXPECT_EQ(release[0].toHex(' '),
              bin("aa0111 123456 21 74 38 0a00 4d4c454b4f" + QByteArray(31 * 2, '0')
                  + "ff ffffffffffffff 02 03 27230000 00000000")
                  .toHex(' '));
    EXPECT_EQ(link.saleBarcodeRelease, 1);
    EXPECT_EQ(link.saleChangedArticle, 1);
    EXPECT_EQ(mirror.at(0).KSIFRA, "");
    EXPECT_EQ(mirror.at(0).BARKOD, "");
    // The file follows the first acknowledgement already.
    EXPECT_EQ(savedRows(), rowsOf(mirror));

    EXPECT_EQ(acknowledge(), QList<QByteArray>{sale(link.TekucaStavka)});
    EXPECT_EQ(link.saleBarcodeRelease, 0);
    EXPECT_EQ(link.saleChangedArticle, 0);
    const std::vector<MirrorRow> expected{
        {"", 10, "", "MLEKO", 89.99, 2}, kHleb, {"100", 12, "8600000000017", "MLEKO 1L", 99, 2}};
    EXPECT_EQ(rowsOf(mirror), expected);
    EXPECT_EQ(savedRows(), expected);

    // The mirror now holds the article as the device does: the next sale goes out at once.
    racun again = saleLine("100", "", "MLEKO 1L", 99, 2);
    check.Provera(again);
    EXPECT_EQ(again.sifraKasa, 12);
    EXPECT_EQ(takeSent(), QList<QByteArray>{sale(again)});
}

// Line 3 of 5 needs a write: the bill starts only after its acknowledgement, when lines 4
// and 5 have been checked too.
TEST_F(SaleWriteTest, TableBillWaitsForTheWriteOfItsThirdLine)
{
    use(1, true);
    fill({kMleko, kHleb});
    link.StavkeRacuna[0] = billRecord(100);
    link.StavkeRacuna[1] = saleLine("100", "", "MLEKO", 89.99, 2);
    link.StavkeRacuna[2] = saleLine("", "8600000000024", "HLEB", 50, 1);
    link.StavkeRacuna[3] = saleLine("300", "", "KAFA", 150, 2);
    link.StavkeRacuna[4] = saleLine("100", "", "MLEKO", 89.99, 2);
    link.StavkeRacuna[5] = saleLine("300", "", "KAFA", 150, 2);
    link.StavkeRacuna[6] = billRecord(300);
    link.StavkeRacuna[7] = billRecord(-1);
    link.stepIndex = 0;
    link.checkIndex = 1;

    check.Provera(link.StavkeRacuna[1]);
    const QList<QByteArray> first = takeSent();
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first[0][7], char(0x74));
    EXPECT_EQ(link.checkIndex, 3);
    EXPECT_EQ(link.billSending, 0);

    EXPECT_EQ(acknowledge(), QList<QByteArray>{frameOf([&](TForm1& l) { l.Prijava(link.StavkeRacuna[0]); })});
    EXPECT_EQ(link.checkIndex, 6);
    EXPECT_EQ(link.billSending, 1);
    const qint32 numbers[] = {10, 11, 12, 10, 12};
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(link.StavkeRacuna[size_t(i)].sifraKasa, numbers[i - 1]) << "record " << i;
    EXPECT_EQ(savedRows().back(), (MirrorRow{"300", 12, "", "KAFA", 150, 2}));
}

TEST_F(SaleWriteTest, AMirrorThatCannotBeSavedIsReportedAndTheSaleGoesOn)
{
    ArticleCheck unsaved(link, mirror, ArticleMirrorFile(dir.filePath("missing/folder")));
    use(1);
    fill({kMleko});
    link.TekucaStavka = saleLine("999", "", "KAFA", 300, 2);
    unsaved.Provera(link.TekucaStavka);
    takeSent();
    service.expectMessage();
    unsaved.completeSaleWrite();
    EXPECT_EQ(takeSent(), QList<QByteArray>{sale(link.TekucaStavka)});
    service.verify();
    EXPECT_EQ(mirror.count(), 2);
}

// The whole retail path against the simulated cash register: the new article is written,
// the write's answer completes the mirror, and the device sells the line under its number.
TEST_F(SaleWriteTest, NewArticleOnTheSimulatedRegister)
{
    use(1);
    fill({kMleko});
    auto device = makeSimulator(1, clock, SimOptions{});
    SimTransport wire(*device);
    link.attachComPort(&wire);
    struct Replies : ReplyHandler {
        TForm1& link;
        ArticleCheck& check;
        QList<quint8> codes;
        Replies(TForm1& l, ArticleCheck& c) : link(l), check(c) {}
        void ObradiOdgovorStampaca() override {}
        void serialReply() override
        {
            if (!link.binaryReplyComplete())
                return;
            const quint8 code = link.rxFrame[7];
            codes.append(code);
            link.TimerKasa.setEnabled(false);
            link.awaitingReply = 0;
            link.frameSequence += 2;
            link.emptyRx();
            if (code == 0x74)
                check.completeSaleWrite();
        }
    } replies(link, check);
    link.replies = &replies;

    racun opening = billRecord(100);
    link.Prijava(opening);
    clock.advance(100);
    link.TekucaStavka = saleLine("999", "", "KAFA", 300, 2);
    check.Provera(link.TekucaStavka);
    clock.advance(500);

    ASSERT_EQ(device->state().articles.count(11), 1u);
    EXPECT_EQ(device->state().articles.at(11).price, 30000);
    ASSERT_TRUE(device->state().receipt.has_value());
    ASSERT_EQ(device->state().receipt->lines.size(), 1);
    EXPECT_EQ(device->state().receipt->lines[0].article, 11);
    EXPECT_EQ(mirror.at(1), (MirrorRow{"999", 11, "", "KAFA", 300, 2}));
    EXPECT_EQ(replies.codes, (QList<quint8>{0x1F, 0x74, 0x1F}));
    link.attachComPort(&com);
}

} // namespace
} // namespace kasomir::test
