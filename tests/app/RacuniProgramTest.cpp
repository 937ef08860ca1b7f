// The bills list and the invoice through the program as the user reaches them: a retail bill
// sold on the simulator, F9 in the retail screen, the print button, the invoice's preview.

#include "data/Query.h"
#include "data/Table.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportViewer.h"
#include "tests/app/ProgramFixture.h"

namespace kasomir::test {
namespace {

// Stands in for the preview window. It generates the document inside the call, while the tables
// still stand on the bill being printed, and keeps it so that the test can read its bands after
// the screens are closed.
class RecordingViewer : public report::ReportViewer {
public:
    void preview(report::Report& report) override { shown << report.generate(); }
    QVector<report::ReportDocument> shown;
};

class RacuniProgramTest : public ProgramTest {};

TEST_F(RacuniProgramTest, F9InTheRetailScreenOpensTheBillsListWhichPrintsTheInvoice)
{
    writeSettings(settingsFor(1));
    start(1);
    activate();
    ASSERT_TRUE(kasaEnabled());
    RecordingViewer viewer;
    // The program is handed the address of a local, so the preview may only be asked for while
    // this test body runs.
    program->preview = &viewer;

    // The work is only handed over here. It runs inside the click on BtnKasomir below, so whatever
    // it captures must live until that click returns.
    onRetailScreen([this](TForm2& f) {
        f.edtUnos.setText(QStringLiteral("2"));
        f.keyDown(RetailKey::Enter);
        f.keyUp(RetailKey::Enter);
        clock.advance(500);
        ASSERT_TRUE(f.edtUnos.enabled());
        // The expectation has to be in place before F9 is pressed, because the list is shown and
        // closed within the key press.
        service.expect(QStringLiteral("TfrmRacuni"), [this](ModalModel& racuni) {
            EXPECT_EQ(program->data.racuni.field("BROJ").asInteger(), 1);
            EXPECT_EQ(program->data.prodato.recordCount(), 1);
            program->frmRacuni.BitBtn1.click();
            racuni.close();
        });
        f.keyDown(RetailKey::F9);
        f.keyUp(RetailKey::F9);
    });
    program->frmPocetna.BtnKasomir.click();

    ASSERT_EQ(viewer.shown.size(), 1);
    const report::ReportDocument& doc = viewer.shown[0];
    ASSERT_EQ(doc.bands(report::BandKind::Detail).size(), 1);
    EXPECT_EQ(doc.bands(report::BandKind::Detail)[0]->text("naziv"), "MLEKO 1L");
    EXPECT_EQ(doc.bands(report::BandKind::Title)[0]->text("broj dokumenta"), "1");
    EXPECT_EQ(doc.bands(report::BandKind::Summary)[0]->text("ukupno"), "120,00");
    EXPECT_EQ(doc.bands(report::BandKind::PageHeader)[0]->text("vlasnik1"), "Prodavnica");
}

TEST_F(RacuniProgramTest, YearsOfBillsListNewestFirstAndALaterLineFindsItsBillAmongThem)
{
    // More past bills than are read at once.
    const int past = int(Table::manyRows) + 100;
    {
        // The block ends this connection before the program opens the same database.
        Database db;
        db.open(int(DatabaseKind::Mdb), dir.path());
        // One transaction spans the thousands of inserts, so they are not committed one by one.
        db.execute("BEGIN");
        // Numbers restart with the year: 2020 gets a bill 1 here and the sale below makes bill 1
        // of 2025. BROJ alone therefore does not identify a bill.
        for (int broj = 1; broj <= past; ++broj)
            db.execute("INSERT INTO RACUNI (BROJ,GODINA,STATUS,BROJ_DOK) VALUES (:b,2020,1,:d)",
                       {{"b", broj}, {"d", QString::number(broj)}});
        db.execute("COMMIT");
    }
    writeSettings(settingsFor(1));
    start(1);
    activate();
    ASSERT_TRUE(kasaEnabled());
    Table& racuni = program->data.racuni;
    const auto sell = [this](TForm2& f) {
        f.edtUnos.setText(QStringLiteral("2"));
        f.keyDown(RetailKey::Enter);
        f.keyUp(RetailKey::Enter);
        clock.advance(500);
        ASSERT_TRUE(f.edtUnos.enabled()) << "the line was not acknowledged";
    };
    onRetailScreen([&](TForm2& f) {
        sell(f);
        service.expect(QStringLiteral("TfrmRacuni"), [&](ModalModel& list) {
            EXPECT_EQ(racuni.recordCount(), past + 1);
            EXPECT_EQ(racuni.field("GODINA").asInteger(), 2025);
            EXPECT_EQ(racuni.field("BROJ").asInteger(), 1);
            EXPECT_EQ(program->data.prodato.recordCount(), 1);
            // The oldest bill is also number 1, so only GODINA tells it from the first record.
            racuni.last();
            EXPECT_EQ(racuni.field("BROJ").asInteger(), 1);
            EXPECT_EQ(racuni.field("GODINA").asInteger(), 2020);
            // The list is left on a bill far from the one being sold.
            racuni.setRecNo(3000);
            // Record 1 is the 2025 bill and record 2 is number past of 2020, so record n holds
            // past - (n - 2), which for 3000 is past - 2998.
            EXPECT_EQ(racuni.field("BROJ").asInteger(), past - 2998);
            list.close();
        });
        f.keyDown(RetailKey::F9);
        f.keyUp(RetailKey::F9);
        // The table was left on a 2020 bill, yet this line must join bill 1 of 2025. The counts
        // below prove it: two lines under that number and year, and still a single 2025 bill.
        sell(f);
    });
    program->frmPocetna.BtnKasomir.click();

    Query lines(program->data.kasadb, "select count(*) from prodato where brrac=1 and godina=2025");
    lines.open();
    EXPECT_EQ(lines.field(0).asInteger(), 2);
    Query bills(program->data.kasadb, "select count(*) from racuni where godina=2025");
    bills.open();
    EXPECT_EQ(bills.field(0).asInteger(), 1);
}

} // namespace
} // namespace kasomir::test
