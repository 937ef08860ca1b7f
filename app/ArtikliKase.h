#pragma once

#include "backoffice/artikli/TfrmArt.h"
#include "device/replies/ArticleJobs.h"
#include "device/replies/MirastArticleJobs.h"
#include "device/replies/PrinterArticleJobs.h"
#include "device/replies/TableReads.h"

namespace kasomir {

class ReplyDispatcher;

// The device's tables in the program: the article transfer window over the mirror, and the
// reply handlers of every model that carry its jobs on (and the fiscal printer's sale-time
// barcode release), with the cash registers' operator and tax-rate reads of the code lists.
struct ArtikliKase {
    ArtikliKase(TForm1& link, TfrmArtMain& data, ArticleMirror& mirror, const QString& folder);

    TfrmArt FrmArt;
    TableReads tables;
    ArticleJobs cashRegisterJobs;
    MirastArticleJobs mirastJobs;
    PrinterArticleJobs printerJobs;

    // Gives the handlers to the reply handler of each model and the window to the link.
    void connect(ReplyDispatcher& replies, LinkWindows& windows);
};

} // namespace kasomir
