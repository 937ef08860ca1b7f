#include "frontoffice/rastavljanje/DelimicniRacun.h"

#include "core/SilentAbort.h"
#include "data/DataError.h"
#include "data/TfrmArtMain.h"
#include "device/books/AmountText.h"
#include "device/link/TForm1.h"
#include "frontoffice/FrontofficeState.h"
#include "frontoffice/rastavljanje/StavkeStola.h"
#include "frontoffice/restoran/TfrmRestoran.h"
#include "frontoffice/retail/RetailWindows.h"
#include "settings/SetKonfiguracija.h"

#include <algorithm>

namespace kasomir {

namespace {

const QString SendFailedText = QStringLiteral("DOSLO JE DO PROBLEMA PRILIKOM SLANJA RACUNA NA KASU");
const QString NothingChosenText = QStringLiteral("NIJEDNA STAVKA NIJE IZABRANA ZA RACUN");
const QString TooLongText = QStringLiteral("PREVISE STAVKI ZA JEDAN RACUN");
const QString CancellationAloneText = QStringLiteral("STORNO MORA NA RACUN SA STAVKOM KOJU PONISTAVA");

} // namespace

DelimicniRacun::DelimicniRacun(const RastavljanjeContext& context, quint8 StartWindowState::*flag)
    : panel(context.link, context.start), ctx_(context), flag_(flag)
{
    panel.attachTerminal(context.terminal, [this] { return ctx_.settings.EFTPos != 0; });
    const struct {
        Button* button;
        RastavljanjeKey key;
    } keys[] = {{&panel.btnCek, RastavljanjeKey::F3},
                {&panel.BtnKartica, RastavljanjeKey::F4},
                {&panel.BitBtn9, RastavljanjeKey::KeypadPlus},
                {&panel.BitBtn6, RastavljanjeKey::F12},
                {&BtnRacun, RastavljanjeKey::F9}};
    for (const auto& k : keys)
        connect(k.button, &Button::clicked, this, [this, key = k.key] {
            keyDown(key);
            keyUp(key);
        });
}

qint32 DelimicniRacun::brojStola() const { return ctx_.front.sales.BrojStola; }

void DelimicniRacun::FormShow()
{
    panel.resetAmounts();
    lblUkupno.setCaption(zeroAmountText());
    edtStatusRest.clear();
    edtUnosRest.setFocus();
}

void DelimicniRacun::FormClose()
{
    ctx_.start.*flag_ = 0;
    ctx_.restoran.ukupnoStola(ctx_.dm.ukupnoStola(brojStola()).value_or(0.0));
}

void DelimicniRacun::close()
{
    if (!FormCloseQuery())
        return;
    FormClose();
    ModalModel::close();
}

void DelimicniRacun::run(const std::function<void()>& work)
{
    if (!edtUnosRest.enabled())
        return;
    runEvent(work);
}

void DelimicniRacun::izborPromenjen()
{
    if (!izabrane().isEmpty() && edtStatusRest.text() == NothingChosenText)
        edtStatusRest.clear();
}

void DelimicniRacun::keyDown(RastavljanjeKey key)
{
    run([this, key] { command(key); });
}

void DelimicniRacun::keyUp(RastavljanjeKey key)
{
    if (key == RastavljanjeKey::KeypadPlus || key == RastavljanjeKey::KeypadMultiply || key == RastavljanjeKey::KeypadMinus)
        edtUnosRest.clear();
}

void DelimicniRacun::command(RastavljanjeKey key)
{
    switch (key) {
    case RastavljanjeKey::Enter:
        if (edtUnosRest.text().isEmpty())
            ZBIR();
        break;
    case RastavljanjeKey::F12: ZBIR(); break;
    case RastavljanjeKey::Delete: panel.prekidCekanja(); break;
    case RastavljanjeKey::KeypadPlus: panel.unosGotovina(); break;
    case RastavljanjeKey::F3: panel.btnCekClick(); break;
    case RastavljanjeKey::F4: panel.BtnKarticaClick(); break;
    case RastavljanjeKey::F9: prikaziRacune(); break;
    case RastavljanjeKey::KeypadMultiply:
    case RastavljanjeKey::KeypadMinus: break;
    }
}

void DelimicniRacun::prikaziRacune()
{
    prikaziRacuneNajnovijePrvo(ctx_.dm.racuni, ctx_.restoran.racuni);
}

void DelimicniRacun::zauzmi(bool busy)
{
    for (Control* c : liste())
        c->setEnabled(!busy);
    edtUnosRest.setEnabled(!busy);
}

void DelimicniRacun::enableListsAndEntries()
{
    // A bill that comes back unfinished (given up, or refused before it started) takes its
    // payment with it: the amounts typed for it must not go with the next bill of other lines.
    if (!edtUnosRest.enabled())
        panel.resetAmounts();
    zauzmi(false);
}

void DelimicniRacun::ZBIR()
{
    // The chosen lines as the database holds them, in its order, and the lines left.
    const QVector<qint32> keys = izabrane();
    QVector<StavkaStola> stavke;
    QVector<StavkaStola> ostale;
    try {
        for (const StavkaStola& s : stavkeStola(ctx_.dm, brojStola()))
            (keys.contains(s.rbr) ? stavke : ostale).append(s);
    } catch (const DataError&) {
        edtStatusRest.setText(SendFailedText);
        return;
    }
    if (!storniSaStavkama(stavke, ostale)) {
        edtStatusRest.setText(CancellationAloneText);
        ctx_.link.dialogs.service.beep();
        return;
    }
    // A device takes a cancellation only after the sale it cancels on the same receipt.
    std::stable_partition(stavke.begin(), stavke.end(), [](const StavkaStola& s) { return !s.storno; });

    // A fiscal device closes no receipt without a line, and a bill too long for the queue is
    // not started: either is refused with the window as it was.
    const racun otvaranje = otvaranjeRacuna(ctx_.front.TekuciKonobar.RBR, ctx_.link.scheduler.currentDateTime());
    const int model = ctx_.link.ModelKase;
    if (stavke.isEmpty() || !NapuniRacunStola(model, otvaranje, stavke, panel.iznosi())) {
        edtStatusRest.setText(stavke.isEmpty() ? NothingChosenText : TooLongText);
        ctx_.link.dialogs.service.beep();
        return;
    }
    if (panel.odbijNegotovinskoIznadUkupnog())
        return;

    ctx_.start.eftWaitAborted = 0;
    ctx_.link.StavkeRacuna.fill(racun{});
    zauzmi(true);
    // Cash covers what cheque and card leave, as on the restaurant screen: a bill paid short
    // would stay open on the device with the window locked.
    panel.dopuniGotovinu();
    TfrmRestoran& r = ctx_.restoran;
    PlacanjeRacuna placanje = panel.iznosi();
    placanje.tipKartice = r.edtTipKart.text();
    placanje.brojKartice = r.edtBrojKart.text();
    placanje.brojTransakcije = r.edtTransakcija.text();
    for (TextField* f : {&r.edtBrojKart, &r.edtTipKart, &r.edtTransakcija})
        f->clear();
    poslato(stavke);
    if (!r.predajRacun(*NapuniRacunStola(model, otvaranje, stavke, placanje), false)) {
        edtStatusRest.setText(SendFailedText);
        zauzmi(false);
    }
}

} // namespace kasomir
