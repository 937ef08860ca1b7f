/*
 * Checks the report engine on datasets held in memory, from number formats through page layout to
 * the PDF file. A test opens its rows, builds a Report from bands and elements, and compares the
 * generated document as lines of text or by position. The dataset must be open before generating
 * and must outlive the report's use of it. Expected amounts such as 1,50 also rely on the engine's
 * regional form.
 */
#include "reports/engine/Report.h"
#include "reports/engine/ReportPainter.h"
#include "tests/reports/MemoryRows.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

// Lets gtest print a QString as readable text in failures. It stands outside the namespaces
// because gtest finds it by argument-dependent lookup, and QString belongs to the global
// namespace.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace kasomir::report {
namespace {

using test::MemoryRows;

ColumnDef col(const char* name, FieldType type, int width = 0)
{
    ColumnDef c;
    c.name = QLatin1String(name);
    c.type = type;
    c.width = width;
    return c;
}

TEST(ReportNumbers, FormatsInTheRegionalForm)
{
    // Both locales are named outright, so the results do not depend on the machine's settings.
    const QLocale sr(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia);
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    // The table holds the rounding traps: -0.004 becomes zero and loses its sign, and 1.005, which
    // a double stores slightly too low, must still give 1,01. A format without a comma does not
    // group, so 1234.5 gives 1234,50.
    const struct {
        double value;
        QString format;
        QLocale locale;
        QString expected;
    } cases[] = {
        {1234567.5, AmountFormat, sr, "1.234.567,50"},
        {0, AmountFormat, sr, "0,00"},
        {-0.004, AmountFormat, sr, "0,00"},
        {-1234.565, AmountFormat, sr, "-1.234,57"},
        {1.005, AmountFormat, sr, "1,01"},
        {0.6, QuantityFormat, sr, "0,600"},
        {12345.5, QStringLiteral("##,##0.000"), sr, "12.345,500"},
        {20, QStringLiteral("##0.00"), sr, "20,00"},
        {1234.5, QStringLiteral("##0.00"), sr, "1234,50"},
        {1234.5, AmountFormat, en, "1,234.50"},
        {8, QStringLiteral("##0.00%"), sr, "8,00%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatNumber(c.value, c.format, c.locale), c.expected) << c.value << " " << c.format.toStdString();
}

MemoryRows articles(int count)
{
    // Row i has the code Ai and the amount 1.5 × i, and every third row has quantity 0. Four rows
    // thus give 1.5, 3, 4.5 and 6, with A3 as the one of zero quantity.
    QVector<QVariantList> rows;
    for (int i = 1; i <= count; ++i)
        rows.append({QStringLiteral("A%1").arg(i), double(i) * 1.5, i % 3 == 0 ? 0.0 : 1.0});
    return MemoryRows({col("SIFRA", FieldType::FixedText, 7), col("IZNOS", FieldType::Double), col("KOL", FieldType::Double)},
                      rows);
}

// Title, page header with the page number, column header, detail with a row number, summary.
void listReport(Report& r)
{
    // The title's expression keeps a reference to r and reads r.title when the report is
    // generated, so r must outlive its generations.
    r.title = QStringLiteral("Lista");
    r.band(BandKind::PageHeader, 8).add(Element::pageNumber("page", {170, 0, 20, 5}, Qt::AlignRight));
    r.band(BandKind::Title, 10).add(Element::expression("title", {0, 0, 190, 8}, [&r] { return r.title; },
                                                        Qt::AlignHCenter)).bold();
    r.band(BandKind::ColumnHeader, 6).add(Element::label("h", {0, 0, 20, 5}, "Sifra"));
    Band& row = r.band(BandKind::Detail, 5);
    row.add(Element::rowNumber("rbr", {0, 0, 10, 5}));
    row.add(Element::field("sifra", {10, 0, 30, 5}, "SIFRA"));
    row.add(Element::field("iznos", {150, 0, 40, 5}, "IZNOS", AmountFormat, Qt::AlignRight));
    r.band(BandKind::Summary, 6).add(Element::sum("total", {150, 0, 40, 5}, "IZNOS", AmountFormat));
}

TEST(ReportLayout, PrintsBandsInOrderWithRowNumbersAndSumsOfPrintedRows)
{
    MemoryRows data = articles(4);
    data.open();
    Report r;
    r.setDataSet(&data);
    listReport(r);
    // Returning false drops the row before it is counted or summed: A3 disappears, A4 gets number
    // 3, and the total is 1.5 + 3 + 6 = 10.50.
    r.bandNamed("Detail").beforePrint = [&data](Band&) { return data.field("KOL").asFloat() != 0; };

    const ReportDocument doc = r.generate();
    EXPECT_EQ(doc.lines(), (QStringList{"PageHeader: 1", "Title: Lista", "ColumnHeader: Sifra", "Detail: 1 | A1 | 1,50",
                                        "Detail: 2 | A2 | 3,00", "Detail: 3 | A4 | 6,00", "Summary: 10,50"}));
    const PlacedBand* title = doc.bands("Title")[0];
    EXPECT_TRUE(title->cell("title")->bold);
    EXPECT_EQ(title->cell("title")->rect, QRectF(10, 18, 190, 8)); // below the page header, in the margin
    // The third printed row is the fourth record, so the stored number follows the printed rows
    // and not the dataset.
    EXPECT_EQ(doc.bands(BandKind::Detail)[2]->row, 3);
}

TEST(ReportLayout, BreaksPagesRepeatingThePageAndColumnHeadersAndKeepsFootersAtTheBottom)
{
    MemoryRows data = articles(120);
    data.open();
    Report r;
    r.setDataSet(&data);
    listReport(r);
    r.band(BandKind::PageFooter, 7).add(Element::label("f", {0, 0, 20, 5}, "kraj strane"));

    const ReportDocument doc = r.generate();
    // The bands start at 10 and end at 280, above the footer. Page one has 34 taken by margin,
    // header, title and column header, leaving room for 49 rows of height 5; page two has 24 taken
    // and holds 51. The last 20 rows need a third page.
    ASSERT_EQ(doc.pages.size(), 3);
    EXPECT_EQ(doc.bands("Title").size(), 1);
    EXPECT_EQ(doc.bands("Detail").size(), 120);
    for (const ReportPage& page : doc.pages) {
        EXPECT_EQ(page.bands.first().name, "PageHeader");
        EXPECT_EQ(page.bands.first().text("page"), QString::number(page.number));
        // On the first page the title stands between the page header and the column header, which
        // moves the latter from index 1 to 2.
        EXPECT_EQ(page.bands[page.number == 1 ? 2 : 1].name, "ColumnHeader");
        EXPECT_EQ(page.bands.last().name, "PageFooter");
        // The footer's lower edge lies on the bottom margin: 297 less 10 is 287.
        EXPECT_DOUBLE_EQ(page.bands.last().top + 7, 287);
        for (const PlacedBand& b : page.bands) {
            if (b.kind != BandKind::PageFooter) {
                EXPECT_LE(b.top + b.height, 280 + 1e-9) << b.name.toStdString();
            }
        }
    }
    EXPECT_EQ(doc.bands("Detail").last()->text("rbr"), "120");
    // The sum runs across page breaks: 1.5 × 7260 = 10890.
    EXPECT_EQ(doc.bands("Summary")[0]->text("total"), formatNumber(1.5 * 120 * 121 / 2, AmountFormat));
}

TEST(ReportLayout, GroupsPrintTheirHeaderAndAFooterSummingOnlyTheirRows)
{
    MemoryRows data({col("GRUPA", FieldType::Text, 7), col("IZNOS", FieldType::Double)},
                    {QVariantList{"G1", 1.0}, QVariantList{"G1", 2.0}, QVariantList{"G2", 10.0}, QVariantList{"G3", 100.0},
                     QVariantList{"G3", 200.0}});
    data.open();
    Report r;
    r.setDataSet(&data);
    Band& head = r.band(BandKind::GroupHeader, 6);
    head.add(Element::field("grupa", {0, 0, 20, 5}, "GRUPA")).bold();
    Band& foot = r.band(BandKind::GroupFooter, 6);
    // The same kind of sum element is used in the group footer and in the summary; the band it
    // stands in decides its range. The footers give 3, 10 and 300, the summary 313.
    foot.add(Element::sum("suma", {100, 0, 40, 5}, "IZNOS", AmountFormat));
    r.addGroup("GRUPA", &head, &foot);
    r.band(BandKind::Detail, 5).add(Element::field("iznos", {100, 0, 40, 5}, "IZNOS", AmountFormat));
    r.band(BandKind::Summary, 6).add(Element::sum("total", {100, 0, 40, 5}, "IZNOS", AmountFormat));

    EXPECT_EQ(r.generate().lines(),
              (QStringList{"GroupHeader: G1", "Detail: 1,00", "Detail: 2,00", "GroupFooter: 3,00", "GroupHeader: G2",
                           "Detail: 10,00", "GroupFooter: 10,00", "GroupHeader: G3", "Detail: 100,00",
                           "Detail: 200,00", "GroupFooter: 300,00", "Summary: 313,00"}));
}

TEST(ReportLayout, AnEmptyDataSetPrintsTheFrameOfTheReport)
{
    MemoryRows data = articles(0);
    data.open();
    Report r;
    r.setDataSet(&data);
    listReport(r);
    Band& head = r.band(BandKind::GroupHeader, 6);
    // A group may go without a footer. With no rows its header is not printed either, while the
    // summary still shows a zero sum.
    r.addGroup("SIFRA", &head, nullptr);

    EXPECT_EQ(r.generate().lines(),
              (QStringList{"PageHeader: 1", "Title: Lista", "ColumnHeader: Sifra", "Summary: 0,00"}));
}

TEST(ReportLayout, EveryGenerationRunsTheStartAndBandHandlersAgain)
{
    MemoryRows data = articles(3);
    data.open();
    Report r;
    r.setDataSet(&data);
    // Without the reset in onStart the first generation would end at 7 + 9 = 16 and the second at
    // 25, instead of 9 both times.
    double running = 7; // stale state from an earlier use of the report
    int starts = 0;
    r.onStart = [&] {
        running = 0;
        ++starts;
    };
    Band& row = r.band(BandKind::Detail, 5);
    row.add(Element::label("tekst", {0, 0, 40, 5}, "design"));
    // The handler runs while the dataset stands on the row being printed and before the element's
    // text is taken, so the text set here replaces "design" for that row.
    row.beforePrint = [&](Band& b) {
        running += data.field("IZNOS").asFloat();
        b.element("tekst").text = data.field("SIFRA").asString() + QStringLiteral("!");
        return true;
    };
    r.band(BandKind::Summary, 6).add(Element::expression("run", {0, 0, 40, 5},
                                                         [&] { return formatNumber(running, AmountFormat); }));

    const QStringList preview = r.generate().lines();
    const QStringList printed = r.generate().lines();
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(preview, printed);
    EXPECT_EQ(printed, (QStringList{"Detail: A1!", "Detail: A2!", "Detail: A3!", "Summary: 9,00"}));
}

TEST(ReportLayout, FieldsShowDatesInTheShortFormTextsTrimmedAndNullsEmpty)
{
    // The null number is also given an amount format, to show that null prints as nothing and not
    // as 0,00.
    MemoryRows data({col("DATUM", FieldType::Date), col("NAZIV", FieldType::Text, 36), col("N", FieldType::Int32)},
                    {QVariantList{QDate(2026, 3, 7), QStringLiteral("  Kafa  "), QVariant()}});
    data.open();
    Report r;
    r.setDataSet(&data);
    Band& row = r.band(BandKind::Detail, 5);
    row.add(Element::field("d", {0, 0, 30, 5}, "DATUM"));
    row.add(Element::field("n", {30, 0, 30, 5}, "NAZIV"));
    row.add(Element::field("x", {60, 0, 30, 5}, "N", AmountFormat));

    const ReportDocument document = r.generate();
    const PlacedBand* b = document.bands("Detail")[0];
    EXPECT_EQ(b->text("d"), "7.3.2026.");
    EXPECT_EQ(b->text("n"), "Kafa");
    EXPECT_EQ(b->text("x"), "");
}

TEST(ReportPdf, WritesEveryPageAsAnA4PdfAndRefusesAPathItCannotWrite)
{
    MemoryRows data = articles(120);
    data.open();
    Report r;
    r.setDataSet(&data);
    listReport(r);
    // A picture and a line are added so that the painter draws more than text.
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    r.bandNamed("Title").add(Element::picture("logo", {0, 0, 20, 10}, logo));
    r.bandNamed("ColumnHeader").add(Element::line("rule", {0, 5.5, 190, 0}));

    QTemporaryDir dir;
    const QString path = dir.filePath("lista.pdf");
    QString error;
    ASSERT_TRUE(writePdf(r.generate(), path, &error)) << error.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // The character after the name is part of each pattern so that the page tree's "/Type /Pages"
    // is not counted as a page.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 3);
    // The pattern stops after 595, so a fraction in the written width does not matter.
    EXPECT_TRUE(pdf.contains("/MediaBox [0 0 595")) << "A4 is 595 x 842 points";

    // The folder nema does not exist; the failure must be returned and explained in error.
    EXPECT_FALSE(writePdf(r.generate(), dir.filePath("nema/lista.pdf"), &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
} // namespace kasomir::report
