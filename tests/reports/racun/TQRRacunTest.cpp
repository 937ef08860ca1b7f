/*
 * Checks the invoice as laid out on pages, starting from the bills window. A click on BitBtn1
 * calls prikaziFakturu, which builds a TQRRacun over the fixture's dm, settings and folder and
 * shows it through PrintingViewer. The viewer keeps the generated documents, and the tests read
 * their bands and cells by name. The bill has to be stored and the list opened before the click,
 * and the owner file, logo and settings must be in place by then.
 */
#include "backoffice/IzborPartnera.h"
#include "backoffice/racuni/TfrmRacuni.h"
#include "backoffice/racuni/TfrmRate.h"
#include "reports/engine/ReportPainter.h"
#include "reports/engine/ReportViewer.h"
#include "reports/racun/TQRRacun.h"
#include "settings/SetKonfiguracija.h"
#include "tests/backoffice/racuni/BillFixture.h"
#include "tests/support/TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>

namespace kasomir::test {

namespace {

// Gives the bills window its partner picker without opening a dialog; the answer is an empty
// string.
class NoPicker : public IzborPartnera {
public:
    QString izaberiPartnera() override { return {}; }
};

// The preview as the user uses it: shown once, then printed from, each a generation.
class PrintingViewer : public report::ReportViewer {
public:
    void preview(report::Report& report) override
    {
        // Both runs use the same report object, so anything left over from the first would show in
        // the second. The documents are kept by value, because the invoice itself is gone once the
        // click returns.
        shown = report.generate();
        printed = report.generate();
        ++previews;
    }
    report::ReportDocument shown;
    report::ReportDocument printed;
    int previews = 0;
};

// Draws a wide letterhead, a dark square with the firm's name beside it, and returns it as JPEG
// bytes for memo.jpg.
QByteArray letterhead()
{
    QImage image(800, 120, QImage::Format_RGB32);
    image.fill(QColor(230, 240, 255));
    QPainter p(&image);
    p.fillRect(0, 0, 120, 120, QColor(20, 60, 160));
    p.setPen(QColor(20, 60, 160));
    QFont f = p.font();
    f.setPixelSize(48);
    p.setFont(f);
    p.drawText(QRect(140, 0, 660, 120), Qt::AlignVCenter, QStringLiteral("FIRMA DOO  Novi Sad"));
    // Painting has to end before the image is encoded, so that the finished picture is saved.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// Collects cell texts in page order from the bands of one kind. Matching by prefix gathers
// repeated cells and pairs in one list: "uplata" gives caption, amount, caption, amount. No match
// gives an empty list, which tests use to show that a block is absent.
QStringList texts(const report::ReportDocument& doc, report::BandKind kind, const QString& prefix)
{
    QStringList out;
    for (const report::PlacedBand* b : doc.bands(kind))
        for (const report::Cell& c : b->cells)
            if (c.name.startsWith(prefix))
                out << c.text;
    return out;
}

} // namespace

class TQRRacunTest : public BillTest {
protected:
    void SetUp() override
    {
        BillTest::SetUp();
        settings.putanjaBaza = folder();
        settings.pdv = 1;
        testfiles::writeFile(folder() + QStringLiteral("/vlasnik.ini"), "Firma doo\nBulevar oslobodjenja 10\nNovi Sad\n\n");
        // A new invoice is built for each click, so a test can change settings or files and click
        // again.
        frm.prikaziFakturu = [this] {
            TQRRacun racun(dm, settings, folder());
            racun.prikazi(viewer, service);
        };
        setRate(2, 8);
    }
    // The demo bill: two tax groups, a partner, two payments.
    void demoBill(const QVariant& rok = 0)
    {
        // The lines come to 1200 x 0,5 + 50 x 12 + 5,40 x 10 = 1254, which the payments 1000 + 254
        // match.
        store({.broj = 12,
               .brojDok = QStringLiteral("F-12/2026"),
               .sifPartner = QStringLiteral("1"),
               .nazivKupca = QStringLiteral("Prodavnica Jug doo"),
               .brFisIs = 345,
               .rok = rok,
               .lines = {{"9", 0, 1200, 0.5}, {"1", 0, 50, 12}, {"10", 2, 5.4, 10}},
               .payments = {{0, 1000}, {2, 254}}});
        openBills();
    }

    // The invoice as a PDF to look at, one per database kind.
    void savePdf(const report::ReportDocument& doc, const QString& name)
    {
        // This local hides the fixture's folder(), so the PDFs go to the directory set by the
        // build and not to the test's own folder.
        const QString folder = QStringLiteral(KASOMIR_SCREENSHOT_DIR);
        QDir().mkpath(folder);
        QString error;
        // kindName expects gtest's parameter info, so one is made from the current parameter with
        // index 0. The kind in the file name keeps the runs from overwriting each other.
        EXPECT_TRUE(report::writePdf(doc, QStringLiteral("%1/%2-%3.pdf").arg(folder, name, QString::fromStdString(kindName({GetParam(), 0}))), &error))
            << error.toStdString();
    }

    SetKonfiguracija settings;
    NoPicker picker;
    TfrmRate rate{dm};
    TfrmRacuni frm{dm, dialogs, picker, rate};
    PrintingViewer viewer;
};

TEST_P(TQRRacunTest, DemoInvoiceWithTwoTaxGroupsAndAPartner)
{
    settings.Memo = 1;
    testfiles::writeFile(folder() + QStringLiteral("/memo.jpg"), letterhead());
    demoBill();
    frm.BitBtn1.click();
    ASSERT_EQ(viewer.previews, 1);
    const report::ReportDocument& doc = viewer.shown;
    ASSERT_EQ(doc.pages.size(), 1);

    // The logo in place of the owner lines, across the page.
    const report::PlacedBand* header = doc.bands(report::BandKind::PageHeader).value(0);
    // value(0) gives a null pointer when the page has no such band, so each band is asserted
    // before it is used.
    ASSERT_TRUE(header);
    ASSERT_TRUE(header->cell("logo"));
    EXPECT_DOUBLE_EQ(header->cell("logo")->rect.width(), 190);
    EXPECT_TRUE(texts(doc, report::BandKind::PageHeader, "vlasnik").isEmpty());

    const report::PlacedBand* title = doc.bands(report::BandKind::Title).value(0);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text("racun"), "RAČUN    br.");
    EXPECT_EQ(title->text("broj dokumenta"), "F-12/2026");
    EXPECT_EQ(texts(doc, report::BandKind::Title, "naziv kupca"), QStringList{"Prodavnica Jug doo"});
    EXPECT_EQ(texts(doc, report::BandKind::Title, "podatak kupca"),
              (QStringList{"Kneza Milosa 1", "11000 Beograd", "101234569", "160-1234-56"}));
    EXPECT_EQ(title->text("Broj fiskalnog isečka: vrednost"), "345");
    EXPECT_EQ(title->text("Mesto izdavanja računa: vrednost"), "Novi Sad");
    EXPECT_EQ(title->text("Datum prometa: vrednost"), "24.12.2026.");

    QStringList rows;
    for (const report::PlacedBand* b : doc.bands(report::BandKind::Detail))
        rows << b->texts().join(u'|');
    // Price and amount have two decimals, the quantity three. The amount is price times quantity,
    // as in 1.200,00 x 0,500 = 600,00, and the rate before it is that of the line's tax group.
    EXPECT_EQ(rows, (QStringList{"9|ARTIKAL 9|1.200,00|0,500|kg|20,00|600,00", "1|ARTIKAL 1|50,00|12,000|kom|20,00|600,00",
                                 "10|ARTIKAL 10|5,40|10,000|kom|8,00|54,00"}));

    const report::PlacedBand* zbir = doc.bands(report::BandKind::Summary).value(0);
    ASSERT_TRUE(zbir);
    EXPECT_EQ(zbir->text("ukupno"), "1.254,00");
    EXPECT_EQ(texts(doc, report::BandKind::Summary, "pdv natpis"),
              (QStringList{"Osnovica za PDV (20,00%): ", "Osnovica za PDV (8,00%): ", "Iznos PDV (20,00%): ",
                           "Iznos PDV (8,00%): "}));
    // The two group 0 lines are taxed together: 600 + 600 = 1200 splits into 1000 and 200, and
    // group 2 into 50 and 4. The four amounts add up to the total of 1254.
    EXPECT_EQ(texts(doc, report::BandKind::Summary, "pdv iznos"),
              (QStringList{"  1.000,00", "     50,00", "    200,00", "      4,00"}));
    EXPECT_EQ(texts(doc, report::BandKind::Summary, "uplata"), (QStringList{"Gotovina:", "1.000,00", "Kartica:", "254,00"}));
    EXPECT_EQ(zbir->text("oslobodjenje"), "Napomena o poreskom oslobodjenju: Nema");
    // With a term of 0 the cell is not created at all, rather than printed empty.
    EXPECT_FALSE(zbir->cell("valuta"));
    EXPECT_EQ(zbir->text("status pdv"), "Firma doo je u sistemu PDV");
    EXPECT_EQ(doc.bands(report::BandKind::PageFooter).value(0)->text("broj strane"), "1");

    // Printed from the preview, the invoice is the same: every block is built afresh.
    EXPECT_EQ(viewer.printed.lines(), doc.lines());

    savePdf(doc, QStringLiteral("racun-logo"));
}

// Without "Memorandum" the owner lines head the page, the place blanked; a term prints its line.
TEST_P(TQRRacunTest, OwnerLinesHeadTheInvoiceAndTheTermPrints)
{
    demoBill(30);
    frm.BitBtn1.click();
    ASSERT_EQ(viewer.previews, 1);
    EXPECT_EQ(texts(viewer.shown, report::BandKind::PageHeader, "vlasnik"),
              (QStringList{"Firma doo", "Bulevar oslobodjenja 10", ""}));
    EXPECT_EQ(viewer.shown.bands(report::BandKind::Summary).value(0)->text("valuta"), "Valuta plaćanja: 30 dana");
    savePdf(viewer.shown, QStringLiteral("racun-vlasnik"));
}

// Bad input: no owner file shows the file's error and no preview; a logo that is no JPEG is
// reported and the owner lines stand in its place.
TEST_P(TQRRacunTest, MissingOwnerFileOrBadLogo)
{
    demoBill();
    QFile::remove(folder() + QStringLiteral("/vlasnik.ini"));
    // Registered before the click, because the error box is answered while the click is still
    // running.
    service.expectMessage();
    frm.BitBtn1.click();
    EXPECT_EQ(service.last().window, "error");
    EXPECT_TRUE(service.last().text.contains("vlasnik.ini"));
    EXPECT_EQ(viewer.previews, 0);

    // The owner file is put back first, so the second click meets only the bad logo.
    testfiles::writeFile(folder() + QStringLiteral("/vlasnik.ini"), "Firma doo\nNovi Sad\n\n");
    testfiles::writeFile(folder() + QStringLiteral("/memo.jpg"), "this is no picture");
    settings.Memo = 1;
    service.expectMessage();
    frm.BitBtn1.click();
    EXPECT_TRUE(service.last().text.contains("memo.jpg"));
    // The count covers both clicks: the first ended at the error, and the second previewed despite
    // the logo.
    ASSERT_EQ(viewer.previews, 1);
    EXPECT_FALSE(viewer.shown.bands(report::BandKind::PageHeader).value(0)->cell("logo"));
    EXPECT_EQ(texts(viewer.shown, report::BandKind::PageHeader, "vlasnik"), (QStringList{"Firma doo", ""}));
}

// A long bill runs over pages: each page has the header, the line header and its number at
// the foot; the total and the notes follow the last line and end above the foot.
TEST_P(TQRRacunTest, LongBillRunsOverPages)
{
    TestBill bill{.broj = 20};
    // Seventy equal lines are more than one page holds, and 70 x 50 gives the total of 3.500,00
    // checked below.
    for (int i = 0; i < 70; ++i)
        bill.lines.append({QStringLiteral("1"), 0, 50, 1});
    store(bill);
    openBills();
    frm.BitBtn1.click();
    const report::ReportDocument& doc = viewer.shown;
    ASSERT_GE(doc.pages.size(), 2);
    for (const report::ReportPage& page : doc.pages) {
        QStringList kinds;
        // Detail rows are skipped, which leaves the names of the framing bands in page order, so
        // first and last show what opens and closes the page.
        for (const report::PlacedBand& b : page.bands)
            if (b.kind != report::BandKind::Detail)
                kinds << b.name;
        EXPECT_EQ(kinds.first(), "PageHeader");
        EXPECT_TRUE(kinds.contains("ColumnHeader"));
        EXPECT_EQ(kinds.last(), "PageFooter");
        EXPECT_EQ(page.bands.last().text("broj strane"), QString::number(page.number));
    }
    // Counted over all pages, so a row lost or repeated at a page break would change the number.
    EXPECT_EQ(doc.bands(report::BandKind::Detail).size(), 70);
    const report::PlacedBand* zbir = doc.bands(report::BandKind::Summary).value(0);
    ASSERT_TRUE(zbir);
    EXPECT_EQ(zbir->text("ukupno"), "3.500,00");
    // The footer is the last band of the last page; the summary's lower edge may touch its top but
    // not pass it.
    EXPECT_LE(zbir->top + zbir->height, doc.pages.last().bands.last().top);
}

// Runs every test above once for each kind from storeKinds(), with kindName supplying the suffix
// of the test's name.
INSTANTIATE_TEST_SUITE_P(Kinds, TQRRacunTest, testing::ValuesIn(storeKinds()), kindName);

} // namespace kasomir::test
