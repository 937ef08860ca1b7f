/*
 * Drives the reports windows through the running program, with a simulator as the device. The
 * window's width and panels are checked against the configured model, and the frames written to
 * the device show what a click really sends. Each dialog's handler is queued before the click that
 * opens it, and the virtual clock has to be advanced for the device to answer.
 */
#include "tests/app/ProgramFixture.h"

namespace kasomir::test {
namespace {

// Gives one entry per frame, so positions match the order of writing. The command is byte 7, read
// as unsigned so that a high code cannot be mistaken for the -1 that marks a frame of nine bytes
// or fewer.
QList<int> commands(const QList<QByteArray>& frames)
{
    QList<int> out;
    for (const QByteArray& frame : frames)
        out << (frame.size() > 9 ? quint8(frame.at(7)) : -1);
    return out;
}

TEST_F(ProgramTest, MainMenusReportsWindowRunsTheFiscalPrintersDailyReport)
{
    writeSettings(settingsFor(4, true));
    start(4, {}, true);
    activate();
    ASSERT_TRUE(kasaEnabled());
    TfrmIzvestaji& w = program->izvestaji.frmIzvestaji;
    EXPECT_EQ(w.width(), 580);
    EXPECT_TRUE(w.Panel1.enabled());

    // Frames from start-up are left out by counting from here.
    const qsizetype before = ports->writes().size();
    service.expect("TfrmIzvestaji", [&](ModalModel& m) {
        clock.advance(200);
        w.BtnDnevni.click();
        EXPECT_EQ(program->link.reportRunning, 1);
        clock.advance(200);
        m.close();
    });
    program->Glavna.BitBtn1.click();
    // The window is already closed; the report's end and the status request after it need this
    // further time.
    clock.advance(6000);
    clock.advance(1000);

    const QList<int> sent = commands(ports->writes().mid(before));
    ASSERT_GE(sent.size(), 3);
    EXPECT_EQ(sent.mid(0, 3), (QList<int>{0x01, 0x08, 0x0D})) << "sign-on, the report, then the status after it";
    EXPECT_EQ(device->state().dailyReports, 1);
    EXPECT_EQ(program->link.reportRunning, 0);
}

TEST_F(ProgramTest, ReportsWindowOfACashRegisterOffersOnlyTheDatabaseReports)
{
    writeSettings(settingsFor(1));
    start(1);
    activate();
    ASSERT_TRUE(kasaEnabled());
    TfrmIzvestaji& w = program->izvestaji.frmIzvestaji;
    EXPECT_EQ(w.width(), 230);
    EXPECT_FALSE(w.Panel2.enabled());

    const qsizetype before = ports->writes().size();
    service.expect("TfrmIzvestaji", [](ModalModel& m) { m.close(); });
    program->Glavna.BitBtn1.click();
    EXPECT_EQ(ports->writes().size(), before) << "showing it sends nothing";
}

// The catalogue's "Izvoz prometa u CSV" asks for the sales export's period in the reports'
// date dialog.
TEST_F(ProgramTest, CataloguesSalesExportAsksForThePeriod)
{
    writeSettings(settingsFor(1));
    start(1);
    activate();
    ASSERT_TRUE(kasaEnabled());
    TfrmPromet* shown = nullptr;
    service.expect("TfrmPromet", [&](ModalModel& m) {
        // The cast gives null for another type of dialog, which the check after the click reports.
        shown = dynamic_cast<TfrmPromet*>(&m);
        m.close();
    });
    program->backoffice.frmArtMain.BtnPrometSave.click();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(program->izvestaji.frmIzvestaji.TipIzvestaja, 11);
}

} // namespace
} // namespace kasomir::test
