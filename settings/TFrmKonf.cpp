/*
 * Moves the settings between the shared record and the controls, and puts edited values into
 * effect. Lists work by position, so a table of key values beside each one translates between item
 * index and stored code. Signal handlers keep the model, link type and rounding option compatible
 * while the user edits. OK goes through entry check, owner file, settings file, shared record,
 * database and ports in that order; the first failure ends the run, and what was saved before it
 * stays saved.
 */
#include "settings/TFrmKonf.h"

#include "settings/KonfProvera.h"
#include "settings/KonfiguracijaFile.h"
#include "settings/VlasnikFile.h"

#include <QVector>

namespace kasomir {

namespace {

// The key value behind each item of a list, in the list's order.
const QVector<qint32> kComPort{1, 2, 3, 4, 5, 6, 7, 8};
// Code 3 is skipped, so index and code part ways after the second item: code 4 ("Dovran") is at
// index 2 and code 5 at index 3.
const QVector<qint32> kModel{1, 2, 4, 5};
const QVector<qint32> kFioka{1, 2};
const QVector<qint32> kTipBaze{1, 2};
// The leading 0 matches the item "NE KORISTI SE" that neIliCom puts first, so index and code are
// equal here.
const QVector<qint32> kNeIliCom{0, 1, 2, 3, 4, 5, 6, 7, 8};
const QVector<qint32> kPdv{1, 2};
const QVector<qint32> kPrviRed{0, 1};
const QVector<qint32> kDrugiRed{0, 1, 2};

constexpr qint32 kLumar = 1;
constexpr qint32 kDovran = 4;
constexpr qint32 kSlobodanTekst = 1;

QStringList comItems()
{
    QStringList items;
    for (int i = 1; i <= SetKonfiguracija::kComCount; ++i)
        items << QStringLiteral("COM%1").arg(i);
    return items;
}

QStringList neIliCom() { return QStringList{QStringLiteral("NE KORISTI SE")} + comItems(); }

void izaberi(ItemList& list, const QVector<qint32>& codes, qint32 value)
{
    if (const int index = codes.indexOf(value); index >= 0)
        list.setItemIndex(index);
}

// The key value of the list's current item; old when no item is current.
qint32 kod(const ItemList& list, const QVector<qint32>& codes, qint32 old)
{
    return codes.value(list.itemIndex(), old);
}

} // namespace

// Signals are connected before the record is shown, so the handlers are already live during that
// first load. The owner block is left to prikaziVlasnika. frmMemorandum gets a callback instead of
// a path, so it sees the database folder as typed at that moment, even before OK.
TFrmKonf::TFrmKonf(SetKonfiguracija& record, const QString& folder, Dialogs& dialogs, KonfEnvironment& environment)
    : CBPort(comItems()),
      cbFioka({QStringLiteral("NE"), QStringLiteral("DA")}),
      cbPos(neIliCom()),
      cbBCPort(neIliCom()),
      cbTipBaze({QStringLiteral("MDB"), QStringLiteral("DBF")}),
      cb1red({QStringLiteral("NE KORISTI SE"), QStringLiteral("SLOBODAN TEKST")}),
      cb2red({QStringLiteral("NE KORISTI SE"), QStringLiteral("SLOBODAN TEKST"), QStringLiteral("DATUM I VREME")}),
      cbPDV({QStringLiteral("DA"), QStringLiteral("NE")}),
      CBModel({QStringLiteral("Lumar"), QStringLiteral("Mirast"), QStringLiteral("Dovran"), QStringLiteral("Zenro")}),
      frmMemorandum([this] { return EdtBaza.text(); }, folder),
      record_(record),
      folder_(folder),
      dialogs_(dialogs),
      environment_(environment)
{
    edtIP.setMaxLength(SetKonfiguracija::kIpWidth);
    EdtBaza.setMaxLength(SetKonfiguracija::kPutanjaBazaWidth);
    EdtBroj.setMaxLength(SetKonfiguracija::kIbfmWidth);
    edt1red.setMaxLength(SetKonfiguracija::kRedTekstWidth);
    edt2red.setMaxLength(SetKonfiguracija::kRedTekstWidth);
    RadioButton::exclusive({&rbCom, &rbIP});
    rbCom.setChecked(true);

    connect(&rbIP, &RadioButton::clicked, this, &TFrmKonf::rbIPClick);
    connect(&CBModel, &ItemList::changed, this, &TFrmKonf::CBModelChange);
    connect(&cbZaokruzi, &CheckBox::checkedChanged, this, &TFrmKonf::cbZaokruziClick);
    connect(&cb1red, &ItemList::changed, this, [this] {
        if (cb1red.itemIndex() == 0)
            edt1red.clear();
    });
    connect(&cb2red, &ItemList::changed, this, [this] {
        if (cb2red.itemIndex() == 0)
            edt2red.clear();
    });
    connect(&BitBtn1, &Button::clicked, this, &TFrmKonf::BitBtn1Click);
    connect(&BitBtn2, &Button::clicked, this, &TFrmKonf::BitBtn2Click);
    connect(&BitBtn3, &Button::clicked, this, &TFrmKonf::BitBtn3Click);

    prikaziPodesavanja(record_);
}

// The order matters: the model goes in before the link type and the rounding tick, and each
// display line's list before its text, because the handlers of those lists may reset or clear the
// later controls. The stored values then have the last word.
void TFrmKonf::prikaziPodesavanja(const SetKonfiguracija& r)
{
    // Without this flag a stored rounding tick with a model other than Lumar would bring up the
    // refusal message and be removed again.
    loading_ = true;
    edtDuzina.setText(QString::number(r.Duzina));
    izaberi(CBPort, kComPort, r.Port);
    izaberi(CBModel, kModel, r.Model);
    EdtBroj.setText(r.IBFM);
    izaberi(cbFioka, kFioka, r.Fioka);
    EdtBaza.setText(r.putanjaBaza);
    izaberi(cbTipBaze, kTipBaze, r.TipBaze);
    izaberi(cbBCPort, kNeIliCom, r.BarKodPort);
    izaberi(cbPDV, kPdv, r.pdv);
    if (r.konekcija == 0)
        rbCom.setChecked(true);
    else if (r.konekcija == 1)
        rbIP.setChecked(true);
    edtIP.setText(r.IP);
    izaberi(cbPos, kNeIliCom, r.EFTPos);
    izaberi(cb1red, kPrviRed, r.PrviRed);
    izaberi(cb2red, kDrugiRed, r.DrugiRed);
    edt1red.setText(r.PrviRedTekst);
    edt2red.setText(r.DrugiRedTekst);
    cbZaokruzi.setChecked(r.Zaokruzi == 1);
    cbMem.setChecked(r.Memo == 1);
    loading_ = false;
    omoguciZaokruzi();
}

void TFrmKonf::prikaziVlasnika(const QStringList& lines)
{
    reVlasnik.clear();
    reVlasnik.setText(lines.join(QLatin1Char('\n')));
}

void TFrmKonf::omoguciZaokruzi() { cbZaokruzi.setEnabled(jeModel(kLumar)); }

bool TFrmKonf::jeModel(qint32 kodModela) const { return kod(CBModel, kModel, 0) == kodModela; }

void TFrmKonf::nePodrzava()
{
    dialogs_.showMessage(QStringLiteral("Greska"),
                         QStringLiteral("Izabrani model fiskalnog uredjaja ne podrzava ovu funkcionalnost!"));
}

// TCP/IP is accepted for Dovran alone; with another model the user gets the message and the choice
// returns to the COM port.
void TFrmKonf::rbIPClick()
{
    if (jeModel(kDovran))
        return;
    nePodrzava();
    rbCom.setChecked(true);
}

void TFrmKonf::CBModelChange()
{
    if (!jeModel(kDovran))
        rbCom.setChecked(true);
    // Choosing another model than Lumar gives the rounding option up.
    if (!jeModel(kLumar))
        cbZaokruzi.setChecked(false);
    omoguciZaokruzi();
}

void TFrmKonf::cbZaokruziClick(bool checked)
{
    // Unticking may lead here as well and leaves at once because checked is false, so the reset
    // below cannot loop.
    if (loading_ || !checked || jeModel(kLumar))
        return;
    nePodrzava();
    cbZaokruzi.setChecked(false);
}

void TFrmKonf::BitBtn3Click() { dialogs_.service.showModal(frmMemorandum); }

void TFrmKonf::prikaziDialog(const QString& naslov, const QString& tekst)
{
    dialogs_.Dialog.Naslov.setCaption(naslov);
    dialogs_.Dialog.tekst.setText(tekst);
    dialogs_.PrikaziDialog();
}

bool TFrmKonf::proveriPort(const KonfEnvironment::Veza& veza, const QString& tekst, bool componentMessage)
{
    if (veza.otvoren)
        return true;
    if (componentMessage && !veza.greska.isEmpty())
        dialogs_.service.error(veza.greska);
    else
        prikaziDialog(QStringLiteral("Greska"), tekst);
    return false;
}

// Starts from a copy of the current record, so ComPutanje, TcpPort and ServisnaSifra, which have
// no control in this window, survive a save. A list without a selection likewise keeps its old
// code.
SetKonfiguracija TFrmKonf::izKontrola(qint32 duzina) const
{
    SetKonfiguracija r = record_;
    r.Duzina = duzina;
    r.Port = kod(CBPort, kComPort, r.Port);
    r.Model = kod(CBModel, kModel, r.Model);
    r.IBFM = EdtBroj.text();
    r.Fioka = kod(cbFioka, kFioka, r.Fioka);
    r.putanjaBaza = EdtBaza.text();
    r.TipBaze = kod(cbTipBaze, kTipBaze, r.TipBaze);
    r.BarKodPort = kod(cbBCPort, kNeIliCom, r.BarKodPort);
    r.pdv = kod(cbPDV, kPdv, r.pdv);
    r.konekcija = rbCom.checked() ? 0 : 1;
    r.IP = edtIP.text().trimmed();
    r.EFTPos = kod(cbPos, kNeIliCom, r.EFTPos);
    r.PrviRed = kod(cb1red, kPrviRed, r.PrviRed);
    r.DrugiRed = kod(cb2red, kDrugiRed, r.DrugiRed);
    // Text is kept only for the free-text choice. With DrugiRed 2 (date and time) anything left in
    // edt2red is dropped and an empty string is stored.
    r.PrviRedTekst = r.PrviRed == kSlobodanTekst ? edt1red.text() : QString();
    r.DrugiRedTekst = r.DrugiRed == kSlobodanTekst ? edt2red.text() : QString();
    r.Zaokruzi = cbZaokruzi.checked() ? 1 : 0;
    r.Memo = cbMem.checked() ? 1 : 0;
    return r;
}

void TFrmKonf::BitBtn1Click()
{
    environment_.ponistiPocetnuProveru();

    const KonfUnos unos{EdtBroj.text(), rbIP.checked(), edtIP.text(), edtDuzina.text(), EdtBaza.text()};
    if (const auto odbijanje = proveriKonfiguraciju(unos)) {
        if (odbijanje->prozor == KonfOdbijanje::Prozor::DialogMain)
            dialogs_.showMessage(odbijanje->naslov, odbijanje->tekst);
        else
            prikaziDialog(odbijanje->naslov, odbijanje->tekst);
        return;
    }

    // The owner file goes first: if it cannot be written, the settings file is untouched. If the
    // settings file fails afterwards, the new owner lines remain on disk while record_ keeps its
    // old values.
    if (const QString greska = VlasnikFile(folder_).save(reVlasnik.text().split(QLatin1Char('\n')));
        !greska.isEmpty()) {
        dialogs_.service.error(greska);
        return;
    }
    // The dereference depends on proveriKonfiguraciju having accepted the length text above.
    const SetKonfiguracija novi = izKontrola(*duzinaNaziva(edtDuzina.text()));
    if (const QString greska = KonfiguracijaFile(folder_).save(novi); !greska.isEmpty()) {
        dialogs_.service.error(greska);
        return;
    }
    // Assigned only after a successful save, so memory and file agree. The calls below already
    // work with the new record, and a failure there does not roll it back.
    record_ = novi;
    environment_.kopirajULink(record_);

    if (!environment_.OtvoriBazu(record_.TipBaze, record_.putanjaBaza)) {
        dialogs_.service.beep();
        dialogs_.showMessage(QStringLiteral("GRESKA"),
                             QStringLiteral("Problem u otvaranju baze.Proverite konfiguraciju putanje"));
        return;
    }

    if (record_.konekcija == 0) {
        if (!proveriPort(environment_.otvoriPortKase(), QStringLiteral("Port nije otvoren! Proverite kablove."), true))
            return;
    } else if (!environment_.ponovoPoveziTcp(record_.IP).otvoren) {
        prikaziDialog(QStringLiteral("GRESKA"), QStringLiteral("Problem u uspostavljanju konekcije! Proverite kablove"));
        return;
    }
    if (record_.BarKodPort != 0
        && !proveriPort(environment_.otvoriPortCitaca(),
                        QStringLiteral("Port za Bar-kod citac nije otvoren! Proverite kablove."), true))
        return;
    // The false at the end means that a failure of this port shows the fixed text even when the
    // component gave a message.
    if (record_.EFTPos != 0
        && !proveriPort(environment_.otvoriPortTerminala(),
                        QStringLiteral("Port za EFT Pos terminal nije otvoren! Proverite kablove."), false))
        return;

    environment_.PocetnaProvera();
}

} // namespace kasomir
