/*
 * Carries out the restaurant screen's commands on tables: selecting, opening, freeing, ordering,
 * merging and splitting. They share the selected table's number, reached through brojStola(); a
 * command that moves the selection writes that number first, then zeroes the payment amounts and
 * shows the new total. Opening and freeing a table both come down to changing SIFKONOB in STOLOVI
 * and reading the list again. Orders, merges and splits are passed to the windows behind prozori,
 * and nothing opens while that is not set.
 */
#include "frontoffice/restoran/RestoranProzori.h"
#include "frontoffice/restoran/TfrmOtvSto.h"
#include "frontoffice/restoran/TfrmRestoran.h"

#include "data/DataError.h"
#include "data/TfrmArtMain.h"
#include "device/link/TForm1.h"
#include "frontoffice/FrontofficeState.h"
#include "frontoffice/TFrmFreeText.h"
#include "frontoffice/retail/LineRules.h"
#include "frontoffice/retail/RetailWindows.h"

namespace kasomir {

// Without a total from the database the panel shows zero.
void TfrmRestoran::prikaziUkupno() { panel.setUkupno(ctx_.dm.ukupnoStola(brojStola()).value_or(0)); }

// The amounts go back to zero because they were entered against the total of the table selected
// before.
void TfrmRestoran::StoloviClick()
{
    brojStola() = ctx_.dm.stolovi.field("BRSTOLA").asInteger();
    panel.resetAmounts();
    prikaziUkupno();
    edtUnosRest.setFocus();
}

// An empty entry opens the picker, a typed number is looked up directly. Both leave the choice in
// IzabraniSto, and the part after the checks runs only when that is filled.
void TfrmRestoran::OtvoriSto()
{
    edtStatusRest.clear();
    // Emptied first, so that a refused number cannot open the table chosen the time before.
    IzabraniSto.clear();
    TfrmArtMain& dm = ctx_.dm;
    try {
        dm.QSlobodniStolovi.close();
        dm.QSlobodniStolovi.open();
    } catch (const DataError&) {
        // The closed query makes the active() test below fail, so after a database failure a typed
        // number is answered as not free.
        dm.QSlobodniStolovi.close();
    }
    const QString typed = edtUnosRest.text();
    if (typed.isEmpty()) {
        ctx_.otvSto.Edit1.clear();
        ctx_.link.dialogs.service.showModal(ctx_.otvSto);
        IzabraniSto = ctx_.otvSto.IzabraniSto;
    } else {
        const std::optional<qint32> broj = readWholeNumber(typed);
        if (!broj) {
            edtStatusRest.setText(QStringLiteral("POGRESAN UNOS"));
        } else if (dm.QSlobodniStolovi.active() && dm.QSlobodniStolovi.locate(QStringLiteral("BRSTOLA"), *broj)) {
            IzabraniSto = typed.trimmed();
        } else {
            edtStatusRest.setText(QStringLiteral("STO NIJE SLOBODAN"));
        }
    }
    if (IzabraniSto.isEmpty())
        return;

    const qint32 broj = IzabraniSto.toInt();
    brojStola() = broj;
    try {
        kasomir::Query& q = dm.Query;
        q.setSql(QStringLiteral("UPDATE STOLOVI SET SIFKONOB=:konobar WHERE BRSTOLA=:broj"));
        q.setParam(QStringLiteral("konobar"), ctx_.front.TekuciKonobar.RBR);
        q.setParam(QStringLiteral("broj"), broj);
        q.execSql();
    } catch (const DataError&) {
        // The table stays as the database has it; the screen shows what it reads back.
    }
    // Reading the list again can move the cursor, so the opened table has to be located afterwards
    // for the grid to stand on it.
    dm.stolovi.requery();
    dm.stolovi.locate(QStringLiteral("BRSTOLA"), broj);
    panel.resetAmounts();
    panel.setUkupno(0);
    edtUnosRest.clear();
    edtUnosRest.setFocus();
}

// A table is given up only when the count finds no order rows for it; SIFKONOB -1 then marks it as
// belonging to no waiter.
void TfrmRestoran::OslobodiSto()
{
    edtStatusRest.clear();
    TfrmArtMain& dm = ctx_.dm;
    try {
        kasomir::Query& count = dm.QBroj;
        count.close();
        count.setParam(QStringLiteral("broj"), brojStola());
        count.open();
        const int rows = count.field("br").asInteger();
        count.close();
        if (rows > 0) {
            edtStatusRest.setText(QStringLiteral("STO NIJE PRAZAN!"));
        } else {
            kasomir::Query& q = dm.Query;
            q.setSql(QStringLiteral("UPDATE STOLOVI SET SIFKONOB=-1 WHERE BRSTOLA=:broj"));
            q.setParam(QStringLiteral("broj"), brojStola());
            q.execSql();
            dm.stolovi.requery();
            // The freed table may have left the list, so the selection follows whatever row the
            // cursor stands on now, or becomes 0 when the list is empty.
            brojStola() = dm.stolovi.isEmpty() ? 0 : dm.stolovi.field("BRSTOLA").asInteger();
            panel.resetAmounts();
            prikaziUkupno();
        }
    } catch (const DataError&) {
        // The failure may have come while the count was still open.
        dm.QBroj.close();
        edtStatusRest.setText(QStringLiteral("GRESKA PRILIKOM OSLOBADJANJA STOLA!"));
    }
    if (edtUnosRest.enabled())
        edtUnosRest.setFocus();
}

void TfrmRestoran::Narudzbina()
{
    edtStatusRest.clear();
    if (brojStola() == 0) {
        ctx_.link.dialogs.showMessage(QStringLiteral("Greska"), QStringLiteral("Prvo morate otvoriti neki sto!"));
        return;
    }
    // max(tura) is null for a table without order rows, which scalar returns as no value and the
    // call below turns into 0. A table with rounds 1 to 3 passes 3.
    const std::optional<qint32> tura =
        scalar(QStringLiteral("select max(tura) AS Rezultat from stost where brstola=:broj"), {{"broj", brojStola()}});
    if (prozori)
        prozori->narudzbina(brojStola(), tura.value_or(0));
}

void TfrmRestoran::spajanje()
{
    edtStatusRest.clear();
    if (prozori)
        prozori->spajanje();
}

// Splits by articles when rba is checked, otherwise by rounds. The matching start flag is raised
// before the window is asked for and lowered here only when none was shown; a shown window lowers
// it itself on closing.
void TfrmRestoran::Rastavljanje()
{
    const auto nothing = [this] {
        ctx_.link.dialogs.showMessage(QStringLiteral("Greska"), QStringLiteral("Nijedan artikal nije unet!"));
    };
    StartWindowState& start = ctx_.start;
    if (rba.checked()) {
        start.RastavljanjePoArtiklima = 1;
        bool shown = false;
        // A failed read leaves shown false, so the flag is lowered again and no window appears.
        try {
            const QVector<StavkaStola> stavke = stavkeStola(ctx_.dm, brojStola());
            if (stavke.isEmpty())
                nothing();
            else
                shown = prozori && prozori->rastaviPoArtiklima(stavke);
        } catch (const DataError&) {
        }
        if (!shown)
            start.RastavljanjePoArtiklima = 0;
        return;
    }
    start.RastavljanjePoTurama = 1;
    const qint32 ture =
        scalar(QStringLiteral("select max(tura) AS Rezultat from stost where brstola=:broj"), {{"broj", brojStola()}})
            .value_or(0);
    bool shown = false;
    // No rows, a failed query and a highest round of 0 all end here as nothing to split.
    if (ture < 1)
        nothing();
    else
        shown = prozori && prozori->rastaviPoTurama(ture);
    if (!shown)
        start.RastavljanjePoTurama = 0;
}

void TfrmRestoran::slobodanTekst()
{
    // Opening the window clears billSending through the free-text link; the style chosen
    // last stays.
    ctx_.freeText.otvori(false);
}

void TfrmRestoran::prikaziRacune()
{
    prikaziRacuneNajnovijePrvo(ctx_.dm.racuni, racuni);
}

} // namespace kasomir
