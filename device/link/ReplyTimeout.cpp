#include "device/link/TForm1.h"

#include "core/SilentAbort.h"

namespace kasomir {

namespace {

const QString startupFailure = QStringLiteral(
    "Doslo je do prekida u komunikaciji.Provera da li je kasa fiskalizovana nije uspela. Proverite kablove i da li je "
    "kasa u odgovarajucem rezimu rada!");

} // namespace

void TForm1::TimerKasaTimer()
{
    TimerKasa.setEnabled(false);
    StartWindowState& start = *windows.start;

    if (start.startupCheck == 1) {
        startupCheckFailed();
        return;
    }
    if (start.linkPhase == QLatin1String("PRIJAVA") || start.linkPhase == QLatin1String("CITANJEART")) {
        start.linkPhase.clear();
        showDialog(QStringLiteral("Greska"), QStringLiteral("Doslo je do prekida u komunikaciji!"), 0);
        silentAbort();
    }
    if (billSending == 1)
        billStepTimedOut();
    else
        commandTimedOut();
}

void TForm1::startupCheckFailed()
{
    StartWindowState& start = *windows.start;
    const bool mirast = ModelKase == 2 || ModelKase == 3;
    if (mirast && start.linkPhase == QLatin1String("PRIJAVASTART")) {
        // The binary sign-on went unanswered: ask for the text protocol's programming mode.
        start.linkPhase.clear();
        TimerKasa.setEnabled(true);
        writeComPort(QByteArray::fromHex("5f000202110d"));
        return;
    }
    if (!mirast)
        start.startupCheck = 0;
    if (windows.configuration->isShowing()) {
        dialogs.service.beep();
        dialogs.DialogMain.Naslov.setCaption(QStringLiteral("GRESKA"));
        dialogs.DialogMain.tekst.setText(startupFailure);
        PrikaziDialogMain();
    } else {
        PrikaziUputstvo();
    }
    if (ModelKase != 4)
        silentAbort();
}

void TForm1::billStepTimedOut()
{
    const bool printer = ModelKase == 4;
    if (billRetryCount <= 2) {
        emptyRx();
        ++billRetryCount;
        TimerKasa.setEnabled(true);
        resend(savedBillFrame, printer);
        return;
    }

    // The fourth time-out of the step: the user chooses how to go on.
    const bool mirast = ModelKase == 2 || ModelKase == 3;
    if (mirast && dialogs.Dialog.showing())
        dialogs.Dialog.close();
    // The entry stays disabled while the dialog asks: keys typed meanwhile wait for the answer,
    // so the choice acts on the step that went unanswered and not on a line they would start.
    const bool restaurant = windows.start->RezimRestoran != 0;
    dialogs.Dialog.BtnErrStop.setVisible(restaurant || printer);
    dialogs.Dialog.errorChoice = 0;
    showDialog(QStringLiteral("Greska!"),
               QStringLiteral("Doslo je do prekida u kominikaciji.Izaberite neku opciju za nastavak rada."), 1);
    rxFrame.fill(0);
    // The retail screen's dealing with an interrupted bill's receipt ends unanswered: the bill
    // stays unfinished for the next opening of the screen. (A table's is the model's handler's.)
    if (!restaurant && dialogs.Dialog.errorChoice != 3)
        interruptedStep = {};
    const auto giveEntryBack = [this] {
        windows.retail->enableEntry();
        if (windows.retail->isVisible())
            windows.retail->focusEntry();
    };

    switch (dialogs.Dialog.errorChoice) {
    case 1: // "Nastavi": the bill is given up at the step that failed.
        clearSaleWriteState();
        // No line leaves the table: the device closed no receipt. The model's handler deals
        // with what it acknowledged of the bill.
        if (restaurant) {
            windows.bookkeeping->OsveziSto(0, false, false);
            if (replies)
                replies->tableBillGivenUp();
        }
        else if (TekucaStavka.vrsta == 200)
            windows.bookkeeping->PovuciStavku();
        giveEntryBack();
        break;
    case 2: // "Zaustavi": nothing more is sent for the bill.
        giveEntryBack();
        dialogs.Dialog.BtnErrStop.setVisible(false);
        windows.enableTableWindows();
        if (restaurant && replies)
            replies->tableBillGivenUp();
        silentAbort();
    case 3: // "Ponovi": one more try, the entry still waiting for it; the count is kept, so
            // silence gives up again at once.
        TimerKasa.setEnabled(true);
        resend(savedBillFrame, printer);
        break;
    default:
        giveEntryBack();
        break;
    }
}

void TForm1::commandTimedOut()
{
    windows.retail->enableEntry();
    windows.restaurant->enableTablesAndEntry();
    if (windows.retail->isVisible())
        windows.retail->focusEntry();
    if (awaitingReply != 1)
        return;

    if (retryCount <= 2) {
        ++retryCount;
        emptyRx();
        TimerKasa.setEnabled(true);
        if (ModelKase == 2) {
            resendText(lastTextFrame);
        } else {
            resend(savedCommandFrame, ModelKase == 4);
        }
        return;
    }

    // Given up; awaitingReply stays set until the next request sets its own state.
    retryCount = 0;
    clearSaleWriteState();
    lastTextFrame.clear();
    windows.enableTableWindows();
    windows.codeLists->enableDeviceReadButtons();
    windows.articles->enableJobButtons(true);
    savedCommandFrame.fill(0);
    freeTextJob = 0;
    displayJob = 0;
    afterDailyReport = 0;
    afterArticleReport = 0;
    reportRunning = 0;
    windows.start->startStatusCheck = 0;
    windows.cursor->setDefault();
    showDialog(QStringLiteral("Greska"), QStringLiteral("Doslo je do problema u komunikaciji!"), 0);
}

} // namespace kasomir
