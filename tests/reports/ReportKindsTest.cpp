/*
 * Runs the program's reports on the fixture's sales, for both kinds of database, and compares what
 * is printed. A test picks a report by kind number and dates, or by a dialog button, and the
 * recording viewer keeps the last document for reading; bands become strings with their texts
 * joined by bars. Several tests add bills or change rates first and move the clock, so that the
 * new sales fall on a day of their own. Messages must be queued before the action that shows them.
 */
#include "tests/reports/ReportsFixture.h"

#include "data/Statement.h"
#include "reports/engine/ReportPainter.h"

#include <QFontMetricsF>
#include <QImage>

using namespace kasomir::report;

namespace kasomir::test {
namespace {

QStringList texts(const ReportDocument& doc, const QString& band)
{
    QStringList out;
    for (const PlacedBand* b : doc.bands(band))
        out << b->texts().join(u'|');
    return out;
}

TEST_P(ReportsTest, DailyTurnoverListsTheDaysLinesWithTheirDocumentNumbersAndTheTotal)
{
    // Reports for one day leave the start date empty and use only the end date.
    stampaj(1, {}, "10.3.2025.");
    ASSERT_EQ(viewer.previews, 1);
    const ReportDocument& doc = viewer.last;
    EXPECT_EQ(doc.bands("Title")[0]->text("title"), "Promet na dan: 10.3.2025.");
    const QStringList rows = texts(doc, "Detail");
    ASSERT_EQ(rows.size(), 9);
    // The columns are row number, document number, code, name, price, quantity and amount: 2
    // pieces at 50,00 make 100,00. A voided sale stays in the list as a negative line of its own,
    // as the fourth row shows.
    EXPECT_EQ(rows[0], "1|2|1|HLEB|50,00|2,000|100,00");
    EXPECT_EQ(rows[3], "4|2|2|MLEKO 1L|120,00|-1,000|-120,00");
    EXPECT_EQ(rows[8], "9|4|20|TESTO|100,00|1,000|100,00");
    EXPECT_EQ(texts(doc, "Summary"), QStringList{"Ukupan promet:|4.265,00"});
    EXPECT_EQ(doc.bands("PageHeader")[0]->texts(), (QStringList{"Strana:", "1"}));
}

// The texts of the document's cells that do not fit their cells, measured with the face and
// size the page is drawn in.
QStringList cutTexts(const ReportDocument& doc)
{
    // The image is never drawn on; it only lends its resolution to the font metrics. At 720 dots
    // per inch a millimetre is about 28.35 dots, so the advance divided by that gives the text's
    // width in the millimetres of the cell.
    QImage page(1, 1, QImage::Format_RGB32);
    constexpr double DotsPerMm = 720 / 25.4;
    page.setDotsPerMeterX(int(DotsPerMm * 1000));
    page.setDotsPerMeterY(int(DotsPerMm * 1000));
    QStringList cut;
    for (const ReportPage& p : doc.pages)
        for (const PlacedBand& b : p.bands)
            for (const Cell& c : b.cells) {
                QFont font(QStringLiteral("DejaVu Sans"));
                font.setPointSizeF(c.pointSize);
                font.setBold(c.bold);
                if (QFontMetricsF(font, &page).horizontalAdvance(c.text) / DotsPerMm > c.rect.width())
                    cut << bandKindName(b.kind) + u' ' + c.name + QStringLiteral(" \"") + c.text + u'"';
            }
    return cut;
}

// The reports of the day that print the bill's lines, its tax and its operator print their
// texts whole: a code of the widest the store holds, a long
// name and large amounts included.
TEST_P(ReportsTest, ReportsOfTheDayCutNoText)
{
    // Moving to the 11th gives the bill a day to itself, so each report shows just this line.
    // 12345.678 × 9999.99 rounds to the 123.456.656,54 paid.
    clock.setCurrentDateTime(QDateTime(QDate(2025, 3, 11), QTime(9, 0)));
    bill(1, 0, {line("8888888", "SLADOLED COKOLADA VANILA 1000 G", 12345.678, 9999.99, 0)}, {cash(123456656.54)});
    for (const int kind : {1, 2, 4, 6}) {
        SCOPED_TRACE(kind);
        stampaj(kind, {}, "11.3.2025.");
        EXPECT_EQ(cutTexts(viewer.last), QStringList());
    }
    // The viewer keeps only the latest document, by now that of kind 6, so the daily turnover is
    // printed again to be read.
    stampaj(1, {}, "11.3.2025.");
    EXPECT_EQ(texts(viewer.last, "Detail"),
              QStringList{"1|5|8888888|SLADOLED COKOLADA VANILA 1000 G|9.999,99|12.345,678|123.456.656,54"});
    // The page for a look, where KASOMIR_REPORT_PDF names a folder.
    if (const QString folder = qEnvironmentVariable("KASOMIR_REPORT_PDF"); !folder.isEmpty()) {
        EXPECT_TRUE(writePdf(viewer.last, folder + QStringLiteral("/promet-najsire.pdf")));
    }
}

TEST_P(ReportsTest, ByArticleLeavesOutAnArticleCancelledInFull)
{
    stampaj(2, {}, "10.3.2025.");
    const QStringList rows = texts(viewer.last, "Detail");
    // Codes sort as text, so 10 and 20 come before 4. MLEKO 1L is missing because its sale and
    // void cancel out, and the total remains that of the daily turnover.
    EXPECT_EQ(rows, (QStringList{"1|1|HLEB|50,00|2,000|100,00", "2|10|KESA|5,00|3,000|15,00",
                                 "3|20|TESTO|100,00|1,000|100,00", "4|4|KAFA ESPRESO|150,00|2,000|300,00",
                                 "5|6|PLJESKAVICA|450,00|2,000|900,00", "6|7|PICA CAPRICIOSA|800,00|3,000|2.400,00",
                                 "7|8|SIR|900,00|0,500|450,00"}));
    EXPECT_EQ(texts(viewer.last, "Summary"), QStringList{"Ukupno|4.265,00"});

    stampaj(3, "9.3.2025.", "10.3.2025.");
    EXPECT_EQ(viewer.last.bands("Title")[0]->text("title"),
              "Periodicni izvestaj po artiklima od: 9.3.2025. do: 10.3.2025.");
    // The period adds the 10 pieces of the 9th to the 2 of the 10th.
    EXPECT_EQ(texts(viewer.last, "Detail")[0], "1|1|HLEB|50,00|12,000|600,00");
}

TEST_P(ReportsTest, AnEmptyDayPrintsItsEmptyReport)
{
    stampaj(2, {}, "1.1.2025.");
    // A day without sales still gets its headings and a zero total here, unlike the operator
    // report, which answers with a message.
    EXPECT_EQ(viewer.last.lines(),
              (QStringList{"PageHeader: Strana: | 1", "Title: Presek stanja na dan: 1.1.2025.",
                           "ColumnHeader: Rrb | Sifra | Naziv | Cena | Kolicina | Iznos", "Summary: Ukupno | 0,00"}));
}

TEST_P(ReportsTest, TaxRateReportLabelsEachGroupWithItsLetterAndRateAndSumsTheVatOncePerGeneration)
{
    dm.Query.setSql("UPDATE PORSTOPE SET IZNOS=8 WHERE STOPA=2");
    dm.Query.execSql();
    clock.setCurrentDateTime(QDateTime(QDate(2025, 3, 11), QTime(9, 0)));
    // The amounts include the tax: 2.4 × 50 = 120,00 at 20% holds 120 × 20 / 120 = 20,00, and 21.6
    // × 5 = 108,00 at 8% holds 8,00.
    bill(1, 0, {line("1", "HLEB", 2.4, 50, 0), line("10", "KESA", 21.6, 5, 2)}, {cash(228)});

    stampaj(4, {}, "11.3.2025.");
    EXPECT_EQ(viewer.last.bands("Title")[0]->text("title"), "Presek stanja na dan: 11.3.2025.");
    EXPECT_EQ(texts(viewer.last, "Detail"), (QStringList{"A: 20,00%|20,00|120,00", "D: 8,00%|8,00|108,00"}));
    // The viewer generates each report twice, so a tax total not cleared at the start would show
    // 56,00 in the second.
    EXPECT_EQ(texts(viewer.last, "Summary"), QStringList{"UKUPNO|28,00|228,00"});

    stampaj(5, "10.3.2025.", "11.3.2025.");
    // KESA's 15,00 from the 10th joins the 108,00 of the 11th, and 123 × 8 / 108 gives 9,11 with
    // the rate now in force.
    EXPECT_EQ(texts(viewer.last, "Detail"),
              (QStringList{"A: 20,00%|653,33|3.920,00", "G: 10,00%|40,91|450,00", "D: 8,00%|9,11|123,00"}));
    EXPECT_EQ(texts(viewer.last, "Summary"), QStringList{"UKUPNO|703,35|4.493,00"});
}

TEST_P(ReportsTest, OperatorReportSumsVoidsAndPaymentsOfEachOperatorsBillsOfTheDay)
{
    stampaj(6, {}, "10.3.2025.");
    const auto blocks = viewer.last.bands("Detail");
    ASSERT_EQ(blocks.size(), 2);
    // The captions come before the values, so the amounts follow in the order of the captions:
    // void, cash, cheque, card.
    EXPECT_EQ(blocks[0]->texts(),
              (QStringList{"KASIR:", "STORNO:", "GOTOVINA:", "CEK:", "KARTICA:", "1", "Administrator", "-120,00",
                           "550,00", "0,00", "0,00"}));
    EXPECT_TRUE(blocks[0]->cell("sifoper")->bold);
    EXPECT_EQ(blocks[1]->text("ime"), "Konobar");
    EXPECT_EQ(blocks[1]->text("storno"), "0,00");
    EXPECT_EQ(blocks[1]->text("gotovina"), "3.000,00");
    EXPECT_EQ(blocks[1]->text("cek"), "700,00");
    EXPECT_EQ(blocks[1]->text("kartica"), "15,00");

    stampaj(7, "9.3.2025.", "10.3.2025.");
    EXPECT_EQ(viewer.last.bands("Title")[0]->text("title"), "Izvestaj kasira od: 9.3.2025. do: 10.3.2025.");
    // Adds the 500,00 of bread sold on the 9th to the 550,00 of the 10th.
    EXPECT_EQ(viewer.last.bands("Detail")[0]->text("gotovina"), "1.050,00");

    // With no bills the report stops at a message, so the preview count below stays at the two
    // made above.
    expectMessage("Greska", "Nije pronadjen nijedan podatak za ovaj datum!");
    stampaj(6, {}, "1.1.2025.");
    EXPECT_EQ(viewer.previews, 2);
}

TEST_P(ReportsTest, KitchenAndBarBooksAddDirectSalesAndComponentsOfTheirKind)
{
    dm.Query.setSql("INSERT INTO artikli (sifra,naziv,cena,stopa,lager,VRSTA) VALUES ('22','KROFNA',60,0,5,'J')");
    dm.Query.execSql();
    // Sold and voided on the same bill, KROFNA nets to zero and must appear in neither book.
    const racun krofna = line("22", "KROFNA", 1, 60, 0);
    bill(1, 0, {krofna, voidOf(krofna)}, {});

    stampaj(8, {}, "10.3.2025.");
    EXPECT_EQ(viewer.last.bands("Title")[0]->text("title"), "Dnevni obracun prometa kuhinje na dan: 10.3.2025.");
    // TESTO was sold directly once that day; the other 0,600 comes from dishes that contain it.
    // The amount is the whole quantity at its own price, 1.6 × 100 = 160,00.
    EXPECT_EQ(texts(viewer.last, "Detail"),
              (QStringList{"1|20|TESTO|100,00|kg|1,600|160,00|8,400", "2|6|PLJESKAVICA|450,00|kom|2,000|900,00|48,000"}));
    EXPECT_EQ(texts(viewer.last, "Summary"), QStringList{"1.060,00"});

    stampaj(9, {}, "10.3.2025.");
    // LIMUN has no direct sale that day, so its 1,500 comes entirely from components.
    EXPECT_EQ(texts(viewer.last, "Detail"),
              (QStringList{"1|21|LIMUN|50,00|kom|1,500|75,00|18,500", "2|4|KAFA ESPRESO|150,00|kom|2,000|300,00|498,000"}));
    EXPECT_EQ(texts(viewer.last, "Summary"), QStringList{"375,00"});
}

TEST_P(ReportsTest, GroupReportStartsEachGroupOnItsHeaderAndSumsOnlyItsRows)
{
    stampaj(10, "9.3.2025.", "10.3.2025.");
    EXPECT_EQ(viewer.last.bands("PageHeader")[0]->texts(), (QStringList{"Strana", "1"}));
    QStringList groups;
    for (const PlacedBand* b : viewer.last.bands("GroupHeader"))
        groups << b->text("sifgrupa") + u'|' + b->text("grupa");
    // Articles without a group come first, under a header with an empty code and name; here that
    // is KESA, with 15,00.
    EXPECT_EQ(groups, (QStringList{"|", "1|PEKARA", "2|MLECNI PROIZVODI", "3|PICE", "4|HRANA"}));
    EXPECT_EQ(texts(viewer.last, "GroupFooter"),
              (QStringList{"Ukupno za grupu:|3,000|15,00", "Ukupno za grupu:|12,000|600,00",
                           "Ukupno za grupu:|0,500|450,00", "Ukupno za grupu:|2,000|300,00",
                           "Ukupno za grupu:|6,000|3.400,00"}));
    // Detail bands are numbered through all groups: index 0 is the only line of the nameless
    // group, index 1 the first of PEKARA.
    EXPECT_EQ(texts(viewer.last, "Detail")[1], "1|HLEB|kom|20,00|12,000|600,00");
    const PlacedBand* header = viewer.last.bands("GroupHeader")[1];
    EXPECT_TRUE(header->cell("sifgrupa")->bold);
    // The column captions are part of the group header band, so they are printed again for each
    // group.
    QStringList captions;
    for (const char* c : {"h_sifra", "h_naziv", "h_jm", "h_stopa", "h_kol", "h_suma"})
        captions << header->text(c);
    EXPECT_EQ(captions, (QStringList{"SIFRA", "NAZIV", "JM", "STOPA(%)", "KOLICINA", "SUMA"}));
}

TEST_P(ReportsTest, DateDialogRefusesAMissingOrImpossibleDate)
{
    // An empty date and an impossible one give different messages. Both the start and the end date
    // are tried, with a day and a month out of range.
    const struct {
        qint32 kind;
        QString od, doDana, message;
    } cases[] = {
        {3, {}, "10.3.2025.", "Morate uneti datum!"},
        {1, {}, {}, "Morate uneti datum!"},
        {1, {}, "31.2.2025.", "Losa vrednost ili los format datuma!"},
        {10, "1.13.2025.", "10.3.2025.", "Losa vrednost ili los format datuma!"},
    };
    for (const auto& c : cases) {
        expectMessage("Greska", c.message);
        stampaj(c.kind, c.od, c.doDana);
    }
    EXPECT_EQ(viewer.previews, 0);
}

TEST_P(ReportsTest, StockListAndMinimumStock)
{
    izvestaji.frmIzvestaji.BtnLagerLista.click();
    // This is a reference to the viewer's document, which the next preview replaces, so everything
    // about the stock list must be checked before the second click.
    const ReportDocument& doc = viewer.last;
    EXPECT_EQ(doc.bands("Title")[0]->text("title"), "Lager lista");
    EXPECT_EQ(doc.bands("PageHeader")[0]->texts(), (QStringList{"Datum: 10.3.2025.", "Vreme: 18:00:00", "Strana:", "1"}));
    EXPECT_EQ(doc.bands("Detail").size(), 12);
    EXPECT_TRUE(texts(doc, "Detail").contains("2|8601234567899|MLEKO 1L|kom|120,00|40,000"));

    izvestaji.frmIzvestaji.BtnMinLager.click();
    EXPECT_EQ(viewer.last.bands("Title")[0]->text("title"), QStringLiteral("Artikli sa količinom ispod minimalne "));
    // Stock of -3,000 is below the minimum of 0,000, and the last column is the difference, 3,000.
    EXPECT_EQ(texts(viewer.last, "Detail"), QStringList{"7|PICA CAPRICIOSA|800,00|-3,000|0,000|3,000"});
}

TEST_P(ReportsTest, BestSellersByQuantityOrAmountOverAllSalesOrAPeriod)
{
    TForm6& f = izvestaji.Form6;
    // The handler runs while the dialog is open. It checks the starting values and enters a count
    // with spaces around it, which has to be accepted as 2.
    service.expect("TForm6", [&](ModalModel&) {
        EXPECT_EQ(f.Edit1.text(), "10");
        EXPECT_EQ(f.ComboBox1.text(), "Po kolicini");
        f.Edit1.setText(" 2 ");
        f.BtnStampaj.click();
    });
    izvestaji.frmIzvestaji.BtnBestSale.click();
    EXPECT_FALSE(f.showing());
    EXPECT_EQ(viewer.last.bands("Title")[0]->text("title"), "Pregled 2 najprodavanijih artikala");
    // KESA and PICA CAPRICIOSA tie at 3,000 pieces, and the second place goes to KESA.
    EXPECT_EQ(texts(viewer.last, "Detail"), (QStringList{"1|1|HLEB|12,000|600,00", "2|10|KESA|3,000|15,00"}));
    EXPECT_EQ(texts(viewer.last, "Summary"), QStringList{"Ukupno:|615,00"});

    // The form keeps working after it has closed, so the later cases set its fields directly.
    // Ranked by amount on the 10th, PICA CAPRICIOSA leads with 2.400,00.
    f.Edit1.setText("1");
    f.ComboBox1.setItemIndex(1);
    f.edtDatumOD.setText("10.3.2025.");
    f.edtDatumPrometa.setText("10.3.2025.");
    f.BtnStampaj.click();
    EXPECT_EQ(texts(viewer.last, "Detail"), QStringList{"1|7|PICA CAPRICIOSA|3,000|2.400,00"});

    f.Edit1.setText("20");
    f.ComboBox1.setItemIndex(0);
    // This is the date mask with nothing typed in. Both dates blank mean all sales, whereas only
    // one blank is refused below.
    f.edtDatumOD.setText("  .  .    .");
    f.edtDatumPrometa.setText("  .  .    .");
    f.BtnStampaj.click();
    EXPECT_EQ(viewer.last.bands("Title")[0]->text("title"), "Pregled 20 najprodavanijih artikala");
    EXPECT_EQ(viewer.last.bands("Detail").size(), 9) << "every article sold, at most twenty";

    const struct {
        QString count, od, doDana, message;
    } refused[] = {
        {"", "", "", "Broj najprodavanijih artikala mora da bude ceo broj!"},
        {"1a", "", "", "Broj najprodavanijih artikala mora da bude ceo broj!"},
        {"-3", "", "", "Broj najprodavanijih artikala mora da bude ceo broj!"},
        {"5", "  .  .    .", "10.3.2025.", "Morate uneti datum!"},
        {"5", "30.2.2025.", "10.3.2025.", "Losa vrednost ili los format datuma!"},
    };
    for (const auto& r : refused) {
        f.Edit1.setText(r.count);
        f.edtDatumOD.setText(r.od);
        f.edtDatumPrometa.setText(r.doDana);
        expectMessage("Greska", r.message);
        f.BtnStampaj.click();
    }
    // Two of the three previews are the lists by quantity and one is by amount; no refused entry
    // added another.
    EXPECT_EQ(viewer.previews, 3);
}

TEST_P(ReportsTest, EveryReportWritesAnA4Pdf)
{
    // The files stay in the folder the variable names, or vanish with the temporary one, which
    // lives until the test ends.
    QString folder = qEnvironmentVariable("KASOMIR_REPORT_PDF");
    QTemporaryDir out;
    if (folder.isEmpty())
        folder = out.path();
    // The kind in the file name keeps the two runs of this test from overwriting each other in a
    // shared folder.
    const QString kind = GetParam() == DatabaseKind::Dbf ? "dbf" : "mdb";
    int written = 0;
    // Called after the viewer's own two generations, so the PDF is made from a third. A failed
    // ASSERT leaves only this lambda and the remaining reports still run.
    viewer.onPreview = [&](Report& r) {
        const QString path = folder + QStringLiteral("/%1-%2.pdf").arg(kind).arg(++written);
        QString error;
        ASSERT_TRUE(writePdf(r.generate(), path, &error)) << error.toStdString();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.read(4) == "%PDF");
    };
    stampaj(1, {}, "10.3.2025.");
    stampaj(2, {}, "10.3.2025.");
    stampaj(5, "9.3.2025.", "10.3.2025.");
    stampaj(7, "9.3.2025.", "10.3.2025.");
    stampaj(8, {}, "10.3.2025.");
    stampaj(10, "9.3.2025.", "10.3.2025.");
    izvestaji.frmIzvestaji.BtnLagerLista.click();
    izvestaji.frmIzvestaji.BtnMinLager.click();
    TForm6& f = izvestaji.Form6;
    f.Edit1.setText("20");
    f.BtnStampaj.click();
    // The number is raised before writing, so it counts previews; a PDF that failed is reported by
    // the checks in the handler.
    EXPECT_EQ(written, 9);
}

// Every TEST_P of ReportsTest runs once for each kind of database, and the same figures are
// expected from both.
INSTANTIATE_TEST_SUITE_P(Kinds, ReportsTest, testing::Values(DatabaseKind::Mdb, DatabaseKind::Dbf), kindName);

} // namespace
} // namespace kasomir::test
