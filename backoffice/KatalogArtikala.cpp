/*
 * Lets articles be searched, sorted, edited and picked in one table, data_.artikli, to which the
 * grid and the navigator are bound too. The grid's read-only option sets the mode: read-only means
 * picking, otherwise editing, and onShow, zatvori and izaberi branch on it. A pick runs from
 * IzaberiSifru through the modal window to izaberi, which stores the code and closes. Moves, edits
 * and filtering run inside korakTabele, whose result tells the caller whether the step went
 * through.
 */
#include "backoffice/KatalogArtikala.h"

#include "backoffice/KorakTabele.h"
#include "backoffice/Pretraga.h"
#include "backoffice/SnimakTabele.h"
#include "backoffice/TFrmCene.h"
#include "backoffice/TfrmSastavnica.h"
#include "data/TfrmArtMain.h"
#include "data/mirror/ArticleMirror.h"
#include "dialogs/Dialogs.h"

namespace kasomir {

namespace {

QVector<DBGridColumn> koloneArtikala()
{
    QVector<DBGridColumn> kolone{{"sifra", "SIFRA"}, {"barkod", "BARKOD"}, {"naziv", "NAZIV"}, {"cena", "CENA"},
                                   {"stopa", "STOPA"}, {"JM", "JM"},         {"lager", "LAGER"}, {"VRSTA", "VRSTA"},
                                   {"SIFGRUPA", "GRUPA"}, {"MINLAG", "MIN.LAGER"}};
    // Matched to the columns by position, so a new column needs its width at the same index; for
    // example, index 2 gives naziv 195 pixels.
    const int sirine[] = {60, 115, 195, 80, 45, 35, 75, 45, 55, 65};
    for (int i = 0; i < kolone.size(); ++i) {
        DBGridColumn& k = kolone[i];
        k.width = sirine[i];
        k.rightAligned = k.field == u"cena" || k.field == u"lager" || k.field == u"MINLAG";
    }
    // Indexes 4 and 7 are stopa and VRSTA; reordering the columns above would move these choices
    // to other fields.
    kolone[4].pickList = QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8"};
    kolone[7].pickList = QStringList{"J", "P"};
    return kolone;
}

} // namespace

KatalogArtikala::KatalogArtikala(TfrmArtMain& data, Dialogs& dialogs, CsvRazmena& csv, const ArticleMirror& setArtikli,
                                 TfrmSastavnica& sastavnica, TFrmCene& cene)
    : DBGrid1(data.artikli, koloneArtikala()),
      DBNavigator1(data.artikli),
      data_(data),
      dialogs_(dialogs),
      setArtikli_(setArtikli),
      sastavnica_(sastavnica),
      cene_(cene)
{
    EditTrazi.setMaxLength(NazivMax);
    connect(&EditTrazi, &TextField::textChanged, this, [this] { pretraga(Polje::Naziv); });
    connect(&edtTraziSifra, &TextField::textChanged, this, [this] { pretraga(Polje::Sifra); });
    connect(&edtTraziBarkod, &TextField::textChanged, this, [this] { pretraga(Polje::Barkod); });
    // The lambda refers to the caller's csv object, which must therefore live as long as these
    // buttons can be clicked.
    connect(&btnAFLoad, &Button::clicked, this, [&csv] { csv.uvozArtikala(); });
    connect(&btnAFSave, &Button::clicked, this, [&csv] { csv.izvozArtikala(); });
    connect(&BitBtn1, &Button::clicked, this, [&csv] { csv.prijemRobe(); });
    connect(&BtnPrometSave, &Button::clicked, this, [this] {
        if (izvozPrometa)
            izvozPrometa();
    });
    connect(&BtnSastavnica, &Button::clicked, this, [this] {
        // Read at click time, so the caption names the current article; code 12 named Kafa gives
        // "12 - Kafa".
        const Table& artikli = data_.artikli;
        sastavnica_.LblNazivArt.setCaption(artikli.field(QStringLiteral("sifra")).asString() + QStringLiteral(" - ")
                                           + artikli.field(QStringLiteral("naziv")).asString());
        dialogs_.service.showModal(sastavnica_);
    });
    connect(&BtnPromenaCena, &Button::clicked, this, [this] {
        cene_.pripremi();
        dialogs_.service.showModal(cene_);
    });
    connect(&BtnPrenesi, &Button::clicked, this, &KatalogArtikala::BtnPrenesiClick);
}

void KatalogArtikala::onShow()
{
    // Clearing a box that has text fires textChanged, which would filter again with the other
    // boxes still filled. The flag holds those searches back, and the single call below then
    // removes the filter once.
    prazniPretragu_ = true;
    for (TextField* box : {&edtTraziSifra, &edtTraziBarkod, &EditTrazi})
        box->clear();
    prazniPretragu_ = false;
    pretraga(Polje::Naziv);
    // In picker mode the import, export and other editing commands are hidden, and the navigator
    // keeps just its moves.
    const bool edit = !DBGrid1.readOnly();
    for (Button* b : {&btnAFLoad, &btnAFSave, &BtnPrometSave, &BtnSastavnica, &BtnPrenesi, &BtnPromenaCena, &BitBtn1})
        b->setVisible(edit);
    DBNavigator1.setEditButtons(edit);
    EditTrazi.setFocus();
}

DataSet& KatalogArtikala::grupe() const { return data_.grupa; }

QString KatalogArtikala::IzaberiSifru()
{
    dialogs_.service.showModal(*this);
    // Returns the code and empties the member in one step, so a later look-up closed without a
    // choice returns an empty string instead of the previous code.
    return std::exchange(IzabranaSifra, {});
}

void KatalogArtikala::zatvori()
{
    Table& artikli = data_.artikli;
    // The conditions are tested in order: picker mode or no pending edit closes at once, otherwise
    // the row is posted and the window closes if that succeeds.
    if (DBGrid1.readOnly() || !artikli.editing() || korakTabele([&] { artikli.post(); }))
        close();
}

void KatalogArtikala::izaberi()
{
    // In edit mode, or with no row to choose, this does nothing and the window stays open.
    if (!DBGrid1.readOnly() || data_.artikli.isEmpty())
        return;
    IzabranaSifra = data_.artikli.field(QStringLiteral("sifra")).asString();
    close();
}

void KatalogArtikala::traziKeyDown(bool down)
{
    korakTabele([this, down] { down ? data_.artikli.next() : data_.artikli.prior(); });
}

void KatalogArtikala::DBGrid1TitleClick(int column)
{
    // Guards the column lookup inside the step against an index outside the grid's columns.
    if (column >= 0 && column < DBGrid1.columns().size())
        korakTabele([this, column] { sortirajPoNaslovu(data_.artikli, DBGrid1.columns()[column].field); });
}

void KatalogArtikala::obrisiGrupu() { isprazniPolje(DBGrid1, QStringLiteral("SIFGRUPA")); }

// Puts the current article into edit mode and fills in the scanned code. The change is not posted
// here; zatvori() posts it if the row is still being edited.
void KatalogArtikala::setArticleBarcode(const QString& code)
{
    korakTabele([this, &code] {
        data_.artikli.edit();
        data_.artikli.field(QStringLiteral("barkod")).setValue(code);
    });
}

// Rebuilds the filter from all three boxes, whichever one changed, then seeks in the field of the
// changed box. With "ka" as the name, "12" as the code and no barcode, two terms are set: naziv
// contains "ka" and sifra begins with "12". If the code box changed, the seek is for "12" in
// sifra.
void KatalogArtikala::pretraga(Polje promenjeno)
{
    if (prazniPretragu_)
        return;
    korakTabele([this, promenjeno] {
        Table& artikli = data_.artikli;
        const QString naziv = EditTrazi.text();
        const QString sifra = edtTraziSifra.text();
        const QString barkod = edtTraziBarkod.text();
        QVector<FilterTerm> uslovi;
        if (!naziv.isEmpty())
            uslovi.append({QStringLiteral("naziv"), naziv, FilterTerm::Match::Contains});
        if (!sifra.isEmpty())
            uslovi.append({QStringLiteral("sifra"), sifra, FilterTerm::Match::BeginsWith});
        if (!barkod.isEmpty())
            uslovi.append({QStringLiteral("barkod"), barkod, FilterTerm::Match::BeginsWith});
        // Set even when the list is empty, because that is how emptying the last box removes the
        // old filter. The seek is then skipped, as there is nothing to look for.
        artikli.setFilter(uslovi);
        if (uslovi.isEmpty())
            return;
        switch (promenjeno) {
        case Polje::Naziv: nadjiPocetak(artikli, QStringLiteral("naziv"), naziv); break;
        case Polje::Sifra: nadjiPocetak(artikli, QStringLiteral("sifra"), sifra); break;
        case Polje::Barkod: nadjiPocetak(artikli, QStringLiteral("barkod"), barkod); break;
        }
    });
}

// Replaces the rows the current filter lets through with the mirror's articles. The order matters:
// confirm, post a pending edit, take the snapshot, delete, insert, and go back to the snapshot if
// a step fails.
void KatalogArtikala::BtnPrenesiClick()
{
    if (!dialogs_.ask(QStringLiteral("UPOZORENJE"),
                      QStringLiteral("Bice preuzeti artikli iz tabele artikala fiskalnog uredjaja sa kojim radite! "
                                     "Da li zelite da nastavite?")))
        return;
    Table& artikli = data_.artikli;
    // A pending edit that is refused stops the take-over before anything is deleted.
    if (artikli.editing() && !korakTabele([&] { artikli.post(); }))
        return;
    // Taken after the post and before the first delete, so it includes the row just saved.
    SnimakTabele snimak(artikli);
    QStringList upisani;
    const bool uspeh = korakTabele([&] {
        // Each pass removes the first remaining row, so the loop ends when the filtered view is
        // empty; rows outside the filter stay.
        while (!artikli.isEmpty()) {
            artikli.first();
            artikli.remove();
        }
        for (int i = 0; i < setArtikli_.count(); ++i) {
            const MirrorRow& red = setArtikli_.at(i);
            const QString sifra = QString::number(red.SIFRA).trimmed();
            artikli.insert();
            artikli.field(QStringLiteral("sifra")).setValue(sifra);
            artikli.field(QStringLiteral("barkod")).setValue(red.BARKOD.trimmed());
            artikli.field(QStringLiteral("naziv")).setValue(red.NAZIV.trimmed());
            artikli.field(QStringLiteral("cena")).setValue(red.CENA);
            artikli.field(QStringLiteral("stopa")).setValue(red.PORESKA_GRUPA);
            // Stock is not taken from the mirror row; each article taken over starts at 0.
            artikli.field(QStringLiteral("lager")).setValue(0);
            artikli.post();
            // Added after the post, so the list names just the articles that were really written,
            // which the restore below needs.
            upisani << sifra;
        }
    });
    if (uspeh)
        return;
    try {
        // Runs outside korakTabele, so a DataError raised while restoring is caught and shown
        // here.
        snimak.vratiUmesto(data_.Query, QStringLiteral("sifra"), upisani);
    } catch (const DataError& e) {
        dialogs_.service.error(e.message());
    }
}

} // namespace kasomir
