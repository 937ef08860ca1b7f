#pragma once

#include "data/mirror/ArticleMirror.h"
#include "data/mirror/ArticleMirrorFile.h"
#include "device/check/ArticleDecision.h"
#include "device/link/TForm1.h"

#include <QString>

namespace kasomir {

// The retail screen's status line edtStatus, as the article check writes to it.
class RetailStatusLine {
public:
    virtual ~RetailStatusLine() = default;
    virtual void showStatus(const QString& text) = 0;
};

// The article check before every sale line: it looks the line's article up in the local
// article mirror, gives the line its device article number and either sells it or first
// writes the article to the device. The same check starts a prepared table bill, and on
// the fiscal printer sends a table bill's payments, so a table bill always begins here.
//
// The sale-time state lives in the link (saleNewArticle, saleChangedArticle,
// salePriceChange, saleBarcodeRelease, savedKsifra, savedBarkod); after a write the
// mirror's cursor stays on the row that decided, and completeSaleWrite() works on it.
// Everything runs on the GUI thread; a failing frame write raises to the caller.
class ArticleCheck {
public:
    ArticleCheck(TForm1& link, ArticleMirror& mirror, ArticleMirrorFile file);

    // The retail status line; the rest of the screens are reached through link.windows.
    RetailStatusLine* retailStatus = nullptr;

    // Checks a line (TekucaStavka in retail, a record of StavkeRacuna at a table). In
    // restaurant mode, models 1, 2, 3 and 5, a line that needs no write moves checkIndex on
    // and the check goes on with the next record, up to the first that is not a sale line,
    // which starts the bill with Send.
    void Provera(racun& line);

    // The device acknowledged the article write the check (or the previous acknowledgement)
    // sent: the mirror follows the device, is saved, and the sale goes on: a second write
    // for a changed article, then the next record of a table bill or the retail line.
    void completeSaleWrite();

    // The barcode a new article gets when the line's barcode is not digits only.
    static QString numberBarcode(qint32 sifraKasa);

    // The device article number the mirror holds for a line as it was sold; 0 when none.
    qint32 BrojUKasi(const racun& line) const;

private:
    bool restaurant() const;
    // The line a sale-time write belongs to.
    racun& pendingLine();
    // Moves checkIndex to the next record; null past the last of StavkeRacuna.
    racun* nextRecord();
    void goOn();
    // Sells the line under its number; true when the check goes on with the next record.
    bool sell(racun& line);
    void refuseInformation(const QString& tekst);
    void refuseNotInDevice(const racun& line);
    void giveScreenBack();
    void releaseCurrentRow();
    void appendRow(const QString& ksifra, const QString& barkod, const racun& line);
    void saveMirror();

    TForm1& link_;
    ArticleMirror& mirror_;
    ArticleMirrorFile file_;
};

} // namespace kasomir
