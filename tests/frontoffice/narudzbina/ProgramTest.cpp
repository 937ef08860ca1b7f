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
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            shown = w->objectName() + QStringLiteral(" ") + w->windowTitle();
            w->close();
        }
    });
    windows.showModal(program->frmNarudzbina);
    EXPECT_EQ(shown, "TfrmNarudzbina Narudzbine");
}

} // namespace
} // namespace kasomir::test
