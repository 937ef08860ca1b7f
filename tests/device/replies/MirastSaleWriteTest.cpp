// The code-3 Mirast device during a sale: an article whose name changed is written under a
// new number and then again under its old one without the barcode, and the line is sold.
#include "tests/device/replies/BillFixture.h"

#include "device/Barcodes.h"
#include "device/Encodings.h"
#include "device/Frames.h"

namespace kasomir::test {

using MirastChangedArticle = BillTest;

TEST_P(MirastChangedArticle, TwoWritesThenTheLineIsSold)
{
    ASSERT_EQ(mirror.replaceAll({{"1", 1, "8600000000011", "HLEB STARI", 50.0, 0},
                                 {"7", 7, {}, "PICA CAPRICIOSA", 800.0, 0}}),
              QString());
    device->state().articles[1].barcode = BarkodToBCD(u"8600000000011");
    link.saleInProgress = 1;
    link.ignoreNextAck = 1;
    open();
    const int before = int(port->writes.size());
    sell("1", 1);

    QList<std::pair<int, int>> sent; // command, article number
    for (int i = before; i < port->writes.size(); ++i) {
        const ParsedBinaryFrame f = parseBinaryFrame(port->writes[i]);
        sent.append({f.command(), readLE16(f.data(), 0)});
    }
    EXPECT_EQ(sent, (QList<std::pair<int, int>>{{0x15, 8}, {0x15, 1}, {0x03, 8}}));
    const QStringList expected{"1|||HLEB STARI|50|0", "7|7||PICA CAPRICIOSA|800|0", "8|1|8600000000011|HLEB|50|0"};
    QStringList held;
    for (int i = 0; i < mirror.count(); ++i) {
        const MirrorRow& r = mirror.at(i);
        held << QStringList{QString::number(r.SIFRA), r.KSIFRA, r.BARKOD, r.NAZIV, QString::number(r.CENA),
                            QString::number(r.PORESKA_GRUPA)}
                    .join(u'|');
    }
    EXPECT_EQ(held, expected);
    const auto& articles = device->state().articles;
    // The barcode belongs to the new number only.
    EXPECT_EQ(articles.at(8).barcode, BarkodToBCDLevo(u"8600000000011"));
    EXPECT_NE(articles.at(1).barcode, articles.at(8).barcode);
    EXPECT_EQ(articles.at(1).name, QByteArray("HLEB STARI"));
    ASSERT_TRUE(device->state().receipt.has_value());
    ASSERT_EQ(device->state().receipt->lines.size(), 1);
    EXPECT_EQ(device->state().receipt->lines[0].article, 8);
    EXPECT_EQ(link.saleChangedArticle, 0);
    EXPECT_EQ(link.saleBarcodeRelease, 0);
}

INSTANTIATE_TEST_SUITE_P(Mirast, MirastChangedArticle,
                         testing::Combine(testing::Values(3), testing::Values(DatabaseKind::Mdb)), billCaseName);

} // namespace kasomir::test
