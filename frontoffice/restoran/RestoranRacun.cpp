#include "frontoffice/restoran/TfrmRestoran.h"

#include "core/SilentAbort.h"
#include "data/DataError.h"
#include "device/link/TForm1.h"
#include "frontoffice/FrontofficeState.h"

namespace kasomir {

namespace {

const QString SendFailedText = QStringLiteral("DOSLO JE DO PROBLEMA PRILIKOM SLANJA RACUNA NA KASU");
const QString TooLongText = QStringLiteral("PREVISE STAVKI ZA JEDAN RACUN. RACUN STOLA PODELITE RASTAVLJANJEM");
const QString NoLinesText = QStringLiteral("NA STOLU NEMA STAVKI ZA RACUN");

} // namespace

bool TfrmRestoran::refused(const QVector<StavkaStola>& stavke, bool fits)
{
    // A fiscal device closes no receipt without a line; a bill too long for the queue is
    // not started. Either is refused with the panel as it was.
    const QString& why = stavke.isEmpty() ? NoLinesText : TooLongText;
    if (!stavke.isEmpty() && fits)
        return false;
    edtStatusRest.setText(why);
    ctx_.link.dialogs.service.beep();
    return true;
}

std::optional<QVector<StavkaStola>> TfrmRestoran::stavkeZaRacun()
{
    try {
        return stavkeStola(ctx_.dm, brojStola());
    } catch (const DataError&) {
        edtStatusRest.setText(SendFailedText);
        return std::nullopt;
    }
}

void TfrmRestoran::zauzmiEkran()
{
    ctx_.link.StavkeRacuna.fill(racun{});
    edtStatusRest.clear();
    DBGridStolovi.setEnabled(false);
    edtUnosRest.setEnabled(false);
}

void TfrmRestoran::ZBIR()
{
    const std::optional<QVector<StavkaStola>> stavke = stavkeZaRacun();
    if (!stavke)
        return;
    const racun otvaranje =
        otvaranjeRacuna(ctx_.front.TekuciKonobar.RBR, ctx_.link.scheduler.currentDateTime());
    if (refused(*stavke, NapuniRacunStola(model(), otvaranje, *stavke, panel.iznosi()).has_value())
        || panel.odbijNegotovinskoIznadUkupnog())
        return;

    ctx_.start.eftWaitAborted = 0;
    zauzmiEkran();
    panel.dopuniGotovinu();
    PlacanjeRacuna placanje = panel.iznosi();
    placanje.tipKartice = edtTipKart.text();
    placanje.brojKartice = edtBrojKart.text();
    placanje.brojTransakcije = edtTransakcija.text();
    for (TextField* f : {&edtBrojKart, &edtTipKart, &edtTransakcija})
        f->clear();
    posalji(NapuniRacunStola(model(), otvaranje, *stavke, placanje), true);
}

void TfrmRestoran::IsprazniSto()
{
    const std::optional<QVector<StavkaStola>> stavke = stavkeZaRacun();
    if (!stavke)
        return;
    const racun otvaranje =
        otvaranjeRacuna(ctx_.front.TekuciKonobar.RBR, ctx_.link.scheduler.currentDateTime());
    const std::optional<RedRacuna> queue = NapuniIsprazniSto(model(), otvaranje, *stavke, panel.iznosi().gotovina);
    if (refused(*stavke, queue.has_value()))
        return;
    zauzmiEkran();
    posalji(queue, false);
}

bool TfrmRestoran::predajRacun(const RedRacuna& queue, bool billSending)
{
    // The cash registers check every sale line before the bill starts at its opening. The
    // fiscal printer starts at the opening and checks each line as it goes, unless a sign-on
    // left its receipt open and empty: then the bill starts at its first line.
    qint32 checkIndex = 1;
    qint32 stepIndex = 0;
    if (model() == 4)
        checkIndex = stepIndex = ctx_.link.signOnReceiptOpen ? 1 : 0;
    try {
        predajRacunStola(ctx_.link, ctx_.check, queue, checkIndex, stepIndex, billSending);
        return true;
    } catch (const SilentAbort&) {
        return false;
    } catch (const DataError&) {
        return false;
    }
}

void TfrmRestoran::posalji(const std::optional<RedRacuna>& queue, bool billSending)
{
    if (predajRacun(*queue, billSending))
        return;
    edtStatusRest.setText(SendFailedText);
    enableTablesAndEntry();
}

} // namespace kasomir
