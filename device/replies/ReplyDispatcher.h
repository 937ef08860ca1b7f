#pragma once

#include "device/link/ReplyHandler.h"
#include "device/replies/CashRegisterReplies.h"
#include "device/replies/MirastReplies.h"
#include "device/replies/PrinterReplies.h"

namespace kasomir {

class TForm1;

// The reply handler of the device link: it hands each receive event to the handler of the
// model family in force (ModelKase).
class ReplyDispatcher : public ReplyHandler {
public:
    explicit ReplyDispatcher(TForm1& link);

    // The bill's database work and the article check, for the bill replies.
    void connectBills(TfrmArtMain& dm, BillBooks& books, ArticleCheck& check)
    {
        cashRegister_.connectBills(dm, books, check);
        printer_.connectBills(dm, books, check);
        mirast_.connectBills(dm, books, check);
    }
    // The sales screens' bill state and their open-bill dialog, for the fiscal printer's status answers.
    void connectSales(SalesState& sales, OpenBillDialog openBill) { printer_.connectSales(sales, openBill); }
    // The article mirror and its file, for the articles the fiscal printer creates while it sells.
    void connectPrinterMirror(ArticleMirror& mirror, ArticleMirrorFile file) { printer_.connectMirror(mirror, std::move(file)); }
    // The article jobs of the Mirast device.
    void connectJobs(MirastArticleJobs& articles) { mirast_.connectJobs(articles); }
    // The cash registers' table reads and article jobs.
    void connectJobs(TableReads& tables, ArticleJobs& articles) { cashRegister_.connectJobs(tables, articles); }
    // The fiscal printer's article jobs.
    void connectPrinterJobs(PrinterArticleJobs& articles) { printer_.connectJobs(articles); }

    void ObradiOdgovorStampaca() override;
    void serialReply() override;
    void tableBillGivenUp() override;

private:
    TForm1& link_;
    CashRegisterReplies cashRegister_;
    MirastReplies mirast_;
    PrinterReplies printer_;
};

} // namespace kasomir
