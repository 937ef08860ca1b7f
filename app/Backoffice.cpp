/*
 * Builds the back office's windows and runs the two menu commands that open them for editing. Both
 * commands take the same path: set the edit mode, reopen the tables, sort by NAZIV, show the
 * window. When a table fails to open, the command ends after the message, with the edit mode
 * already changed.
 */
#include "app/Backoffice.h"

#include "app/KasomirProgram.h"
#include "data/DataError.h"

namespace kasomir {

// frmArtMain is handed frmSastavnica and FrmCene, so the class must keep declaring those two ahead
// of it.
Backoffice::Backoffice(TfrmArtMain& data, Dialogs& dialogs, TForm1& link, CsvRazmena& csv,
                       const ArticleMirror& setArtikli, FrontofficeState& front, MouseCursor* const& cursor)
    : frmSastavnica(data, csv),
      FrmCene(data, dialogs, cursor),
      frmArtMain(data, dialogs, csv, setArtikli, frmSastavnica, FrmCene),
      frmSifarnici(data, dialogs, link, csv, front)
{
}

void Backoffice::rezimUredjivanja(bool artikli, bool sifrarnici)
{
    frmArtMain.DBGrid1.setReadOnly(!artikli);
    for (DBGrid* grid : {&frmSifarnici.DBGridPartner, &frmSifarnici.DBGridMesto, &frmSifarnici.DBGridStolovi,
                         &frmSifarnici.DBGridKonobari, &frmSifarnici.DBGridStope, &frmSifarnici.DBGridGrupa})
        grid->setReadOnly(!sifrarnici);
}

void Backoffice::Podesavanja(int modelKase)
{
    frmSastavnica.Podesavanja();
    frmSifarnici.Podesavanja(modelKase);
}

namespace {

// Closes (when open) and opens the tables; false after the message when one fails.
bool otvoriPonovo(KasomirProgram& p, std::initializer_list<Table*> tables)
{
    // Stops at the first table that fails: those before it stay reopened, those after it are not
    // touched.
    try {
        for (Table* t : tables) {
            if (t->active())
                t->close();
            t->open();
        }
        return true;
    } catch (const DataError&) {
        p.dialogs.service.beep();
        p.dialogs.showMessage(QStringLiteral("GRESKA"), QStringLiteral("Problem u otvaranju baze.Proverite konfiguraciju putanje"));
        return false;
    }
}

} // namespace

void KasomirProgram::Artikli()
{
    // Passes the code lists' present mode back unchanged, with the partner grid standing for all
    // six, as they are set together. After Maloprodaja that grid is read-only, so the second
    // argument is false and the six stay read-only.
    backoffice.rezimUredjivanja(true, !backoffice.frmSifarnici.DBGridPartner.readOnly());
    if (!otvoriPonovo(*this, {&data.artikli, &data.prodato, &data.sastavnica}))
        return;
    data.artikli.setSort(QStringLiteral("NAZIV ASC"));
    dialogs.service.showModal(backoffice.frmArtMain);
}

void KasomirProgram::Sifrarnici()
{
    backoffice.rezimUredjivanja(!backoffice.frmArtMain.DBGrid1.readOnly(), true);
    if (!otvoriPonovo(*this, {&data.partner, &data.mesto}))
        return;
    data.partner.setSort(QStringLiteral("NAZIV ASC"));
    data.mesto.setSort(QStringLiteral("NAZIV ASC"));
    dialogs.service.showModal(backoffice.frmSifarnici);
}

} // namespace kasomir
