/*
 * Checks the order window as wired into the started program: scanner input, window registration
 * and the article catalogue. The fixture's constructor writes the settings, then starts and
 * activates the program; a test scripts what happens in the modal windows before it opens the
 * first one. The two ordering tests end by reading STOST from the database, so they cover the path
 * from input to stored row.
 */
#include "tests/app/ProgramFixture.h"
#include "tests/support/StoredRows.h"

#include "app/qt/AppWindows.h"
#include "dialogs/qt/QtDialogService.h"

#include <QApplication>
#include <QTimer>

namespace kasomir::test {
namespace {

class NarudzbinaProgramTest : public ProgramTest {
protected:
    NarudzbinaProgramTest()
    {
        writeSettings(settingsFor(1));
        start(1);
        activate();
    }
};

TEST_F(NarudzbinaProgramTest, TheProgramsScannerOrdersIntoTheShownOrderWindow)
{
    // Scanned before the window is shown, so it must order nothing: the single row expected below
    // has quantity 1, from the second scan.
    ports->barcodeScanner.scan("8601234567899", "\r");
    clock.advance(100);
    service.expect(QStringLiteral("TfrmNarudzbina"), [&](ModalModel& m) {
        ports->barcodeScanner.scan("8601234567899", "\r");
        clock.advance(100);
        m.close();
    });
    program->frmNarudzbina.narudzbina(3, 0);
    EXPECT_EQ(stored::rows(1, dir.path(), QStringLiteral("SELECT BRSTOLA, SIFRA, KOLICINA, TURA FROM STOST")),
              QStringList{"3|2|1|1"});
}

TEST_F(NarudzbinaProgramTest, TheOrderWindowIsOneOfTheProgramsWindows)
{
    QtDialogService windows;
    registerAppWindows(windows);
    QString shown;
    // Queued before showModal blocks: the timer fires in the modal window's event loop and closes
    // it, without which the test would hang.
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            shown = w->objectName() + QStringLiteral(" ") + w->windowTitle();
            w->close();
        }
    });
    windows.showModal(program->frmNarudzbina);
    EXPECT_EQ(shown, "TfrmNarudzbina Narudzbine");
}

// In the restaurant, "ARTIKLI (F5)" of the order window picks from the program's catalogue,
// which "&RESTORAN" put in picker mode: the article chosen there is ordered for the table.
TEST_F(NarudzbinaProgramTest, F5PicksTheOrderedArticleFromTheCatalogue)
{
    program->backoffice.rezimUredjivanja(true, true); // as the back office leaves it
    service.expect(QStringLiteral("TfrmRestoran"), [&](ModalModel& restoran) {
        // The expectations are nested like the windows, each registered before the call that opens
        // its window.
        service.expect(QStringLiteral("TfrmNarudzbina"), [&](ModalModel& m) {
            service.expect(QStringLiteral("TfrmArtMain"), [&](ModalModel&) {
                // A failed ASSERT_TRUE returns from this lambda alone; the outer handlers still go
                // on to close their windows.
                ASSERT_TRUE(program->data.artikli.locate(QStringLiteral("sifra"), QStringLiteral("3")));
                program->backoffice.frmArtMain.izaberi();
            });
            program->frmNarudzbina.BtnArtikli.click();
            m.close();
        });
        program->frmNarudzbina.narudzbina(3, 0);
        restoran.close();
    });
    program->Glavna.BtnRestoran.click();
    EXPECT_EQ(stored::rows(1, dir.path(), QStringLiteral("SELECT BRSTOLA, SIFRA, KOLICINA, TURA FROM STOST")),
              QStringList{"3|3|1|1"});
}

} // namespace
} // namespace kasomir::test
