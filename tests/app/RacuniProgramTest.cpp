// The bills list and the invoice through the program as the user reaches them: a retail bill
// sold on the simulator, F9 in the retail screen, the print button, the invoice's preview.

#include "reports/engine/Report.h"
#include "reports/engine/ReportViewer.h"
#include "tests/app/ProgramFixture.h"

namespace kasomir::test {
namespace {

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
    program->preview = &viewer;

    onRetailScreen([this](TForm2& f) {
        f.edtUnos.setText(QStringLiteral("2"));
        f.keyDown(RetailKey::Enter);
        f.keyUp(RetailKey::Enter);
        clock.advance(500);
        ASSERT_TRUE(f.edtUnos.enabled());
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

} // namespace
} // namespace kasomir::test
