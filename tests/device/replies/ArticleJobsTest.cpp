#include "core/Cp1251.h"
#include "core/SilentAbort.h"
#include "device/Barcodes.h"
#include "device/DeviceCharset.h"
#include "device/Frames.h"
#include "tests/device/replies/JobFixture.h"

namespace kasomir::test {

namespace {

QByteArray deviceName(const char16_t* text) { return kodiraj(toCp1251(text)); }

// The frame of an article written empty: 37 bytes 0xFF for the name, 7 for the barcode,
// tax group 0, price 0.
QByteArray emptyWrite(quint8 sequence, quint16 number)
{
    const QByteArray header = QByteArrayLiteral("aa0111123456") + QByteArray::number(sequence, 16) + "7438"
                              + QByteArray::number(number & 0xFF, 16).rightJustified(2, '0')
                              + QByteArray::number(number >> 8, 16).rightJustified(2, '0');
    return bin((header + QByteArray(44 * 2, 'f') + "0001" + "00000000" + "00000000").constData());
}

QList<int> range(int from, int to, int except = -1)
{
    QList<int> out;
    for (int n = from; n <= to; ++n)
        if (n != except)
            out << n;
    return out;
}

} // namespace

using ArticleJobsTest = JobTest;

// Read all: every number of the device is asked for in turn (model 1 passes 704 over); each
// named article becomes a mirror row with its barcode standing for the article code, and an
// article never programmed adds none but still moves the progress on.
TEST_P(ArticleJobsTest, ReadAllFillsTheMirror)
{
    auto& articles = device->state().articles;
    articles[703] = {deviceName(u"Ћевапи"), 45050, 2, BarkodToBCD(u"8600123456789")};
    articles[704] = {QByteArrayLiteral("SEDAMSTO CETIRI"), 100, 1, QByteArray(7, char(0xFF))};
    articles[top()] = {QByteArrayLiteral("KRAJ"), 1, 8, BarkodToBCD(u"12345")};
    ASSERT_TRUE(runEvent([this] { mirror.clear(); }));

    start([this] {
        link.readAllJob = 1;
        link.stepIndex = 0;
        link.CitanjeArtikla(0);
    });

    EXPECT_EQ(port->writes[firstWrite].toHex(' '), bin("aa0111 123456 21 73 02 0000").toHex(' '));
    EXPECT_EQ(numbers(), range(0, top(), model() == 1 ? 704 : -1));
    QStringList expected{"1|||HLEB|50|0", "7|||PICA CAPRICIOSA|800|0",
                         QStringLiteral("703|8600123456789|8600123456789|Ћевапи|450.5|2")};
    if (model() == 5)
        expected << "704|||SEDAMSTO CETIRI|1|1";
    expected << QStringLiteral("%1|12345|12345|KRAJ|0.01|8").arg(top());
    EXPECT_EQ(mirrorRows(), expected);

    // LblCount shows each reply's number + 1 and is emptied at the end.
    const int replies = int(numbers().size());
    ASSERT_EQ(view.lblCount.size(), replies + 1);
    EXPECT_EQ(view.lblCount.first(), QStringLiteral("1")); // article 0, never programmed
    EXPECT_EQ(view.lblCount[703], QStringLiteral("704"));
    EXPECT_EQ(view.lblCount[704], model() == 1 ? QStringLiteral("706") : QStringLiteral("705"));
    EXPECT_EQ(view.lblCount[replies - 1], QString::number(top() + 1));
    EXPECT_EQ(view.lblCount.last(), QString());
    EXPECT_EQ(view.gridRefreshes, replies);
    EXPECT_EQ(buttonsEnabled(), 1);
    // The window saves the mirror when it closes; the read does not.
    EXPECT_EQ(savedRows(), QStringList{"no file"});
}

// The article reply's fields at the offsets the device puts them: control bytes and 0xFF are
// not part of the name, only the low four bits of byte 55 are the tax group.
TEST_P(ArticleJobsTest, ArticleFromItsReplyBytes)
{
    ASSERT_TRUE(runEvent([this] { mirror.clear(); }));
    device->faults().silentRequests = 1;
    ASSERT_TRUE(runEvent([this] {
        link.stepIndex = 5;
        link.CitanjeArtikla(5);
    }));
    firstWrite = int(port->writes.size());
    QByteArray data(56, '\0');
    data[0] = 5;
    data.replace(2, 8, QByteArray::fromHex("4b0a4fff4c410000"));
    data[38] = char(0xFF);
    data.replace(39, 7, BarkodToBCD(u"4006381333931"));
    data[46] = char(0x32);
    data.replace(48, 4, QByteArray::fromHex("40e20100"));
    ASSERT_TRUE(runEvent([&] {
        link.ComPortRxChar(binaryFrame(frameAddress(model()), QStringLiteral("123456"), link.frameSequence, 0x73, data));
    }));

    EXPECT_EQ(mirrorRows(), QStringList{"5|4006381333931|4006381333931|KOLA|1234.56|2"});
    EXPECT_EQ(view.lblCount, QStringList{"6"});
    EXPECT_EQ(numbers(), QList<int>{6});
    // The window closes: the answer for 6 ends the read.
    link.articleWindowClosed = 1;
    settle();
    EXPECT_EQ(buttonsEnabled(), 1);
}

// A closed article window stops the read at its next reply.
TEST_P(ArticleJobsTest, ReadAllStopsWhenTheWindowCloses)
{
    ASSERT_TRUE(runEvent([this] {
        mirror.clear();
        link.stepIndex = 0;
        link.CitanjeArtikla(0);
    }));
    firstWrite = int(port->writes.size()) - 1;
    settle(5 * 20 + 10);
    link.articleWindowClosed = 1;
    settle(10000);

    EXPECT_EQ(numbers(), range(0, 5));
    EXPECT_EQ(mirrorRows(), QStringList{"1|||HLEB|50|0"});
    EXPECT_EQ(buttonsEnabled(), 1);
    EXPECT_EQ(view.lblCount.last(), QString());
}

// Write the table: each mirror row once, in number order, up to the first row numbered past
// the device's table (rows after it are left); model 1 passes 704 over. Closing the window
// does not stop it.
TEST_P(ArticleJobsTest, WriteTableWritesTheRowsTheDeviceHolds)
{
    ASSERT_EQ(mirror.replaceAll({{"1", 1, {}, "HLEB", 50.0, 0},
                                 {"7", 7, {}, "PICA CAPRICIOSA", 800.0, 0},
                                 {"22", 704, {}, "REZERVISAN", 3.0, 1},
                                 {"23", top(), "8600123456789", QStringLiteral("Ћевапи"), 450.5, 2},
                                 {"24", top() + 1, {}, "PREKO", 1.0, 0},
                                 {"25", top() + 500, {}, "DALEKO", 1.0, 0}}),
              QString());
    device->state().articles.clear();
    link.articleWindowClosed = 1;

    start([this] {
        link.stepIndex = 0;
        link.writeTableJob = 1;
        mirror.first();
        link.UpisArtikla(mirror.current().SIFRA, mirror.current().NAZIV, mirror.current().CENA,
                         mirror.current().PORESKA_GRUPA, mirror.current().BARKOD);
    });

    EXPECT_EQ(numbers(), model() == 1 ? (QList<int>{1, 7, top()}) : (QList<int>{1, 7, 704, top()}));
    auto& articles = device->state().articles;
    EXPECT_EQ(articles.size(), model() == 1 ? 3u : 4u);
    const SimArticle& last = articles[top()];
    EXPECT_EQ(last.name, deviceName(u"Ћевапи"));
    EXPECT_EQ(last.price, 45050);
    EXPECT_EQ(last.taxGroup, 2);
    EXPECT_EQ(last.barcode, BarkodToBCD(u"8600123456789"));
    EXPECT_EQ(link.writeTableJob, 0);
    EXPECT_EQ(buttonsEnabled(), 1);
    EXPECT_TRUE(windows.log.contains(QStringLiteral("cursor.default")));
    EXPECT_EQ(savedRows(), mirrorRows());
}

// Write all: each mirror row once, then every number above the last row written empty; gaps
// between rows stay as the device has them. Model 1 does not write a last row numbered 704
// and fills from 705 on.
TEST_P(ArticleJobsTest, WriteAllFillsTheNumbersAboveTheLastRow)
{
    struct Case {
        const char* name;
        std::vector<MirrorRow> rows;
        QList<int> written; // the rows' numbers
    };
    const MirrorRow ten{"3", 10, {}, "SOK", 120.0, 1};
    const MirrorRow reserved{"4", 704, {}, "REZERVISAN", 3.0, 1};
    const Case cases[] = {
        {"one row", {ten}, {10}},
        {"last row 704", {ten, reserved}, model() == 1 ? QList<int>{10} : QList<int>{10, 704}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(mirror.replaceAll(c.rows), QString());
        windows.log.clear();
        device->state().articles[top()] = {QByteArrayLiteral("STARI"), 100, 0, QByteArray(7, char(0xFF))};
        const quint8 sequence = quint8(link.frameSequence);

        start([this] {
            link.fillEmptySlots = 0;
            link.stepIndex = 0;
            link.writeAllJob = 1;
            mirror.first();
            link.UpisArtikla(mirror.current().SIFRA, mirror.current().NAZIV, mirror.current().CENA,
                             mirror.current().PORESKA_GRUPA, mirror.current().BARKOD);
        });

        const int fillFrom = c.rows.back().SIFRA + 1;
        EXPECT_EQ(numbers(), c.written + range(fillFrom, top()));
        const int firstEmpty = firstWrite + int(c.written.size());
        EXPECT_EQ(port->writes[firstEmpty].toHex(' '),
                  emptyWrite(quint8(sequence + 2 * c.written.size()), quint16(fillFrom)).toHex(' '));
        auto& articles = device->state().articles;
        // Articles 1 and 7 lie below the rows written: the job leaves them.
        EXPECT_EQ(articles.count(1), 1u);
        EXPECT_EQ(articles.count(7), 1u);
        EXPECT_EQ(articles.count(top()), 0u);
        EXPECT_EQ(articles[10].name, QByteArray("SOK"));
        EXPECT_EQ(link.writeAllJob, 0);
        EXPECT_EQ(link.fillEmptySlots, 0);
        EXPECT_EQ(buttonsEnabled(), 1);
        EXPECT_EQ(view.lblCount.last(), QString());
    }
}

// Empty the device: the test article is written and read back, then every number is written
// empty (model 1's 704 too) and the mirror rows of those numbers are deleted; the test row
// takes the place of number 0, also when the mirror had none there.
TEST_P(ArticleJobsTest, EmptyDeviceLeavesTheTestRow)
{
    const QString testRow = QStringLiteral("0|0000000000000||ТЕСТ АРТИКАЛ 1|1|0");
    const MirrorRow beyond{"9", top() + 1, {}, "PREKO", 1.0, 0};
    struct Case {
        const char* name;
        std::vector<MirrorRow> rows;
        QStringList left;
    };
    const Case cases[] = {
        {"empty mirror", {}, {testRow}},
        {"rows 0, 0, 1, 7 and one past the device",
         {{"5", 0, {}, "NULA", 1.0, 0}, {"6", 0, {}, "NULA 2", 1.0, 0}, {"1", 1, {}, "HLEB", 50.0, 0},
          {"7", 7, {}, "PICA", 800.0, 0}, beyond},
         {testRow, QStringLiteral("%1|9||PREKO|1|0").arg(top() + 1)}},
        {"no row 0", {{"1", 1, {}, "HLEB", 50.0, 0}}, {}},
        {"a row at the device's last number", {{"1", 1, {}, "HLEB", 50.0, 0}, {"8", top(), {}, "ZADNJI", 1.0, 0}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(mirror.replaceAll(c.rows), QString());
        windows.log.clear();
        device->state().articles[0] = {QByteArrayLiteral("NULA"), 100, 0, QByteArray(7, char(0xFF))};
        device->state().articles[704] = {QByteArrayLiteral("REZERVISAN"), 100, 0, QByteArray(7, char(0xFF))};
        const quint8 sequence = quint8(link.frameSequence);

        start([this] { beginEmptying(QStringLiteral("QZXWVK")); });

        const QList<Request> sent = requests();
        ASSERT_EQ(sent.size(), top() + 3);
        EXPECT_EQ(sent[0].command, 0x74);
        EXPECT_EQ(sent[0].data.mid(2, 6), QByteArray("QZXWVK"));
        EXPECT_EQ(sent[1].command, 0x73);
        EXPECT_EQ(numbers(), (QList<int>{0, 0} + range(0, top())));
        EXPECT_EQ(port->writes[firstWrite + 2].toHex(' '), emptyWrite(quint8(sequence + 4), 0).toHex(' '));
        EXPECT_TRUE(device->state().articles.empty());
        EXPECT_EQ(mirrorRows(), c.left);
        EXPECT_EQ(savedRows(), c.left);
        EXPECT_EQ(link.emptyDeviceJob, 0);
        EXPECT_EQ(buttonsEnabled(), 1);
        EXPECT_TRUE(windows.log.contains(QStringLiteral("cursor.default")));
        EXPECT_EQ(view.lblCount.last(), QString());
        EXPECT_EQ(view.lblCount[view.lblCount.size() - 2], QString::number(top() + 1));
        EXPECT_EQ(view.labela, QString());
    }
}

// Before the daily report the device does not take the test article: the job ends with the
// warning, and nothing is emptied on the device or in the mirror. An empty test name, which
// an empty article would read back as, is never taken for the device's consent.
TEST_P(ArticleJobsTest, EmptyDeviceRefusedBeforeTheDailyReport)
{
    struct Case {
        const char* name;
        bool dailyReportDue;
        QString testName;
    };
    const Case cases[] = {
        {"daily report due", true, QStringLiteral("ABCDE")},
        {"no test name", false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device->state().dailyReportDue = c.dailyReportDue;
        windows.log.clear();
        const QStringList before = mirrorRows();
        service.expect(QStringLiteral("TDialog"), [](ModalModel& m) {
            auto& box = static_cast<TDialog&>(m);
            EXPECT_EQ(box.Naslov.caption(), QStringLiteral("Upozorenje!"));
            EXPECT_EQ(box.tekst.text(), QStringLiteral("Morate prvo uraditi dnevni izvestaj da bi ispraznili kasu!"));
            EXPECT_EQ(box.errorMode, 0);
            EXPECT_EQ(box.infoMode, 0);
            box.Button1.click();
        });

        start([&] { beginEmptying(c.testName); });

        EXPECT_EQ(numbers(), (QList<int>{0, 0}));
        EXPECT_EQ(device->state().articles.count(1), 1u);
        EXPECT_EQ(device->state().articles.count(7), 1u);
        EXPECT_EQ(mirrorRows(), before);
        EXPECT_EQ(link.emptyDeviceJob, 0);
        EXPECT_EQ(link.verifyTestArticle, 0);
        EXPECT_EQ(buttonsEnabled(), 1);
        service.verify();
    }
}

// A closed article window ends the emptying at its next reply, with the mirror saved as far
// as the device was emptied; closed before the read-back, the job ends with the warning.
TEST_P(ArticleJobsTest, EmptyDeviceStopsWhenTheWindowCloses)
{
    const QStringList fixtureRows{"1|1||HLEB|50|0", "7|7||PICA CAPRICIOSA|800|0"};
    struct Case {
        const char* name;
        int closeAfterMs; // every round trip takes 20 ms
        QList<int> numbers;
        QStringList left;
    };
    const Case cases[] = {
        {"during the read-back", 30, {0, 0}, fixtureRows},
        {"while number 3 is written", 110, {0, 0, 0, 1, 2, 3}, {"7|7||PICA CAPRICIOSA|800|0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.numbers.size() == 2)
            service.expect(QStringLiteral("TDialog"), [](ModalModel& m) {
                EXPECT_EQ(static_cast<TDialog&>(m).tekst.text(),
                          QStringLiteral("Morate prvo uraditi dnevni izvestaj da bi ispraznili kasu!"));
                m.close();
            });
        ASSERT_EQ(mirror.replaceAll({{"1", 1, {}, "HLEB", 50.0, 0}, {"7", 7, {}, "PICA CAPRICIOSA", 800.0, 0}}), QString());
        windows.log.clear();
        link.articleWindowClosed = 0;
        firstWrite = int(port->writes.size());
        ASSERT_TRUE(runEvent([this] { beginEmptying(QStringLiteral("ABCDE")); }));
        settle(c.closeAfterMs);
        link.articleWindowClosed = 1;
        settle(10000);

        EXPECT_EQ(numbers(), c.numbers);
        EXPECT_EQ(device->state().articles.count(7), 1u);
        EXPECT_EQ(mirrorRows(), c.left);
        // Every acknowledged write leaves the file as the mirror, the test article's too.
        EXPECT_EQ(savedRows(), c.left);
        EXPECT_EQ(link.emptyDeviceJob, 0);
        EXPECT_EQ(link.verifyTestArticle, 0);
        EXPECT_EQ(buttonsEnabled(), 1);
    }
}

// A job's write that the time-out gave up goes on with nothing when its answer comes at last.
TEST_P(ArticleJobsTest, LateAnswerAfterTheTimeoutGaveUp)
{
    ASSERT_EQ(mirror.replaceAll({{"3", 10, {}, "SOK", 120.0, 1}}), QString());
    device->faults().silentRequests = 4;
    service.expect(QStringLiteral("TDialog"), [](ModalModel& m) {
        auto& box = static_cast<TDialog&>(m);
        EXPECT_EQ(box.tekst.text(), QStringLiteral("Doslo je do problema u komunikaciji!"));
        box.Button1.click();
    });

    start([this] {
        link.fillEmptySlots = 0;
        link.stepIndex = 0;
        link.writeAllJob = 1;
        mirror.first();
        link.UpisArtikla(10, QStringLiteral("SOK"), 120.0, 1, {});
    });
    ASSERT_EQ(numbers(), (QList<int>{10, 10, 10, 10}));
    EXPECT_TRUE(windows.log.contains(QStringLiteral("articles.enable10")));

    ASSERT_TRUE(runEvent([this] {
        link.ComPortRxChar(binaryFrame(frameAddress(model()), QStringLiteral("123456"), link.frameSequence, 0x74,
                                       QByteArray(1, '\0')));
    }));
    settle();
    EXPECT_EQ(numbers().size(), 4);
    EXPECT_EQ(link.awaitingReply, 0);
    EXPECT_TRUE(device->state().articles.count(10) == 0);
}

// A sale-time write still completes the sale while the jobs are connected: a changed article
// is written under the next number, the old one loses its barcode, and the mirror holds both.
TEST_P(ArticleJobsTest, SaleTimeChangedArticle)
{
    ASSERT_EQ(mirror.replaceAll({{"1", 1, "8600000000011", "HLEB STARI", 50.0, 0},
                                 {"7", 7, {}, "PICA CAPRICIOSA", 800.0, 0}}),
              QString());
    device->state().articles[1].barcode = BarkodToBCD(u"8600000000011");
    open();
    sell("1", 1);

    EXPECT_EQ(mirrorRows(), (QStringList{"1|||HLEB STARI|50|0", "7|7||PICA CAPRICIOSA|800|0",
                                         "8|1|8600000000011|HLEB|50|0"}));
    EXPECT_EQ(savedRows(), mirrorRows());
    ASSERT_TRUE(device->state().receipt.has_value());
    ASSERT_EQ(device->state().receipt->lines.size(), 1);
    EXPECT_EQ(device->state().receipt->lines[0].article, 8);
    EXPECT_EQ(device->state().articles[1].barcode, QByteArray(7, char(0xFF)));
}

INSTANTIATE_TEST_SUITE_P(CashRegisters, ArticleJobsTest,
                         testing::Values(std::tuple(1, DatabaseKind::Mdb), std::tuple(5, DatabaseKind::Dbf)),
                         billCaseName);

} // namespace kasomir::test
