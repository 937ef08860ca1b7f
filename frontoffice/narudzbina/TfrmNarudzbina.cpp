/*
 * Runs the order window from opening to closing: narudzbina() prepares the round list and the
 * table's rows, shows the window and afterwards reports the total. The query QTure holds the round
 * shown and is shared by the grid, the guest ticket and the cancellation by position, so rounds
 * are switched through prikaziTuru(). Keys, buttons and scanned codes run inside runEvent(), and
 * entries end in unos(). The kitchen and bar tickets have queries of their own, opened in stampa()
 * just for the preview.
 */
#include "frontoffice/narudzbina/TfrmNarudzbina.h"

#include "core/SilentAbort.h"
#include "data/DataError.h"
#include "data/TfrmArtMain.h"
#include "device/books/AmountText.h"
#include "device/eft/BarcodeScanner.h"
#include "device/link/TForm1.h"
#include "frontoffice/FrontofficeState.h"
#include "frontoffice/narudzbina/NarudzbinaRestoran.h"
#include "frontoffice/retail/RetailWindows.h"
#include "reports/engine/ReportViewer.h"

namespace kasomir {

namespace {

const QString GreskaOtvaranja = QStringLiteral("PROBLEM U TOKU OTVARANJA NARUDZBINA");

QVector<DBGridColumn> tureKolone()
{
    const auto shown = [](const char* field, int width) {
        return DBGridColumn(QLatin1String(field), {}, true, true, {}, width);
    };
    const auto hidden = [](const char* field) { return DBGridColumn(QLatin1String(field), {}, true, false); };
    return {hidden("RBR"),   hidden("BRSTOLA"),          shown("SIFRA", 70),    shown("NAZIV", 260),
            shown("BARKOD", 120), shown("CENA", 100),    shown("KOLICINA", 100), shown("IZNOS", 110),
            hidden("TURA"),  hidden("STOPA"),           hidden("STORNO")};
}

// The date and time the tickets print.
std::function<QDateTime()> clockOf(TForm1& link)
{
    return [&link] { return link.scheduler.currentDateTime(); };
}

} // namespace

// The grid and the tickets take their queries from the parameter, not from ctx_, because ctx_ is
// declared after them and is not yet constructed at this point.
TfrmNarudzbina::TfrmNarudzbina(const NarudzbinaContext& context)
    : DBGridTure(context.dm.QTure, tureKolone(), true),
      TqrKuhinja(Narudzbenica::Vrsta::Kuhinja, context.dm.QKuhinja, clockOf(context.link)),
      TqrBar(Narudzbenica::Vrsta::Bar, context.dm.QBar, clockOf(context.link)),
      TqrGost(Narudzbenica::Vrsta::Gost, context.dm.QTure, clockOf(context.link)),
      ctx_(context)
{
    edtKol.setText(defaultQuantityText());
    // The quantity is set only through "KOLICINA (*)" and the cancellation checks.
    edtKol.setReadOnly(true);
    edtStatusRest.setReadOnly(true);
    edtStatusRest.setEnabled(false);
    lblPonistavanje.setVisible(false);

    const struct {
        Button* button;
        NarudzbinaKey key;
    } buttons[] = {{&BtnKolicina, NarudzbinaKey::KeypadMultiply},
                   {&BtnPonisti, NarudzbinaKey::KeypadMinus},
                   {&BtnArtikli, NarudzbinaKey::F5}};
    // A button does what its key does, the release included.
    for (const auto& b : buttons)
        connect(b.button, &Button::clicked, this, [this, key = b.key] {
            keyDown(key);
            keyUp(key);
        });
    connect(&BtnStampa, &Button::clicked, this, [this] { runEvent([this] { stampa(); }); });
    connect(&ListTure, &ItemList::changed, this, [this] {
        // prikaziTuru() lets a DataError through, so this handler has to turn it into a status
        // text itself.
        try {
            prikaziTuru(ListTure.itemIndex());
        } catch (const DataError&) {
            edtStatusRest.setText(GreskaOtvaranja);
        }
    });
}

TfrmNarudzbina::~TfrmNarudzbina()
{
    // The scanner keeps a pointer into this object, so it is withdrawn before scanView_ is
    // destroyed, but only if no other target has replaced it. The scanner must therefore outlive
    // the window's model.
    if (scanner_ && scanner_->targets.order == &scanView_)
        scanner_->targets.order = nullptr;
}

void TfrmNarudzbina::attachScanner(BarcodeScanner& scanner)
{
    scanner_ = &scanner;
    scanner.targets.order = &scanView_;
}

void TfrmNarudzbina::beep() { ctx_.link.dialogs.service.beep(); }

// The list index starts at 0 and the rounds at 1, so index 3 is round 4.
qint32 TfrmNarudzbina::tura() const { return ListTure.itemIndex() + 1; }

void TfrmNarudzbina::narudzbina(qint32 broj, qint32 poslednjaTura)
{
    edtStatusRest.clear();
    try {
        brojStola_ = broj;
        QStringList ture;
        // With poslednjaTura 3 the list is 1 to 4 and 4 is selected, so the first line ordered
        // starts the new round; with 0 the list holds only round 1.
        for (qint32 t = 1; t <= poslednjaTura + 1; ++t)
            ture << QString::number(t);
        ListTure.setItems(ture);
        ListTure.setItemIndex(int(ture.size()) - 1);
        prikaziTuru(ListTure.itemIndex());
        LblNar.setCaption(QStringLiteral("NARUDZBINE NA STOLU BROJ ") + QString::number(broj));
        for (CheckBox* cb : {&cbKuhinja, &cbBar, &cbGost})
            cb->setChecked(true);
    } catch (const DataError&) {
        if (restoran)
            restoran->prikaziStatus(GreskaOtvaranja);
        return;
    }
    ctx_.link.dialogs.service.showModal(*this);
    // The total is read only after the modal call has returned, so it includes the lines entered
    // meanwhile.
    FormClose();
}

void TfrmNarudzbina::FormShow()
{
    RezimNarudzbine = Normal;
    edtKol.setText(defaultQuantityText());
    edtUnosRest.setFocus();
}

void TfrmNarudzbina::FormClose()
{
    if (restoran)
        restoran->ukupnoStola(ctx_.dm.ukupnoStola(brojStola_).value_or(0));
}

void TfrmNarudzbina::prikaziTuru(int index)
{
    kasomir::Query& q = ctx_.dm.QTure;
    // Closed and opened again even when the round stays the same, since upisi() counts on this to
    // bring in the row it has just posted.
    q.close();
    q.setParam(QStringLiteral("broj"), brojStola_);
    q.setParam(QStringLiteral("tura"), index + 1);
    q.open();
    // The round's newest line is the one shown and selected.
    q.last();
    edtUnosRest.setFocus();
}

void TfrmNarudzbina::keyDown(NarudzbinaKey key)
{
    runEvent([this, key] { command(key); });
}

void TfrmNarudzbina::keyUp(NarudzbinaKey key)
{
    // The sign reaches the entry after the press has been handled, so it can be removed only on
    // release. Enter and F5 are left out, which keeps a refused entry visible.
    if (key == NarudzbinaKey::KeypadMultiply || key == NarudzbinaKey::KeypadPlus || key == NarudzbinaKey::KeypadMinus)
        edtUnosRest.clear();
}

void TfrmNarudzbina::command(NarudzbinaKey key)
{
    switch (key) {
    case NarudzbinaKey::Enter: unos(); break;
    case NarudzbinaKey::KeypadMultiply: kolicina(); break;
    case NarudzbinaKey::KeypadMinus: ponisti(); break;
    case NarudzbinaKey::F5: izaberiArtikal(); break;
    case NarudzbinaKey::KeypadPlus: break;
    }
}

void TfrmNarudzbina::enterCode(const QString& code)
{
    runEvent([this, &code] {
        edtUnosRest.setText(code);
        unos();
    });
}

void TfrmNarudzbina::ponisti()
{
    edtStatusRest.clear();
    lblPonistavanje.setVisible(true);
    // This only arms the cancellation. The next unos() reads its entry as a position and sets the
    // mode back to Normal whether or not it succeeded.
    RezimNarudzbine = Ponistavanje;
    edtUnosRest.setFocus();
}

void TfrmNarudzbina::izaberiArtikal()
{
    if (!artikli)
        return;
    const QString sifra = artikli->IzaberiSifru();
    // An empty code means nothing was picked; the entry, quantity and mode stay as they were.
    if (sifra.isEmpty())
        return;
    edtUnosRest.setText(sifra);
    unos();
}

void TfrmNarudzbina::prikazi(Narudzbenica& ticket, const QString& naslov)
{
    // The waiter's name is taken afresh for each preview, so a ticket carries whoever is current
    // at that moment.
    ticket.zaglavlje(naslov, ctx_.front.TekuciKonobar.NAZIV);
    if (viewer)
        viewer->preview(ticket);
}

void TfrmNarudzbina::stampa()
{
    const qint32 r = tura();
    const struct {
        CheckBox* box;
        Narudzbenica* ticket;
        kasomir::Query* query;
        const char* naslov;
    } tickets[] = {{&cbKuhinja, &TqrKuhinja, &ctx_.dm.QKuhinja, "Narudzbenica za kuhinju"},
                   {&cbBar, &TqrBar, &ctx_.dm.QBar, "Narudzbenica za bar"}};
    try {
        for (const auto& t : tickets) {
            if (!t.box->checked())
                continue;
            t.query->close();
            t.query->setParam(QStringLiteral("broj"), brojStola_);
            t.query->setParam(QStringLiteral("tura"), r);
            t.query->open();
            prikazi(*t.ticket, QLatin1String(t.naslov));
            // The ticket draws its rows from this query, so it is closed only after the preview
            // call has returned.
            t.query->close();
        }
    } catch (const DataError&) {
        // The round's rows cannot be read: no ticket is printed from what is not there.
        ctx_.dm.QKuhinja.close();
        ctx_.dm.QBar.close();
        edtStatusRest.setText(QStringLiteral("GRESKA PRILIKOM STAMPE NARUDZBINE"));
        return;
    }
    // The guest ticket prints from QTure, already open on the selected round for the grid; closing
    // it here, as the other queries are closed, would empty the grid.
    if (cbGost.checked())
        prikazi(TqrGost, QStringLiteral("NEFISKALAN ISECAK"));
    edtUnosRest.setFocus();
}

} // namespace kasomir
