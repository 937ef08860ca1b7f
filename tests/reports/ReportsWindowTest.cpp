/*
 * Drives the reports window by clicks, with a recorded device port and scripted answers to its
 * dialogs. Device reports are judged by the frames in port.written and by link.reportRunning,
 * database reports by what reaches the viewer. Window layout and device model are set apart,
 * through podesi and link.ModelKase, so SetUp gives both the value 4. A dialog's answer has to be
 * registered before the click that opens it.
 */
#include "tests/reports/ReportsFixture.h"

namespace kasomir::test {
namespace {

struct Cursor : MouseCursor {
    void setHourglass() override {}
    void setDefault() override {}
};

class ReportsWindowTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        link.windows.cursor = &cursor;
        link.ModelKase = 4;
        izvestaji.frmIzvestaji.podesi(4);
    }
    TfrmIzvestaji& w = izvestaji.frmIzvestaji;
    Cursor cursor;
};

TEST_P(ReportsWindowTest, TheDevicePanelsAndTheWidthFollowTheModel)
{
    EXPECT_EQ(w.width(), 580);
    EXPECT_TRUE(w.Panel1.enabled());
    EXPECT_TRUE(w.BtnPoArtiklima.enabled());
    w.podesi(1);
    EXPECT_EQ(w.width(), 230);
    EXPECT_FALSE(w.Panel2.enabled());
    EXPECT_FALSE(w.BtnDnevni.enabled());

    // The window keeps the narrow layout of podesi(1) from here on; only link.ModelKase changes,
    // which shows that the link's model decides whether onShow writes to the port.
    link.ModelKase = 1;
    w.onShow();
    EXPECT_TRUE(port.written.isEmpty()) << "showing sends nothing to a cash register";
    link.ModelKase = 4;
    w.onShow();
    EXPECT_EQ(port.written.size(), 1) << "operator 1 signs on to the fiscal printer";
}

TEST_P(ReportsWindowTest, DeviceReportRangesAreCheckedBeforeAnythingIsSent)
{
    // Each row breaks one rule: a bound passed, a box left empty or text that is no whole number.
    // An empty box has its own message even when the other is filled. A start above the end is not
    // refused, as the next test shows with 16 to 3.
    const struct {
        Button* button;
        QString od, doBroja, message;
    } refused[] = {
        {&w.BtnPoArtiklima, "0", "10", "Vrednost parametra mora biti izmedju 1 i 60000!"},
        {&w.BtnPoArtiklima, "-5", "10", "Vrednost parametra mora biti izmedju 1 i 60000!"},
        {&w.BtnPoArtiklima, "1", "60001", "Vrednost parametra mora biti izmedju 1 i 60000!"},
        {&w.BtnPoArtiklima, "", "10", "Morate uneti pocetni i krajnji broj artikla!"},
        {&w.BtnPoOdeljenjima, "17", "1", "Vrednost parametra mora biti izmedju 1 i 16!"},
        {&w.BtnPoOdeljenjima, "1", "", "Morate uneti pocetni i krajnji broj odeljenja!"},
        {&w.BtnPoOperaterima, "1a", "3", "Losa vrednost ulaznog parametra!"},
        {&w.BtnPoOperaterima, "65", "3", "Vrednost parametra mora biti izmedju 1 i 64!"},
        {&w.BtnPoOperaterima, "", "", "Morate uneti pocetni i krajnji broj kasira!"},
        {&w.BtnPeriodicni, "1.3.2025.", "", "Morate uneti pocetni i krajnji datum!"},
    };
    for (const auto& r : refused) {
        w.EdtOd.setText(r.od);
        w.EdtDo.setText(r.doBroja);
        expectMessage("Greska", r.message);
        r.button->click();
    }
    EXPECT_TRUE(port.written.isEmpty());
    EXPECT_EQ(link.reportRunning, 0);
}

TEST_P(ReportsWindowTest, AcceptedDeviceReportsStartOnThePrinter)
{
    // The text is read as a decimal number and written back without its leading zero. The reversed
    // range goes to the printer in the order typed.
    w.EdtOd.setText("016");
    w.EdtDo.setText("3");
    w.BtnPoOdeljenjima.click();
    EXPECT_EQ(w.EdtOd.text(), "16");
    EXPECT_EQ(w.EdtDo.text(), "3");
    EXPECT_EQ(link.reportRunning, 1);
    ASSERT_EQ(port.written.size(), 1);
    const QByteArray frame = port.written[0].bytes;
    EXPECT_EQ(quint8(frame[9]), 4) << "kind";
    // Two 32-bit numbers, lowest byte first: 10 00 00 00 is 16 and 03 00 00 00 is 3.
    EXPECT_EQ(frame.mid(10, 8), QByteArray::fromHex("1000000003000000")) << "departments 16 to 3";

    // Cleared by hand so that the next check proves the daily report set it again.
    link.reportRunning = 0;
    w.BtnDnevni.click();
    EXPECT_EQ(link.reportRunning, 1);
    EXPECT_EQ(link.afterDailyReport, 1);
    EXPECT_EQ(port.written.size(), 2);
}

TEST_P(ReportsWindowTest, DatabaseReportButtonsShowTheDateDialogForTheirKind)
{
    service.expect("TfrmPromet", [this](ModalModel&) {
        TfrmPromet& p = izvestaji.frmPromet;
        EXPECT_EQ(w.TipIzvestaja, 7);
        EXPECT_TRUE(p.edtDatumOD.visible());
        EXPECT_EQ(p.edtDatumPrometa.left(), 136);
        p.edtDatumOD.setText("10.3.2025.");
        p.edtDatumPrometa.setText("10.3.2025.");
        p.BtnStampajPromet.click();
    });
    w.BtnPeriodicniKasiri.click();
    // Operators 1 and 2 both booked bills on 10 March, which gives the two rows.
    EXPECT_EQ(viewer.last.bands("Detail").size(), 2);
    EXPECT_FALSE(izvestaji.frmPromet.showing()) << "the report's start closed the dialog";

    service.expect("TfrmPromet", [this](ModalModel& m) {
        EXPECT_EQ(w.TipIzvestaja, 8);
        EXPECT_FALSE(izvestaji.frmPromet.edtDatumOD.visible());
        // With the first date box hidden, the remaining one moves left from 136 to 72.
        EXPECT_EQ(izvestaji.frmPromet.edtDatumPrometa.left(), 72);
        m.close();
    });
    w.BtnKnjigaKuhinje.click();
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReportsWindowTest, testing::Values(DatabaseKind::Mdb), kindName);

} // namespace
} // namespace kasomir::test
