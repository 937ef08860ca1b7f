/*
 * Builds the restaurant screen and routes its keys and buttons to the commands. Both go through
 * run, which drops them while the entry field is disabled: that field doubles as the sign that a
 * bill is with the device. Keys then pass through command, while buttons without a key call their
 * method directly. The screen also registers itself with the link, the bill books and the card
 * terminal, which report back through those pointers, and withdraws them when destroyed.
 */
#include "frontoffice/restoran/TfrmRestoran.h"

#include "core/SilentAbort.h"
#include "data/TfrmArtMain.h"
#include "device/books/BillBooks.h"
#include "device/eft/CardTerminal.h"
#include "device/link/TForm1.h"
#include "frontoffice/FrontofficeState.h"
#include "settings/SetKonfiguracija.h"

namespace kasomir {

namespace {

DBGridColumn shown(const char* field, int width, const QString& title = {})
{
    return DBGridColumn(QLatin1String(field), title, true, true, {}, width);
}

DBGridColumn hidden(const char* field) { return DBGridColumn(QLatin1String(field), {}, true, false); }

DBGridColumn givingWay(DBGridColumn column)
{
    column.givesWay = true;
    return column;
}

QVector<DBGridColumn> stoloviKolone()
{
    return {shown("BRSTOLA", 30, QStringLiteral("BR")), givingWay(shown("NAZIV", 62)), hidden("SIFKONOB")};
}

QVector<DBGridColumn> stavkeKolone()
{
    return {shown("RBR", 35),      hidden("BRSTOLA"),   shown("SIFRA", 55), shown("BARKOD", 100),
            givingWay(shown("NAZIV", 170)),   hidden("STOPA"),     shown("CENA", 75),  shown("KOLICINA", 70),
            shown("IZNOS", 95),    hidden("STORNO"),    hidden("TURA")};
}

} // namespace

TfrmRestoran::TfrmRestoran(const RestoranContext& context)
    : panel(context.link, context.start),
      TimerStatusRest(context.link.scheduler, StatusMs, false),
      DBGridStolovi(context.dm.stolovi, stoloviKolone(), true),
      DBGridStoStavke(context.dm.stost, stavkeKolone(), true),
      ctx_(context)
{
    // These fields are never shown; they keep the card data from the terminal's answer until ZBIR
    // copies it into the bill and empties them.
    for (TextField* f : {&edtBrojKart, &edtTipKart, &edtTransakcija})
        f->setVisible(false);
    RadioButton::exclusive({&rbt, &rba});
    rbt.setChecked(true);

    // Every change of the status line starts its timer; a change while it runs does not
    // restart it. When it fires it empties the line once.
    connect(&edtStatusRest, &TextField::textChanged, this, [this] { TimerStatusRest.setEnabled(true); });
    TimerStatusRest.setHandler([this] {
        edtStatusRest.clear();
        TimerStatusRest.setEnabled(false);
    });

    // These buttons replay their key, press and release, so a click has the same effects as the
    // keyboard, including the emptied entry after GOTOVINA.
    const struct {
        Button* button;
        RestoranKey key;
    } keys[] = {
        {&panel.btnCek, RestoranKey::F3},       {&panel.BtnKartica, RestoranKey::F4},
        {&panel.BitBtn9, RestoranKey::KeypadPlus}, {&BtnRacun, RestoranKey::F9},
        {&BtnOtvoriSto, RestoranKey::F8},       {&BtnNarudzbina, RestoranKey::Insert},
        {&BtnFioka, RestoranKey::F11},
    };
    // The key is copied into the handler, since the array is gone once the constructor ends.
    for (const auto& k : keys)
        connect(k.button, &Button::clicked, this, [this, key = k.key] {
            keyDown(key);
            keyUp(key);
        });
    const struct {
        Button* button;
        void (TfrmRestoran::*action)();
    } actions[] = {
        {&panel.BitBtn6, &TfrmRestoran::ZBIR},          {&BtnIsprazni, &TfrmRestoran::IsprazniSto},
        {&BtnOslobodi, &TfrmRestoran::OslobodiSto},     {&BtnRastavljanje, &TfrmRestoran::Rastavljanje},
        {&BtnSpajanje, &TfrmRestoran::spajanje},        {&BtnSlobodanTekst, &TfrmRestoran::slobodanTekst},
    };
    for (const auto& a : actions)
        connect(a.button, &Button::clicked, this, [this, action = a.action] { run([this, action] { (this->*action)(); }); });
    connect(&DBGridStolovi, &DBGrid::clicked, this, [this] { run([this] { StoloviClick(); }); });

    ctx_.link.windows.restaurant = this;
    ctx_.books.screens.restaurant = &booksView_;
}

// Each pointer is cleared only if it still leads to this screen; another one may have registered
// in the meantime and must keep its place.
TfrmRestoran::~TfrmRestoran()
{
    if (ctx_.link.windows.restaurant == this)
        ctx_.link.windows.restaurant = nullptr;
    if (ctx_.books.screens.restaurant == &booksView_)
        ctx_.books.screens.restaurant = nullptr;
    if (terminal_ && terminal_->screens.restaurant == &cardView_)
        terminal_->screens.restaurant = nullptr;
}

void TfrmRestoran::attachTerminal(CardTerminal& terminal)
{
    terminal_ = &terminal;
    terminal.screens.restaurant = &cardView_;
    // The setting is read whenever the panel asks, so a change to EFTPos counts without attaching
    // the terminal again.
    panel.attachTerminal(terminal, [this] { return ctx_.settings.EFTPos != 0; });
}

void TfrmRestoran::CardView::setCardData(const QString& tip, const QString& broj, const QString& transakcija)
{
    f_.edtTipKart.setText(tip);
    f_.edtBrojKart.setText(broj);
    f_.edtTransakcija.setText(transakcija);
}

int TfrmRestoran::model() const { return ctx_.link.ModelKase; }

qint32& TfrmRestoran::brojStola() { return ctx_.front.sales.BrojStola; }

// Model 4 shows both buttons, models 1 and 5 only the drawer, any other model neither. F11 relies
// on this visibility too.
void TfrmRestoran::podesiZaModel(int m)
{
    BtnSlobodanTekst.setVisible(m == 4);
    BtnFioka.setVisible(m == 1 || m == 4 || m == 5);
}

// The entry is disabled by zauzmiEkran and enabled again by enableTablesAndEntry, so a path that
// forgets the second would leave every command dead.
void TfrmRestoran::run(const std::function<void()>& work)
{
    // A bill is with the device: nothing more may be started until it is answered.
    if (!edtUnosRest.enabled())
        return;
    runEvent(work);
}

void TfrmRestoran::keyDown(RestoranKey key)
{
    run([this, key] { command(key); });
}

// Runs outside the check in run, so the entry is emptied even while it is disabled. For multiply
// and minus this is the whole effect, as command does nothing for them.
void TfrmRestoran::keyUp(RestoranKey key)
{
    if (key == RestoranKey::KeypadPlus || key == RestoranKey::KeypadMultiply || key == RestoranKey::KeypadMinus)
        edtUnosRest.clear();
}

void TfrmRestoran::command(RestoranKey key)
{
    switch (key) {
    case RestoranKey::Enter:
        // Enter bills the table only with an empty entry; a typed amount must first be taken by
        // the cheque, card or cash key.
        if (edtUnosRest.text().isEmpty())
            ZBIR();
        break;
    case RestoranKey::Escape:
        if (promenaKonobara)
            ctx_.link.dialogs.service.showModal(*promenaKonobara);
        break;
    case RestoranKey::Insert: Narudzbina(); break;
    case RestoranKey::Delete: panel.prekidCekanja(); break;
    case RestoranKey::KeypadPlus: panel.unosGotovina(); break;
    case RestoranKey::F3: panel.btnCekClick(); break;
    case RestoranKey::F4: panel.BtnKarticaClick(); break;
    case RestoranKey::F8: OtvoriSto(); break;
    case RestoranKey::F9: prikaziRacune(); break;
    case RestoranKey::F11:
        // The button's visibility stands in for the model test, so the key does nothing where the
        // button is hidden.
        if (BtnFioka.visible())
            ctx_.link.OtvoriFioku();
        break;
    case RestoranKey::KeypadMultiply:
    case RestoranKey::KeypadMinus: break;
    }
}

// Undoes the locking done by zauzmiEkran. Enabling the entry is also what lets run accept commands
// again.
void TfrmRestoran::enableTablesAndEntry()
{
    DBGridStolovi.setEnabled(true);
    edtUnosRest.setEnabled(true);
}

// FormCloseQuery can refuse, and then the window and its state stay untouched.
void TfrmRestoran::close()
{
    if (!FormCloseQuery())
        return;
    FormClose();
    ModalModel::close();
}

void TfrmRestoran::FormClose()
{
    ctx_.start.RezimRestoran = 0;
    // The tables list belongs to the shared data module, so a filter left on it would outlast this
    // window.
    ctx_.dm.stolovi.clearFilter();
}

// Replaces only the total; the amounts already entered stay, unlike in prikaziSto.
void TfrmRestoran::ukupnoStola(double ukupno)
{
    panel.setUkupno(ukupno);
    edtUnosRest.setFocus();
}

// Moves the screen to another table with a total the caller already knows, so no query is made;
// amounts entered for the former table are dropped.
void TfrmRestoran::prikaziSto(qint32 broj, double ukupno)
{
    brojStola() = broj;
    panel.resetAmounts();
    panel.setUkupno(ukupno);
}

} // namespace kasomir
