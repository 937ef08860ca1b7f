/*
 * One code window with two uses, chosen by sifarniciPrikazani_. While the code lists are shown, it
 * edits the log-in code of the current operator row; otherwise it switches the waiter, and the
 * restaurant screen moves to that waiter's first table. A refused entry shows a message and keeps
 * the window open.
 */
#include "frontoffice/TForm4.h"

#include "data/DataError.h"
#include "data/TfrmArtMain.h"
#include "frontoffice/Konobari.h"

namespace kasomir {

TForm4::TForm4(TfrmArtMain& data, Dialogs& dialogs, FrontofficeState& front, RestoranEkran& restoran,
               std::function<bool()> sifarniciPrikazani)
    : data_(data), dialogs_(dialogs), front_(front), restoran_(restoran),
      sifarniciPrikazani_(std::move(sifarniciPrikazani))
{
    connect(&BitBtn1, &Button::clicked, this, &TForm4::BitBtn1Click);
    connect(&BitBtn2, &Button::clicked, this, &TForm4::BitBtn2Click);
}

void TForm4::onShow()
{
    if (sifarniciPrikazani_()) {
        Caption.setCaption(QStringLiteral("Operateri"));
        Label1.setCaption(QStringLiteral("Unesite lozinku"));
        // The field starts with the current row's code, trimmed, so that it can be changed in
        // place.
        edtSifra.setText(tekuciRed(data_.konobari).SIFKONOB.trimmed());
    } else {
        Caption.setCaption(QStringLiteral("Konobari"));
        Label1.setCaption(QStringLiteral("Unesite lozinku konobara"));
        edtSifra.clear();
    }
    edtSifra.setFocus();
}

void TForm4::BitBtn1Click()
{
    if (sifarniciPrikazani_())
        postaviSifru();
    else
        promeniKonobara();
}

// Writes the code into the current row without posting it. The length is measured after trimming,
// so spaces around the code do not count.
void TForm4::postaviSifru()
{
    const QString sifra = edtSifra.text().trimmed();
    if (sifra.size() > MaxSifra) {
        dialogs_.showMessage(QStringLiteral("Greska"), QStringLiteral("Maksimalna dozvoljena duzina je 7 karaktera!"));
        return;
    }
    // The code lists post the row, where the duplicate check runs.
    try {
        data_.konobari.edit();
        data_.konobari.field(QStringLiteral("SIFKONOB")).setValue(sifra);
    } catch (const DataError&) {
    }
    close();
}

void TForm4::promeniKonobara()
{
    const QString sifra = edtSifra.text();
    if (sifra.isEmpty()) {
        dialogs_.showMessage(QStringLiteral("Greska"), QStringLiteral("Morate uneti sifru konobara!"));
        return;
    }
    // A failed search leaves the current row where it was, so the previous waiter stays in force.
    if (!nadjiKonobara(data_.konobari, sifra)) {
        dialogs_.showMessage(QStringLiteral("Greska"), QStringLiteral("Uneli ste pogresnu sifru!"));
        return;
    }
    close();
    // Only TekuciKonobar changes; sales.BrojOperatera keeps the operator of the last log-in.
    front_.TekuciKonobar = tekuciRed(data_.konobari);
    // This also filters the table list to the new waiter. A waiter without tables gives table 0,
    // which the restaurant screen takes as none.
    const StoloviKonobara stolovi = stoloviKonobara(data_, front_.TekuciKonobar.RBR);
    restoran_.prikaziSto(stolovi.BrojStola, stolovi.ukupno);
}

// Cancelling also asks the restaurant screen to close if it is showing; the screen may refuse
// while a bill is with the device.
void TForm4::BitBtn2Click()
{
    close();
    if (restoran_.isShowing())
        restoran_.close();
}

} // namespace kasomir
