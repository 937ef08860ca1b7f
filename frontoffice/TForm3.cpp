/*
 * Checks a log-in code and starts the main menu for the operator it belongs to. An accepted code
 * passes through the operator table's current row into the shared front office state and the
 * device link's working line. A refused code only shows a message and leaves the window open for
 * another try.
 */
#include "frontoffice/TForm3.h"

#include "data/TfrmArtMain.h"
#include "frontoffice/Konobari.h"

namespace kasomir {

TForm3::TForm3(TfrmArtMain& data, Dialogs& dialogs, const SetKonfiguracija& settings, StartWindowState& start,
               FrontofficeState& front, racun& tekucaStavka, GlavniMeni& meni)
    : data_(data), dialogs_(dialogs), settings_(settings), start_(start), front_(front), tekucaStavka_(tekucaStavka),
      meni_(meni)
{
    connect(&BitBtn1, &Button::clicked, this, &TForm3::BitBtn1Click);
    connect(&BitBtn2, &Button::clicked, this, &TForm3::BitBtn2Click);
}

void TForm3::onShow()
{
    const bool restoran = start_.RezimRestoran != 0;
    Caption.setCaption(restoran ? QStringLiteral("Konobari") : QStringLiteral("Operateri"));
    Label1.setCaption(restoran ? QStringLiteral("Unesite lozinku konobara") : QStringLiteral("Unesite lozinku operatera"));
    edtSifra.clear();
    edtSifra.setFocus();
}

void TForm3::BitBtn1Click()
{
    const QString sifra = edtSifra.text();
    if (sifra.isEmpty()) {
        dialogs_.showMessage(QStringLiteral("Greska"), QStringLiteral("Morate uneti sifru!"));
        return;
    }
    const bool nadjen = nadjiKonobara(data_.konobari, sifra);
    const bool servisna = settings_.jeServisnaSifra(sifra);
    if (!nadjen && !servisna) {
        dialogs_.showMessage(QStringLiteral("Greska"), QStringLiteral("Uneli ste pogresnu sifru!"));
        return;
    }
    // After a match this is the found row. A service code without a match leaves the current row
    // as it was, so the operator is taken from there, or is an empty Konobar when the table has no
    // row.
    const Konobar konobar = tekuciRed(data_.konobari);
    meni_.dodeliPrava(servisna || (nadjen && konobar.ADMIN));

    // The window must close before prikazi(), which returns only when the main menu does. The
    // operator is set before it too, so the menu starts with the new values.
    close();
    front_.TekuciKonobar = konobar;
    front_.sales.BrojOperatera = konobar.RBR;
    // Only the low byte fits: operator 258 becomes 2.
    tekucaStavka_.operater = quint8(konobar.RBR & 0xFF);
    meni_.prikazi();
}

void TForm3::BitBtn2Click()
{
    close();
    start_.RezimRestoran = 0;
}

} // namespace kasomir
