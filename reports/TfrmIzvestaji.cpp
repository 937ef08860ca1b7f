/*
 * Runs the reports window along two paths. Database reports either note their kind and open the
 * sales window, or reopen a stock query and preview its layout; device reports check the two range
 * fields and pass a command to link_. The constructor connects the buttons from tables, and podesi
 * enables the device part by cash register model. Both paths number their kinds separately, so the
 * same number means different reports on each.
 */
#include "reports/TfrmIzvestaji.h"

#include "core/SilentAbort.h"
#include "data/DataError.h"
#include "data/TfrmArtMain.h"
#include "device/link/TForm1.h"
#include "dialogs/Dialogs.h"
#include "reports/TForm6.h"
#include "reports/TfrmPromet.h"
#include "reports/engine/RegionalDate.h"
#include "reports/engine/ReportViewer.h"

namespace kasomir {

namespace {

// Passing owner as context ends the connection when the owner is destroyed, so an action that
// captured it cannot run afterwards.
void on(Button& b, QObject* owner, std::function<void()> action)
{
    QObject::connect(&b, &Button::clicked, owner, [action = std::move(action)] { runEvent(action); });
}

} // namespace

TfrmIzvestaji::TfrmIzvestaji(TfrmArtMain& dm, Dialogs& dialogs, TForm1& link, report::ReportViewer& viewer,
                             Scheduler& clock, TfrmPromet& promet, TForm6& form6)
    : QRLagerLista(dm, clock), QRMinLager(dm, clock), dm_(dm), dialogs_(dialogs), link_(link), viewer_(viewer),
      promet_(promet), form6_(form6)
{
    const struct {
        Button* button;
        qint32 kind;
        bool period;
    } database[] = {
        {&BtnPromet, 1, false},           {&BtnDnevniArt, 2, false},      {&BtnPeriodicniArt, 3, true},
        {&BtnDnevniStope, 4, false},      {&BtnPeriodicniStope, 5, true}, {&BtnDnevniKasiri, 6, false},
        {&BtnPeriodicniKasiri, 7, true},  {&BtnKnjigaKuhinje, 8, false},  {&BtnKnjigaSanka, 9, false},
        {&BtnGrupe, 10, true},
    };
    // Kind and period are copied into the closure because the table is gone once the constructor
    // returns.
    for (const auto& d : database)
        on(*d.button, this, [this, kind = d.kind, period = d.period] { pokreniPromet(kind, period); });
    on(BtnLagerLista, this, [this] { BtnLagerListaClick(); });
    on(BtnMinLager, this, [this] { BtnMinLagerClick(); });
    on(BtnBestSale, this, [this] { BtnBestSaleClick(); });

    // izvestajStampaca depends on these numbers: 0 and 1 take no range, 2 takes dates, and 3 to 5
    // select a row of its limits table. Renumber both together.
    const struct {
        Button* button;
        qint32 kind;
    } device[] = {{&BtnDnevni, 0},        {&BtnPresek, 1},        {&BtnPeriodicni, 2},
                  {&BtnPoArtiklima, 3},   {&BtnPoOdeljenjima, 4}, {&BtnPoOperaterima, 5}};
    for (const auto& d : device)
        on(*d.button, this, [this, kind = d.kind] { izvestajStampaca(kind); });
    // Starts with the device controls disabled; they stay so until podesi is called with 4.
    podesi(0);
}

void TfrmIzvestaji::onShow()
{
    // The same model number for which podesi enables the device controls.
    if (link_.ModelKase == 4)
        link_.PrijavaOperatera(1);
}

void TfrmIzvestaji::podesi(int modelKase)
{
    const bool printer = modelKase == 4;
    const std::initializer_list<Control*> panels = {&Panel1,        &Panel2,          &BtnDnevni,
                                                    &BtnPresek,     &BtnPeriodicni,   &BtnPoOperaterima,
                                                    &BtnPoOdeljenjima, &BtnPoArtiklima, &EdtOd,
                                                    &EdtDo};
    for (Control* c : panels)
        c->setEnabled(printer);
    const int w = printer ? PrinterWidth : Width;
    // The signal is sent only on a real change, so repeated calls with the same model do not
    // resize the window again.
    if (w != width_) {
        width_ = w;
        emit widthChanged(w);
    }
}

void TfrmIzvestaji::greska(const QString& tekst) { dialogs_.showMessage(QStringLiteral("Greska"), tekst); }

void TfrmIzvestaji::pokreniPromet(qint32 kind, bool period)
{
    // Set before the window is prepared and shown, because frmPromet reads the kind back through
    // its callback.
    TipIzvestaja = kind;
    promet_.pripremi(period);
    dialogs_.service.showModal(promet_);
}

// Closing first makes the query run again, so the preview shows current stock. If that fails, the
// error is shown and no preview opens.
void TfrmIzvestaji::stanje(kasomir::Query& q, report::Report& r, const QString& naslov)
{
    r.title = naslov;
    try {
        q.close();
        q.open();
    } catch (const DataError& e) {
        dialogs_.service.error(e.message());
        return;
    }
    viewer_.preview(r);
}

void TfrmIzvestaji::BtnLagerListaClick() { stanje(dm_.QLagerLista, QRLagerLista, QStringLiteral("Lager lista")); }

void TfrmIzvestaji::BtnMinLagerClick()
{
    stanje(dm_.QMinLager, QRMinLager, QStringLiteral("Artikli sa količinom ispod minimalne "));
}

// Entries from an earlier use are reset each time: ten articles, no period, the first order in the
// list.
void TfrmIzvestaji::BtnBestSaleClick()
{
    form6_.Edit1.setText(QStringLiteral("10"));
    form6_.edtDatumOD.setText(report::emptyDateText());
    form6_.edtDatumPrometa.setText(report::emptyDateText());
    form6_.ComboBox1.setItemIndex(0);
    dialogs_.service.showModal(form6_);
}

void TfrmIzvestaji::posalji(qint32 kind, const QString& od, const QString& doBroja)
{
    // Set before the call, so whatever runs during it already finds the flag.
    link_.reportRunning = 1;
    link_.Izvestaj(kind, od, doBroja);
}

void TfrmIzvestaji::izvestajStampaca(qint32 kind)
{
    if (kind <= 1) {
        posalji(kind, QStringLiteral("0"), QStringLiteral("0"));
        return;
    }
    // The texts are not trimmed here: a field holding only blanks counts as filled, and for kinds
    // 3 to 5 it then fails the number conversion below.
    const bool empty = EdtOd.text().isEmpty() || EdtDo.text().isEmpty();
    if (kind == 2) {
        if (empty) {
            greska(QStringLiteral("Morate uneti pocetni i krajnji datum!"));
            return;
        }
        posalji(kind, EdtOd.text(), EdtDo.text());
        return;
    }
    const struct {
        int limit;
        const char* missing;
    } ranges[] = {{60000, "Morate uneti pocetni i krajnji broj artikla!"},
                  {16, "Morate uneti pocetni i krajnji broj odeljenja!"},
                  {64, "Morate uneti pocetni i krajnji broj kasira!"}};
    // Kind 3 reads row 0 with limit 60000, kind 5 reads row 2 with limit 64. A higher kind would
    // read past the end of the array, so a new one needs its own row.
    const auto& range = ranges[kind - 3];
    if (empty) {
        greska(QLatin1String(range.missing));
        return;
    }
    bool okOd = false;
    bool okDo = false;
    const int od = EdtOd.text().trimmed().toInt(&okOd);
    const int doBroja = EdtDo.text().trimmed().toInt(&okDo);
    if (!okOd || !okDo) {
        greska(QStringLiteral("Losa vrednost ulaznog parametra!"));
        return;
    }
    // Both limits are inclusive: for kind 4, 16 is accepted and 17 refused.
    if (od < 1 || od > range.limit || doBroja < 1 || doBroja > range.limit) {
        greska(QStringLiteral("Vrednost parametra mora biti izmedju 1 i %1!").arg(range.limit));
        return;
    }
    // Writes the plain number back, so that " 007" is shown and sent as "7".
    EdtOd.setText(QString::number(od));
    EdtDo.setText(QString::number(doBroja));
    posalji(kind, EdtOd.text(), EdtDo.text());
}

} // namespace kasomir
