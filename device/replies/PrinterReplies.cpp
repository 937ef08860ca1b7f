#include "device/replies/PrinterReplies.h"

#include "data/TfrmArtMain.h"
#include "device/books/BillBooks.h"
#include "device/link/TForm1.h"
#include "device/replies/ArticleJobWindow.h"
#include "device/replies/PrinterArticleJobs.h"
#include "device/replies/PrinterAnswers.h"
#include "device/replies/ReplyFrames.h"
#include "device/replies/StartupAnswers.h"

namespace kasomir {

void PrinterReplies::connectBills(TfrmArtMain& dm, BillBooks& books, ArticleCheck& check)
{
    dm_ = &dm;
    books_ = &books;
    check_ = &check;
}

void PrinterReplies::connectSales(SalesState& sales, OpenBillDialog openBill)
{
    sales_ = &sales;
    openBill_ = openBill;
}

void PrinterReplies::connectMirror(ArticleMirror& mirror, ArticleMirrorFile file)
{
    mirror_ = &mirror;
    mirrorFile_ = std::move(file);
}

void PrinterReplies::ObradiOdgovorStampaca()
{
    using namespace printer;
    if (textReply(link_, TextDateTime))
        dateTime();
    else if (textReply(link_, TextTaxRates) && dm_)
        taxRates();
    else if (textReply(link_, TextOperator) && dm_)
        operatorRead();
    else if (binaryReply(link_, FiscalMemoryClass))
        fiscalMemoryInfo();
    else if (textReply(link_, TextInfo))
        info();
    else if (textReply(link_, TextRefused))
        textRefused();
    else if (textReply(link_, TextArticle) && jobs_)
        jobs_->articleRead();
    else if (isCommandClass(link_) && billsConnected())
        replyByte(link_, CommandAnswered) == StatusCommand ? status() : commandThenJob();
}

void PrinterReplies::commandThenJob()
{
    using namespace printer;
    commandAnswer();
    // The answers that the command handling took are gone from the buffer; a job's answer stays.
    if (jobs_ && PrinterArticleJobs::running(link_) && isCommandClass(link_) && replyByte(link_, Result) == Executed)
        jobs_->commandAnswered();
}

void PrinterReplies::take()
{
    link_.replyTaken();
    link_.awaitingReply = 0;
    link_.frameSequence += 2;
}

void PrinterReplies::takeBinary()
{
    if (link_.dialogs.Dialog.showing())
        link_.dialogs.Dialog.close();
    take();
}

bool PrinterReplies::restaurant() const { return link_.windows.start && link_.windows.start->RezimRestoran; }

void PrinterReplies::OslobodiArtikle() { articlejob::releaseWindow(link_, true); }

void PrinterReplies::focusRetailEntry()
{
    RetailScreenLink* retail = link_.windows.retail;
    if (!retail)
        return;
    retail->enableEntry();
    if (retail->isVisible())
        retail->focusEntry();
}

void PrinterReplies::inform(const QString& naslov, const QString& tekst)
{
    TDialog& dialog = link_.dialogs.Dialog;
    dialog.Naslov.setCaption(naslov);
    dialog.tekst.setText(tekst);
    dialog.errorMode = 0;
    dialog.infoMode = 1;
    struct OtherModesAgain {
        TDialog& dialog;
        ~OtherModesAgain() { dialog.infoMode = 0; }
    } restore{dialog};
    link_.PrikaziDialog();
}

void PrinterReplies::info()
{
    take();
    const bool fiscalised = replyByte(link_, 79) == 0xCC;
    StartWindowState& start = *link_.windows.start;
    start.startupCheck = 0;
    start.linkPhase.clear();
    link_.emptyRx();
    if (fiscalised)
        deviceFound(link_);
    else
        startupCheckFailed(link_, notFiscalisedText());
}

qint32 PrinterReplies::askOpenBill(const QString& tekst, qint32 broj, const QString& third)
{
    OpenBillDialog& d = openBill_;
    d.Tekst->setText(tekst);
    d.BitBtn1->setCaption(QStringLiteral("Zatvori racun"));
    d.BitBtn2->setCaption(QStringLiteral("Storniraj racun"));
    d.BitBtn3->setVisible(!third.isEmpty());
    if (!third.isEmpty())
        d.BitBtn3->setCaption(third);
    books_->NapuniDialogRacun(*d.sgRacun, link_.replyYear(), broj);
    // A choice left from an earlier showing is not taken for this one.
    *d.Izbor = 0;
    link_.dialogs.service.showModal(*d.window);
    return *d.Izbor;
}

} // namespace kasomir
