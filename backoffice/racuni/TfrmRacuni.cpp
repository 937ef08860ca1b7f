/*
 * Runs the bills list: it refreshes the bills, assigns a partner to the current one, opens its
 * instalments and prepares its invoice for printing. All of this works on the current row of the
 * shared dm_.racuni table, so moving in the bills grid changes what the buttons act on. Edits stay
 * pending in that table until objaviIzmenu posts them, which happens on closing and before
 * printing. Printing then reopens four invoice queries on the bill and calls prikaziFakturu.
 */
#include "backoffice/racuni/TfrmRacuni.h"

#include "backoffice/IzborPartnera.h"
#include "backoffice/racuni/TfrmRate.h"
#include "core/SilentAbort.h"
#include "data/DataError.h"
#include "data/TfrmArtMain.h"
#include "dialogs/Dialogs.h"

namespace kasomir {

TfrmRacuni::TfrmRacuni(TfrmArtMain& dm, Dialogs& dialogs, IzborPartnera& partneri, TfrmRate& rate)
    : DBGrid2(dm.racuni, {{QStringLiteral("BROJ_DOK"), QStringLiteral("BROJ RACUNA"), false, true, {}, 95},
                          {QStringLiteral("DATUM"), {}, true, true, {}, 80},
                          {QStringLiteral("SIFPARTNER"), QStringLiteral("PARTNER"), false, true, {}, 70},
                          {QStringLiteral("NAZIVKUPCA"), QStringLiteral("NAZIV KUPCA"), false, true, {}, 125},
                          {QStringLiteral("BRFISIS"), QStringLiteral("FIS.ISECAK"), false, true, {}, 70},
                          {QStringLiteral("ROK"), {}, false, true, {}, 45},
                          {QStringLiteral("OSLPROM"), QStringLiteral("OSLOBODJENJE"), false, true,
                           {QStringLiteral("NE"), QStringLiteral("DA")}, 95},
                          {QStringLiteral("CLAN"), {}, false, true, {}, 45}}),
      DBGrid1(dm.prodato,
              {{QStringLiteral("rbr"), {}, false, false},
               {QStringLiteral("brrac"), {}, false, false},
               {QStringLiteral("datum"), {}, false, false},
               {QStringLiteral("sifra"), QStringLiteral("SIFRA"), false, true, {}, 70},
               {QStringLiteral("barkod"), {}, false, false},
               {QStringLiteral("naziv"), QStringLiteral("NAZIV"), false, true, {}, 240},
               {QStringLiteral("cena"), QStringLiteral("CENA"), false, true, {}, 80},
               {QStringLiteral("storno"), {}, false, false},
               {QStringLiteral("stopa"), QStringLiteral("STOPA"), false, true, {}, 55},
               {QStringLiteral("prodato"), QStringLiteral("KOLICINA"), false, true, {}, 80},
               {QStringLiteral("iznos"), QStringLiteral("IZNOS"), false, true, {}, 90}},
              true),
      dm_(dm),
      dialogs_(dialogs),
      partneri_(partneri),
      rate_(rate)
{
    // Bills are made by the device link only.
    DBGrid2.setInsertsRows(false);
    connect(&BitBtn1, &Button::clicked, this, [this] { BitBtn1Click(); });
    connect(&btnSifPartner, &Button::clicked, this, [this] { btnSifPartnerClick(); });
    connect(&BitBtn2, &Button::clicked, this, [this] { BitBtn2Click(); });
}

void TfrmRacuni::PrikaziRacune() { dialogs_.service.showModal(*this); }

void TfrmRacuni::FormShow()
{
    // A failed read is reported and goes no further, so the caller can carry on showing the
    // window.
    try {
        dm_.racuni.requery();
    } catch (const DataError& e) {
        dialogs_.service.error(e.message());
    }
}

void TfrmRacuni::FormClose() { objaviIzmenu(); }

// After a refusal the edit is cancelled without a message from here, so neither closing nor
// printing is held up by a half-finished row. The user's unposted changes to that bill are lost in
// that case.
void TfrmRacuni::objaviIzmenu()
{
    try {
        dm_.racuni.checkBrowseMode();
    } catch (const SilentAbort&) {
        dm_.racuni.cancel();
    } catch (const DataError&) {
        dm_.racuni.cancel();
    }
}

void TfrmRacuni::DBGrid2KeyDown(Qt::Key key)
{
    if (key == Qt::Key_F5)
        izaberiPartnera();
    else if (key == Qt::Key_F8)
        BitBtn2Click();
}

void TfrmRacuni::btnSifPartnerClick()
{
    // The button clears the partner filter before picking, while F5 goes straight to
    // izaberiPartnera and keeps the filter as it is.
    dm_.partner.clearFilter();
    izaberiPartnera();
}

void TfrmRacuni::izaberiPartnera()
{
    // An empty string means that no partner was chosen.
    const QString sifra = partneri_.izaberiPartnera();
    // Without a bill there is nothing to give a buyer: editing an empty list would start a
    // new bill row.
    if (sifra.isEmpty() || dm_.racuni.isEmpty())
        return;
    try {
        // The table must be in edit state before the field is set. The new partner is not posted
        // here; it waits for the next post, for example from objaviIzmenu. A SilentAbort ends the
        // attempt without a message, while a DataError is shown.
        dm_.racuni.edit();
        dm_.racuni.field(QStringLiteral("SIFPARTNER")).setValue(sifra);
    } catch (const SilentAbort&) {
    } catch (const DataError& e) {
        dialogs_.service.error(e.message());
    }
}

void TfrmRacuni::BitBtn2Click() { dialogs_.service.showModal(rate_); }

void TfrmRacuni::greska(const QString& tekst)
{
    dialogs_.service.beep();
    dialogs_.showMessage(QStringLiteral("GRESKA"), tekst);
}

void TfrmRacuni::BitBtn1Click()
{
    // Posting comes first so that a document number just typed into the grid counts in the checks
    // below. If the post is refused, they see the row as it was before the edit.
    objaviIzmenu();
    Table& racuni = dm_.racuni;
    if (racuni.isEmpty() || racuni.field(QStringLiteral("BROJ")).isNull()) {
        greska(QStringLiteral("Ne postoji nijedan racun za stampu!"));
        return;
    }
    // A number made only of spaces counts as missing.
    if (racuni.field(QStringLiteral("BROJ_DOK")).asString().trimmed().isEmpty()) {
        greska(QStringLiteral("Nemoguca stampa! Nije unet broj dokumenta!"));
        return;
    }
    const qint32 broj = racuni.field(QStringLiteral("BROJ")).asInteger();
    const qint32 godina = racuni.field(QStringLiteral("GODINA")).asInteger();
    try {
        // Each query is closed, given the bill's key and opened again, so that it reads the bill
        // chosen now and not the one printed before. QRate calls the bill number brrac, the other
        // three call it id, and all four take the year as god. For BROJ 17 and GODINA 2023, QRate
        // gets brrac 17 and god 2023, and QPDV gets id 17 and god 2023.
        for (Query* q : {&dm_.QRacStampa, &dm_.QRacStStampa, &dm_.QRate, &dm_.QPDV}) {
            q->close();
            q->setParam(q == &dm_.QRate ? QStringLiteral("brrac") : QStringLiteral("id"), broj);
            q->setParam(QStringLiteral("god"), godina);
            q->open();
        }
    } catch (const DataError& e) {
        // The first query that fails ends the printing, and no preview is called.
        dialogs_.service.error(e.message());
        return;
    }
    // The callback is optional; if it is not set, the queries are still left open on the bill.
    if (prikaziFakturu)
        prikaziFakturu();
}

} // namespace kasomir
