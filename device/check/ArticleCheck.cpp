/*
 * Takes a sale line through the local article mirror and on to the device, selling it at once or
 * sending an article write first. After a write Provera() returns; outside model 4 the
 * acknowledgement comes back through completeSaleWrite(), which updates and saves the mirror and
 * lets goOn() sell the retail line or check the next table record. Between the two halves the
 * state lives in the link's sale flags, checkIndex and the mirror's cursor, so nothing may move
 * these while a write is unanswered.
 */
#include "device/check/ArticleCheck.h"

#include "core/Numbers.h"
#include "core/Quoted.h"
#include "device/Barcodes.h"

namespace kasomir {

namespace {

bool mirast(int model) { return model == 2 || model == 3; }

// Shows the dialog in information mode (only "OK") and leaves it in its other modes again.
void showInformation(TForm1& link, const QString& naslov, const QString& tekst)
{
    TDialog& box = link.dialogs.Dialog;
    box.Naslov.setCaption(naslov);
    box.tekst.setText(tekst);
    box.infoMode = 1;
    // The reset sits in a destructor so that infoMode goes back to 0 even when PrikaziDialog()
    // throws.
    struct OtherModesAgain {
        TDialog& box;
        ~OtherModesAgain() { box.infoMode = 0; }
    } restore{box};
    link.PrikaziDialog();
}

} // namespace

ArticleCheck::ArticleCheck(TForm1& link, ArticleMirror& mirror, ArticleMirrorFile file)
    : link_(link), mirror_(mirror), file_(std::move(file))
{
}

QString ArticleCheck::numberBarcode(qint32 sifraKasa)
{
    // Pads on the left to 13 characters: 42 becomes eleven spaces and "42".
    return QString::number(sifraKasa).rightJustified(13, QLatin1Char(' '));
}

bool ArticleCheck::restaurant() const { return link_.windows.start && link_.windows.start->RezimRestoran; }

// Finds the line again when the acknowledgement arrives, so Provera() must have been given this
// same line: TekucaStavka in retail, the record at checkIndex at a table. The index is held to
// 0..255.
racun& ArticleCheck::pendingLine()
{
    if (!restaurant())
        return link_.TekucaStavka;
    return link_.StavkeRacuna[static_cast<size_t>(qBound(0, link_.checkIndex, 255))];
}

racun* ArticleCheck::nextRecord()
{
    if (link_.checkIndex < 0 || link_.checkIndex >= 255)
        return nullptr;
    ++link_.checkIndex;
    return &link_.StavkeRacuna[static_cast<size_t>(link_.checkIndex)];
}

void ArticleCheck::Provera(racun& first)
{
    const int model = link_.ModelKase;
    racun* line = &first;
    for (;;) {
        // Each pass starts with the four flags down, so an acknowledgement sees just the write
        // this line asked for.
        link_.saleNewArticle = 0;
        link_.saleChangedArticle = 0;
        link_.saleBarcodeRelease = 0;
        link_.salePriceChange = 0;

        if (mirror_.isEmpty()) {
            refuseInformation(QStringLiteral("Lokalna baza nije sinhronizovana sa bazom u kasi.Uradite citanje iz kase."));
            return;
        }
        if (mirror_.count() >= ArticleMirror::capacity(model)) {
            refuseInformation(mirast(model) ? QStringLiteral("Napunili ste bazu artikala. Uraditi praznjenje kase!")
                                            : QStringLiteral("Napunili ste bazu artikala. Uradite praznjenje kase!"));
            return;
        }
        const qint32 nextFree = mirror_.nextFreeNumber(model);

        // Kind 200 is checked and sold as an article; the first other kind ends the walk. On model
        // 4 that line goes to Placanje() by itself unless its kind is 100; otherwise StavkeRacuna
        // is sent.
        if (line->vrsta != 200) {
            if (model == 4 && line->vrsta != 100)
                link_.Placanje(*line);
            else
                link_.Send(link_.StavkeRacuna);
            return;
        }

        if (model == 4)
            link_.billSending = 1;
        const ArticleDecision decision = decideArticle(model, mirror_, *line);
        // completeSaleWrite() finds the old row through this cursor, so it is set before a write
        // goes out. With no deciding row it goes to count(), one past the last.
        mirror_.setPosition(decision.row < 0 ? mirror_.count() : decision.row);
        // Null for the actions decideArticle() returns with row -1 (NewArticle, NotInDevice,
        // SellUnderNext); their cases must not touch it.
        const MirrorRow* row = decision.row < 0 ? nullptr : &mirror_.at(decision.row);

        switch (decision.action) {
        case ArticleAction::Sell:
            line->sifraKasa = row->SIFRA;
            if (!sell(*line))
                return;
            line = nextRecord();
            if (!line) {
                link_.Send(link_.StavkeRacuna);
                return;
            }
            continue;
        case ArticleAction::WriteUnderNumber:
            line->sifraKasa = row->SIFRA;
            // The flag lets the acknowledgement tell this write from a late answer to an
            // article job's write that was given up.
            link_.salePriceChange = 1;
            link_.UpisArtikla(row->SIFRA, line->naziv, line->cena, line->poreskaGrupa, row->BARKOD);
            return;
        case ArticleAction::ChangedArticle:
            link_.saleChangedArticle = 1;
            // The acknowledgement blanks both fields in the old row before the new row is
            // appended, so they are kept aside here.
            link_.savedKsifra = row->KSIFRA;
            link_.savedBarkod = row->BARKOD;
            line->sifraKasa = nextFree;
            link_.UpisArtikla(nextFree, line->naziv, line->cena, line->poreskaGrupa, link_.savedBarkod);
            return;
        case ArticleAction::NewArticle:
            link_.saleNewArticle = 1;
            line->sifraKasa = nextFree;
            // The barcode is put into the line itself, so that the row appended after the
            // acknowledgement carries the one the device was sent.
            if (!Is_Number(line->barkod))
                line->barkod = numberBarcode(nextFree);
            link_.UpisArtikla(nextFree, line->naziv, line->cena, line->poreskaGrupa, line->barkod);
            return;
        case ArticleAction::NotInDevice:
            refuseNotInDevice(*line);
            return;
        case ArticleAction::BarcodeRelease:
            line->sifraKasa = nextFree;
            link_.saleBarcodeRelease = 1;
            link_.UpisArtikla(row->SIFRA, row->NAZIV, row->CENA, row->PORESKA_GRUPA, kNoBarcode.toString());
            return;
        case ArticleAction::SellUnderNext:
            line->sifraKasa = nextFree;
            if (!Is_Number(line->barkod))
                line->barkod = numberBarcode(nextFree);
            link_.ProdajaArt(*line);
            return;
        }
    }
}

// Outside model 4 a table line is not sold singly: it only has its number by now, and Send() later
// passes the records together.
bool ArticleCheck::sell(racun& line)
{
    if (link_.ModelKase == 4 || !restaurant()) {
        link_.ProdajaArt(line);
        return false;
    }
    return true;
}

void ArticleCheck::refuseInformation(const QString& tekst)
{
    showInformation(link_, QStringLiteral("GRESKA"), tekst);
    giveScreenBack();
}

void ArticleCheck::refuseNotInDevice(const racun& line)
{
    giveScreenBack();
    if (restaurant()) {
        link_.dialogs.DialogMain.Naslov.setCaption(QStringLiteral("Greska"));
        link_.dialogs.DialogMain.tekst.setText(QStringLiteral("Artikal sa sa sifrom ") + quoted(line.sifra)
                                               + QStringLiteral(" se ne nalazi u bazi kase!"));
        link_.PrikaziDialogMain();
    } else if (retailStatus) {
        retailStatus->showStatus(QStringLiteral("ARTIKAL SE NE NALAZI U BAZI KASE"));
    }
}

void ArticleCheck::giveScreenBack()
{
    const LinkWindows& w = link_.windows;
    if (!restaurant()) {
        if (w.bookkeeping)
            w.bookkeeping->PovuciStavku();
        return;
    }
    if (w.restaurant)
        w.restaurant->enableTablesAndEntry();
    if (w.poArtiklima)
        w.poArtiklima->enableListsAndEntries();
    if (w.poTurama)
        w.poTurama->enableListsAndEntries();
}

void ArticleCheck::completeSaleWrite()
{
    const int model = link_.ModelKase;
    // The fiscal printer's barcode release is completed by its article jobs' answers.
    if (model == 4)
        return;
    racun& line = pendingLine();

    // A changed article takes two acknowledgements. Say it is under 17 and moves to 120: the first
    // answer confirms 120, blanks row 17's code and barcode and rewrites 17 without a barcode; the
    // second finds saleBarcodeRelease set, appends row 120 with the saved code and barcode, and
    // goes on.
    if (link_.saleChangedArticle || link_.saleBarcodeRelease) {
        releaseCurrentRow();
        if (!link_.saleBarcodeRelease && !mirror_.eof()) {
            // The new number holds the article now; the old one gives its barcode up.
            link_.saleBarcodeRelease = 1;
            const MirrorRow old = mirror_.current();
            saveMirror();
            link_.UpisArtikla(old.SIFRA, old.NAZIV, old.CENA, old.PORESKA_GRUPA, kNoBarcode.toString());
            return;
        }
        link_.saleChangedArticle = 0;
        link_.saleBarcodeRelease = 0;
        appendRow(link_.savedKsifra, link_.savedBarkod, line);
        saveMirror();
        goOn();
        return;
    }

    if (link_.saleNewArticle) {
        // Lowered before goOn(), because that may run Provera() for the next record, which can
        // raise the flag again for its own write.
        link_.saleNewArticle = 0;
        appendRow(line.sifra, line.barkod, line);
        saveMirror();
        goOn();
        return;
    }

    if (link_.salePriceChange) {
        link_.salePriceChange = 0;
        if (!mirror_.eof()) {
            MirrorRow priced = mirror_.current();
            priced.CENA = line.cena;
            (void)mirror_.setCurrent(priced);
        }
        saveMirror();
        goOn();
    }
}

void ArticleCheck::goOn()
{
    if (!restaurant()) {
        link_.ProdajaArt(link_.TekucaStavka);
        return;
    }
    if (racun* next = nextRecord())
        Provera(*next);
    else
        link_.Send(link_.StavkeRacuna);
}

void ArticleCheck::releaseCurrentRow()
{
    if (mirror_.eof())
        return;
    // The number, name, price and tax group stay, because the second write sends them to the
    // device again under the old number.
    MirrorRow released = mirror_.current();
    released.KSIFRA.clear();
    released.BARKOD.clear();
    (void)mirror_.setCurrent(released);
}

void ArticleCheck::appendRow(const QString& ksifra, const QString& barkod, const racun& line)
{
    // The tax group is clamped to 16 bits: 40000 is stored as 32767 instead of wrapping to a
    // negative number. A refused append is reported and does not stop the caller.
    const QString refused = mirror_.append(
        MirrorRow{ksifra, line.sifraKasa, barkod, line.naziv, line.cena, qint16(qBound(-32768, line.poreskaGrupa, 32767))});
    if (!refused.isEmpty())
        link_.dialogs.service.error(refused);
}

void ArticleCheck::saveMirror()
{
    const QString failed = file_.save(mirror_);
    if (!failed.isEmpty())
        link_.dialogs.service.error(failed);
}

qint32 ArticleCheck::BrojUKasi(const racun& line) const
{
    // The first match wins, whatever its name, price or tax group.
    for (const int pos : mirror_.matches(line.sifra, line.barkod))
        return mirror_.at(pos).SIFRA;
    return 0;
}

} // namespace kasomir
