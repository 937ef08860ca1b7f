#include "tests/device/replies/PrinterFixture.h"

#include "core/SilentAbort.h"
#include "device/Barcodes.h"
#include "device/Encodings.h"
#include "device/Frames.h"
#include "device/replies/PrinterArticleJobs.h"

namespace kasomir::test {

namespace {

constexpr quint8 ReadArticle = 0x82;
constexpr quint8 NextArticle = 0x84;
constexpr quint8 WriteArticle = 0x13;
constexpr quint8 DeleteArticles = 0x0F;

// The article window's counter and grid as the jobs leave them.
struct ArticleView : ArticleJobView {
    QStringList lblCount;
    int gridRefreshes = 0;
    void setLblCount(const QString& text) override { lblCount.append(text); }
    void refreshGrid() override { ++gridRefreshes; }
};

} // namespace

// An article job on the fiscal printer: the test sets the job flags and sends the first
// command as the article window does; the printer's answers carry the job on.
class PrinterArticleJobsTest : public PrinterTest {
protected:
    void SetUp() override
    {
        PrinterTest::SetUp();
        link.windows.articleJobs = &view;
        replies.connectPrinterJobs(jobs);
        device->state().articles.clear();
    }

    void start(const std::function<void()>& first)
    {
        firstRequest = int(port->writes.size());
        ASSERT_TRUE(runEvent(first));
        settle(20000);
        EXPECT_FALSE(link.TimerKasa.enabled()) << "a request is left unanswered";
    }
    // Each request since the job started: its command, and the article number it names.
    QStringList requests() const
    {
        QStringList out;
        for (int i = firstRequest; i < port->writes.size(); ++i) {
            const QByteArray& f = port->writes[i];
            if (f.at(0) == char(0x5F)) {
                out << QStringLiteral("%1").arg(quint8(f.at(1)), 2, 16, QLatin1Char('0'));
                continue;
            }
            const ParsedBinaryFrame p = parseBinaryFrame(f);
            const QByteArray d = p.data().toByteArray();
            QString text = QStringLiteral("%1:%2").arg(p.command(), 2, 16, QLatin1Char('0')).arg(readLE16(d, 0));
            if (p.command() == DeleteArticles)
                text += QStringLiteral("-%1").arg(readLE16(d, 2));
            out << text;
        }
        return out;
    }
    QStringList mirrorRows() const
    {
        QStringList out;
        for (int i = 0; i < mirror.count(); ++i) {
            const MirrorRow& r = mirror.at(i);
            out << QStringList{QString::number(r.SIFRA), r.KSIFRA, r.BARKOD, r.NAZIV, QString::number(r.CENA),
                               QString::number(r.PORESKA_GRUPA)}
                       .join(u'|');
        }
        return out;
    }
    QList<int> printerNumbers() const
    {
        QList<int> out;
        for (const auto& [number, article] : device->state().articles)
            out << number;
        return out;
    }
    int released() const { return int(windows.log.count(QStringLiteral("articles.enable10"))); }
    bool anyJobFlag() const
    {
        return link.writeTableJob || link.writeAllJob || link.emptyDeviceJob || link.fillEmptySlots
            || link.saleBarcodeRelease;
    }
    void putMirror(const std::vector<MirrorRow>& rows) { ASSERT_EQ(mirror.replaceAll(rows), QString()); }
    void startWrite(quint8 LinkState::*flag)
    {
        start([this, flag] {
            link.*flag = 1;
            mirror.first();
            link.stepIndex = mirror.current().SIFRA;
            link.UpisArtikla(link.stepIndex, mirror.current().NAZIV, mirror.current().CENA,
                             mirror.current().PORESKA_GRUPA, mirror.current().BARKOD);
        });
    }

    ArticleView view;
    PrinterArticleJobs jobs{link, mirror, ArticleMirrorFile(dir.path())};
    int firstRequest = 0;
};

// Each answer appends its article and asks for the next; the answer with number 0 ends the job.
TEST_P(PrinterArticleJobsTest, ReadAllFillsTheMirrorUpToTheEmptyAnswer)
{
    auto& articles = device->state().articles;
    articles[1] = {QByteArray("MLE\x07KO"), 30000, 2, BarkodToBCD(u"8600000000017")};
    articles[2] = {QByteArray(33, 'N'), 199, 0, QByteArray(7, char(0xFF))};
    articles[7] = {QByteArray("SOK"), 5, 8, BarkodToBCD(u"123")};
    mirror.clear();
    start([this] {
        link.stepIndex = 0;
        link.CitanjeArtikla(1);
    });

    EXPECT_EQ(requests(), (QStringList{"82", "84", "84", "84"}));
    EXPECT_EQ(mirrorRows(), (QStringList{"1|8600000000017|8600000000017|MLEKO|300|2", "2|||" + QString(33, 'N') + "|1.99|0",
                                         "7|123|123|SOK|0.05|8"}));
    EXPECT_EQ(view.lblCount, (QStringList{"1", "2", "7", ""}));
    EXPECT_EQ(view.gridRefreshes, 4);
    EXPECT_EQ(link.stepIndex, 4);
    EXPECT_EQ(released(), 1);
    EXPECT_EQ(link.rxCount, 0);
}

// The fields are read at their offsets: number 3-4, name 5-37, price 39-42, group 44, barcode 45-51.
TEST_P(PrinterArticleJobsTest, ReadAllTakesTheAnswerFieldsAtTheirOffsets)
{
    mirror.clear();
    QByteArray data(49, '\0');
    writeLE16(data, 0, 513);
    data.replace(2, 4, "AB\x1F" "C");
    writeLE32(data, 36, 0x00007530);
    data[41] = 3;
    data.replace(42, 7, BarkodToBCD(u"42"));
    ASSERT_TRUE(runEvent([this] {
        link.articleWindowClosed = 1;
        link.CitajSledeci();
    }));
    port->writes.clear();
    receive(textFrame(NextArticle, data));
    EXPECT_EQ(mirrorRows(), QStringList{"513|42|42|ABC|300|3"});
    EXPECT_EQ(port->writes.size(), 0) << "a closed window asks for no further article";
    EXPECT_EQ(view.lblCount, (QStringList{"513", ""}));
    EXPECT_EQ(released(), 1);
}

// Every row is written under its number; the number the printer gives back becomes the row's.
TEST_P(PrinterArticleJobsTest, WriteTableWritesEveryRowAndEnds)
{
    putMirror({{"1", 1, {}, "HLEB", 50.0, 0}, {"2", 2, {}, "MLEKO", 90.5, 1}, {"9", 9, {}, "SOK", 120.0, 2}});
    link.articleWindowClosed = 1;
    startWrite(&LinkState::writeTableJob);

    EXPECT_EQ(requests(), (QStringList{"13:1", "13:2", "13:9"}));
    EXPECT_EQ(printerNumbers(), (QList<int>{1, 2, 9}));
    EXPECT_EQ(device->state().articles[2].name, QByteArray("MLEKO"));
    EXPECT_EQ(device->state().articles[2].price, 9050);
    EXPECT_EQ(mirrorRows(), (QStringList{"1|1||HLEB|50|0", "2|2||MLEKO|90.5|1", "9|9||SOK|120|2"}));
    EXPECT_FALSE(anyJobFlag());
    EXPECT_EQ(released(), 1);
}

// After the last row every further number is deleted on its own, up to 60000.
TEST_P(PrinterArticleJobsTest, WriteAllDeletesTheNumbersAfterTheLastRow)
{
    auto& articles = device->state().articles;
    articles[3] = {QByteArray("STARO"), 100, 0};
    articles[59999] = {QByteArray("VISAK"), 100, 0};
    articles[60000] = {QByteArray("VISAK"), 100, 0};
    putMirror({{"1", 1, {}, "HLEB", 50.0, 0}, {"5", 59998, {}, "SOK", 120.0, 2}});
    startWrite(&LinkState::writeAllJob);

    EXPECT_EQ(requests(), (QStringList{"13:1", "13:59998", "0f:59999-59999", "0f:60000-60000"}));
    EXPECT_EQ(printerNumbers(), (QList<int>{1, 3, 59998}));
    EXPECT_EQ(mirrorRows(), (QStringList{"1|1||HLEB|50|0", "59998|5||SOK|120|2"}));
    EXPECT_EQ(view.lblCount, (QStringList{"1", "59998", "59999", "60000", ""}));
    EXPECT_FALSE(anyJobFlag());
    EXPECT_EQ(released(), 1);
}

// A closed window stops the job at the next answer: nothing more is sent and no flag stays set.
TEST_P(PrinterArticleJobsTest, WriteAllStopsWhenTheWindowCloses)
{
    putMirror({{"1", 1, {}, "HLEB", 50.0, 0}, {"2", 2, {}, "MLEKO", 90.0, 0}});
    start([this] {
        link.writeAllJob = 1;
        mirror.first();
        link.stepIndex = 1;
        link.UpisArtikla(1, "HLEB", 50.0, 0, {});
        link.articleWindowClosed = 1;
    });
    EXPECT_EQ(requests(), QStringList{"13:1"});
    EXPECT_FALSE(anyJobFlag());
    EXPECT_EQ(released(), 0);
}

// The emptied printer leaves the mirror one row: number 1 under the first row's name.
TEST_P(PrinterArticleJobsTest, EmptyingLeavesOneRowInTheMirror)
{
    struct Case {
        std::vector<MirrorRow> rows;
        QString left;
    };
    const Case cases[] = {
        {{{"1", 1, "8600000000017", "TEST ARTIKAL", 50.0, 2}, {"7", 7, {}, "PICA", 800.0, 0}}, "1|||TEST ARTIKAL|0|0"},
        // An empty mirror has no first name to keep.
        {{}, "1||||0|0"},
    };
    for (const Case& c : cases) {
        device->state().articles[1] = {QByteArray("HLEB"), 5000, 0};
        device->state().articles[7] = {QByteArray("PICA"), 80000, 0};
        putMirror(c.rows);
        windows.log.clear();
        start([this] {
            link.emptyDeviceJob = 1;
            link.IsprazniStampac(1, 60000);
        });
        EXPECT_EQ(requests(), QStringList{"0f:1-60000"});
        EXPECT_EQ(printerNumbers(), QList<int>());
        EXPECT_EQ(mirrorRows(), QStringList{c.left});
        EXPECT_FALSE(anyJobFlag());
        EXPECT_EQ(released(), 1);
    }
}

// The old article written again without its barcode: the mirror row loses its code and barcode
// and is saved, and the waiting line is sold, a barcode with letters replaced by its number.
TEST_P(PrinterArticleJobsTest, BarcodeReleaseSendsTheWaitingLine)
{
    struct Case {
        QString barkod;
        QString sent;
    };
    const Case cases[] = {
        {"AB12", "            7"},
        {"8600000000017", "8600000000017"},
    };
    openScreen();
    for (const Case& c : cases) {
        putMirror({{"1", 1, {}, "HLEB", 50.0, 0}, {"7", 7, c.barkod, "PICA CAPRICIOSA", 800.0, 0}});
        mirror.setPosition(1);
        racun line;
        line.vrsta = 200;
        line.sifraKasa = 7;
        line.sifra = "7";
        line.barkod = c.barkod;
        line.kolicina = 1;
        line.cena = 800;
        line.iznos = 800;
        line.naziv = "PICA CAPRICIOSA";
        start([&] {
            link.TekucaStavka = line;
            link.saleBarcodeRelease = 1;
            link.UpisArtikla(7, line.naziv, line.cena, 0, {});
        });
        const QStringList r = requests();
        ASSERT_EQ(r.size(), 2);
        EXPECT_EQ(r[0], "13:7");
        EXPECT_EQ(r[1], "03:7");
        const ParsedBinaryFrame sale = parseBinaryFrame(port->writes.last());
        EXPECT_EQ(sale.data().sliced(2, 7).toByteArray(), BarkodToBCD(c.sent)) << c.barkod.toStdString();
        EXPECT_EQ(mirrorRows()[1], "7|||PICA CAPRICIOSA|800|0");
        ArticleMirror saved;
        ASSERT_EQ(ArticleMirrorFile(dir.path()).load(saved).ishod, ArticleMirrorFile::Ishod::Ucitano);
        EXPECT_EQ(saved.at(1).BARKOD, QString());
        EXPECT_FALSE(anyJobFlag());
    }
}

INSTANTIATE_TEST_SUITE_P(FiscalPrinter, PrinterArticleJobsTest,
                         testing::Combine(testing::Values(4), testing::Values(DatabaseKind::Mdb)), printerCaseName);

} // namespace kasomir::test
