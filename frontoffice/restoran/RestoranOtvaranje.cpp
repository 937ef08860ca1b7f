#include "frontoffice/restoran/TfrmRestoran.h"

#include "core/SilentAbort.h"
#include "data/DataError.h"
#include "data/TfrmArtMain.h"
#include "device/books/BillBooks.h"
#include "device/books/PoslednjiRacun.h"
#include "device/check/ArticleCheck.h"
#include "device/link/TForm1.h"
#include "frontoffice/FrontofficeState.h"

namespace kasomir {

void TfrmRestoran::FormShow()
{
    edtStatusRest.clear();
    Table& stolovi = ctx_.dm.stolovi;
    brojStola() = stolovi.active() && !stolovi.isEmpty() ? stolovi.field("BRSTOLA").asInteger() : 0;
    panel.resetAmounts();
    prikaziUkupno();
    ctx_.link.StavkeRacuna.fill(racun{});
    FormActivate();

    TForm1& link = ctx_.link;
    link.endSent = 0;
    link.billSending = 0;
    link.saleInProgress = 1;
    link.ignoreNextAck = 1;
    link.endAcknowledged = 0;
    if (model() == 4) {
        // The status answer deals with an unfinished last bill and signs the waiter on.
        ctx_.start.startStatusCheck = 1;
        runEvent([&link] { link.GetStatus(); });
        return;
    }
    runEvent([this] { ProveraPoslednjegRacuna(); });
}

void TfrmRestoran::FormActivate()
{
    // While a bill is with the device its number stays: the window becomes active again
    // whenever one of the bill's messages closes.
    if (edtUnosRest.enabled())
        ctx_.front.sales.BrojRacuna = ctx_.books.SledeciBrojRacuna();
}

std::optional<qint32> TfrmRestoran::scalar(const QString& sql, const QVariantMap& params)
{
    kasomir::Query& q = ctx_.dm.Upit;
    try {
        q.close();
        q.setSql(sql);
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            q.setParam(it.key(), it.value());
        q.open();
        const bool none = q.isEmpty() || q.field("Rezultat").isNull();
        const std::optional<qint32> v = none ? std::nullopt : std::optional(q.field("Rezultat").asInteger());
        q.close();
        return v;
    } catch (const DataError&) {
        q.close();
        return std::nullopt;
    }
}

void TfrmRestoran::ProveraPoslednjegRacuna()
{
    const qint32 godina = ctx_.link.replyYear();
    const PoslednjiRacun last = poslednjiRacun(ctx_.dm, godina);
    if (!last.nezavrsen()) {
        sendOpening();
        return;
    }
    const auto brojUKasi = [this](const racun& line) { return ctx_.check.BrojUKasi(line); };
    prekinutiRacunStola(ctx_.link, ctx_.books, godina, last.broj, brojUKasi, [this] {
        // The bill may have taken lines off a table of the waiter, or freed it.
        Table& stolovi = ctx_.dm.stolovi;
        brojStola() = stolovi.active() && !stolovi.isEmpty() ? stolovi.field("BRSTOLA").asInteger() : 0;
        prikaziUkupno();
        sendOpening();
    });
}

void TfrmRestoran::sendOpening()
{
    racun& line = ctx_.link.TekucaStavka;
    const QDateTime now = ctx_.link.scheduler.currentDateTime();
    line.vrsta = 100;
    line.datum = QDateTime(now.date(), QTime(0, 0));
    line.vreme = now;
    ctx_.link.Prijava(line);
}

} // namespace kasomir
