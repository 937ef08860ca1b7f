#include "device/replies/MirastBills.h"

#include "device/Frames.h"
#include "device/books/BillBooks.h"
#include "device/check/ArticleCheck.h"
#include "device/link/TForm1.h"
#include "device/replies/ReplyFrames.h"
#include "device/replies/StepChoices.h"

namespace kasomir {

void MirastBills::saleWriteAnswered()
{
    if (!accepted()) {
        saleWriteRefused();
        return;
    }
    link_.emptyRx();
    // The mirror follows the device and the sale goes on: a second write for a changed
    // article, then the retail line or the next record of a table bill.
    check_->completeSaleWrite();
}

void MirastBills::saleWriteRefused()
{
    TDialog& dialog = link_.dialogs.Dialog;
    dialog.BtnErrStop.setVisible(restaurant());
    dialog.errorChoice = 0;
    showStepError(link_, QStringLiteral("Doslo je do greske prilikom prodaje.Izaberite neku opciju za nastavak rada."));
    link_.emptyRx();

    switch (dialog.errorChoice) {
    case Nastavi:
        clearSaleWrite();
        if (restaurant()) {
            // The table bill has not been sent yet: no order line is billed, the screens
            // get their entries back.
            books_->OsveziSto(link_.stepIndex - 1, false, false);
            dialog.BtnErrStop.setVisible(false);
        } else if (link_.TekucaStavka.vrsta == 200) {
            books_->PovuciStavku();
        }
        break;
    case Zaustavi:
        clearSaleWrite();
        stopAtTable(link_);
        break;
    case Ponovi:
        // The flags stay: the answer to the repeated write comes back here.
        resendArticleWrite();
        break;
    default:
        break;
    }
}

void MirastBills::clearSaleWrite()
{
    link_.saleNewArticle = 0;
    link_.saleChangedArticle = 0;
    link_.saleBarcodeRelease = 0;
    link_.salePriceChange = 0;
}

void MirastBills::resendArticleWrite()
{
    // The write goes again as a new frame: the next sequence byte, its check bytes anew.
    SavedFrame& frame = link_.savedCommandFrame;
    const int n = frame[8];
    const int length = n + 12;
    if (quint8(frame[0]) != quint8(kBinaryFrameStart) || length > SavedFrameSize)
        return;
    frame[6] = quint8(frame[6] + 2);
    const QByteArrayView bytes(reinterpret_cast<const char*>(frame.data()), length);
    frame[size_t(n + 9)] = CRC1(bytes, n + 8);
    frame[size_t(n + 10)] = CRC2(bytes, n + 8);
    // Watched by the time-out as any single command.
    link_.awaitingReply = 1;
    link_.retryCount = 0;
    link_.TimerKasa.setEnabled(true);
    link_.writeComPort(bytes);
}

} // namespace kasomir
