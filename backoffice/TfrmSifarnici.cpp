/*
 * Runs the code list window: partner search and choice, sorting, default tax rates, the close
 * guard and device reads of operators and tax rates. A grid's read-only flag selects between
 * choosing and editing. A device read passes through zapocni, which takes a snapshot and empties
 * the table, then through posleOdgovora after the answers, and ends in zavrsi. Unless the read was
 * reported complete, zavrsi puts the snapshot back. The timer, snapshot and completion flag of
 * each read live in its own Citanje, so the two reads do not mix.
 */
#include "backoffice/TfrmSifarnici.h"

#include "backoffice/KorakTabele.h"
#include "backoffice/Pretraga.h"
#include "data/DataError.h"
#include "data/TfrmArtMain.h"
#include "device/link/TForm1.h"
#include "dialogs/Dialogs.h"
#include "frontoffice/FrontofficeState.h"

namespace kasomir {

namespace {

constexpr int TaxGroups = 9;
// Longer than the device link's own give-up: the request and its three resends.
constexpr int NadzorMs = 4 * TForm1::ReplyTimeoutMs + 1000;

// A pending edit is cancelled first, then the first row is removed until none is left. Callers
// wrap this in korakTabele, so a DataError half-way ends the step with some rows already gone.
void obrisiSve(Table& table)
{
    table.cancel();
    while (!table.isEmpty()) {
        table.first();
        table.remove();
    }
}

} // namespace

TfrmSifarnici::TfrmSifarnici(TfrmArtMain& data, Dialogs& dialogs, TForm1& link, CsvRazmena& csv,
                             FrontofficeState& front)
    : pageSifarnici({QStringLiteral("Partneri"), QStringLiteral("Mesta"), QStringLiteral("Operateri/Konobari"),
                     QStringLiteral("Stolovi"), QStringLiteral("Poreske stope, grupe")}),
      DBGridPartner(data.partner, {{"SIFPARTNER", "SIFRA"}, {"NAZIV", "NAZIV"}, {"PIB", "PIB"}, {"ADRESA", "ADRESA"},
                                   {"SIFMESTO", "MESTO"}, {"ZIRO", "ZIRO RACUN PARTNERA"}}),
      DBGridMesto(data.mesto, {{"SIFMESTO", "SIFRA"}, {"NAZIV", "NAZIV"}, {"PTT", "PTT"}}),
      DBGridKonobari(data.konobari, {{"RBR", "RBR"}, {"SIFKONOB", "SIFRA"}, {"NAZIV", "NAZIV"}, {"ADMIN", "ADMIN"}}),
      DBGridStolovi(data.stolovi, {{"BRSTOLA", "BR.STOLA"}, {"NAZIV", "NAZIV"}, {"SIFKONOB", "SIFKONOB"}}),
      DBGridStope(data.porstope, {{"STOPA", "STOPA"}, {"IZNOS", "IZNOS"}}),
      DBGridGrupa(data.grupa, {{"SIFGRUPA", "SIFRA"}, {"NAZIV", "NAZIV"}}),
      NavigatorPartner(data.partner),
      NavigatorMesto(data.mesto),
      NavigatorOperateri(data.konobari),
      NavigatorStolovi(data.stolovi),
      NavigatorGrupe(data.grupa),
      data_(data),
      dialogs_(dialogs),
      link_(link),
      front_(front),
      operatori_{BtnOperaterRead, data.konobari, {}, false},
      stope_{BtnPorezRead, data.porstope, {}, false}
{
    const struct {
        Button* button;
        CsvRazmena::Sifrarnik sifrarnik;
    } uvozi[] = {{&BtnUvozPartnera, CsvRazmena::Sifrarnik::Partneri}, {&BtnUvozMesta, CsvRazmena::Sifrarnik::Mesta},
                 {&BtnUvozOperatera, CsvRazmena::Sifrarnik::Operateri}, {&BtnUvozStolova, CsvRazmena::Sifrarnik::Stolovi},
                 {&BtnUvozGrupa, CsvRazmena::Sifrarnik::Grupe}};
    // The list value is copied into the handler because the array ends with the constructor, while
    // csv is held by reference and must outlive the window.
    for (const auto& u : uvozi)
        connect(u.button, &Button::clicked, this, [&csv, s = u.sifrarnik] { csv.uvozSifrarnika(s); });
    connect(&EdtTraziPartner, &TextField::textChanged, this, &TfrmSifarnici::pretraga);
    connect(&BtnOperaterRead, &Button::clicked, this, &TfrmSifarnici::BtnOperaterReadClick);
    connect(&BtnPorezRead, &Button::clicked, this, &TfrmSifarnici::BtnPorezReadClick);
    connect(&BtnDefault, &Button::clicked, this, &TfrmSifarnici::BtnDefaultClick);
    connect(&BtnSetPass, &Button::clicked, this, [this] {
        // The callback is set from outside after construction, so it is tested at the click;
        // calling an empty std::function would throw.
        if (podesavanjeLozinke)
            podesavanjeLozinke();
    });
}

void TfrmSifarnici::onShow()
{
    const struct {
        DBGrid* grid;
        Button* uvoz;
        DBNavigator* navigator;
    } strane[] = {{&DBGridPartner, &BtnUvozPartnera, &NavigatorPartner}, {&DBGridMesto, &BtnUvozMesta, &NavigatorMesto},
                  {&DBGridKonobari, &BtnUvozOperatera, &NavigatorOperateri},
                  {&DBGridStolovi, &BtnUvozStolova, &NavigatorStolovi}, {&DBGridGrupa, &BtnUvozGrupa, &NavigatorGrupe}};
    for (const auto& s : strane) {
        s.uvoz->setVisible(!s.grid->readOnly());
        s.navigator->setEditButtons(!s.grid->readOnly());
    }
    // Visibility follows the editing mode here; the device model is checked again in zapocni when
    // a read button is clicked.
    BtnOperaterRead.setVisible(!DBGridKonobari.readOnly());
    BtnSetPass.setVisible(!DBGridKonobari.readOnly());
    BtnPorezRead.setVisible(!DBGridStope.readOnly());
    BtnDefault.setVisible(!DBGridStope.readOnly());
    pageSifarnici.setItemIndex(Partneri);
    // Clearing a box that holds text runs the search through textChanged. An empty box has no
    // change to report, so the search is called directly to drop an old filter.
    if (EdtTraziPartner.text().isEmpty())
        pretraga();
    else
        EdtTraziPartner.clear();
    EdtTraziPartner.setFocus();
}

void TfrmSifarnici::Podesavanja(int modelKase)
{
    DBGridStolovi.setColumnVisible(QStringLiteral("SIFKONOB"), false);
    DBGridStolovi.setColumnWidth(QStringLiteral("BRSTOLA"), 80);
    DBGridStolovi.setColumnWidth(QStringLiteral("NAZIV"), 510);
    DBGridKonobari.setColumnVisible(QStringLiteral("SIFKONOB"), false);
    DBGridKonobari.setColumnWidth(QStringLiteral("RBR"), 50);
    DBGridKonobari.setColumnWidth(QStringLiteral("NAZIV"), 380);
    DBGridKonobari.setColumnWidth(QStringLiteral("ADMIN"), 50);
    DBGridPartner.setColumnWidth(QStringLiteral("SIFPARTNER"), 85);
    DBGridPartner.setColumnWidth(QStringLiteral("NAZIV"), 200);
    DBGridPartner.setColumnWidth(QStringLiteral("ADRESA"), 170);
    DBGridStope.setColumnReadOnly(QStringLiteral("STOPA"), true);
    DBGridGrupa.setColumnWidth(QStringLiteral("SIFGRUPA"), 60);
    DBGridGrupa.setColumnWidth(QStringLiteral("NAZIV"), 290);
    // The same models as in citanjeDozvoljeno; the two tests must stay in step, or a visible
    // button would do nothing.
    const bool citanje = modelKase == 1 || modelKase == 4 || modelKase == 5;
    BtnOperaterRead.setVisible(citanje);
    BtnPorezRead.setVisible(citanje);
}

void TfrmSifarnici::pretraga()
{
    korakTabele([this] {
        Table& partner = data_.partner;
        const QString text = EdtTraziPartner.text();
        if (text.isEmpty()) {
            partner.clearFilter();
            return;
        }
        // The filter keeps names that contain the text anywhere, then the position moves to one
        // that begins with it: for "Mar", both "Delta Mar" and "Marko" stay, and "Marko" becomes
        // current.
        partner.setFilter({{QStringLiteral("NAZIV"), text, FilterTerm::Match::Contains}});
        nadjiPocetak(partner, QStringLiteral("NAZIV"), text);
    });
}

void TfrmSifarnici::EdtTraziPartnerKeyDown(bool down)
{
    korakTabele([this, down] { down ? data_.partner.next() : data_.partner.prior(); });
}

void TfrmSifarnici::izaberi()
{
    // In editing mode, or with no partner in view, there is nothing to choose and the window stays
    // open.
    if (!DBGridPartner.readOnly() || data_.partner.isEmpty())
        return;
    // Stored before the close, because izaberiPartnera picks the code up once showModal returns.
    IzabraniPartner = data_.partner.field(QStringLiteral("SIFPARTNER")).asString();
    zatvori();
}

QString TfrmSifarnici::izaberiPartnera()
{
    dialogs_.service.showModal(*this);
    // Taking the code also empties the member, so a later call closed without a choice does not
    // return this partner again.
    return std::exchange(IzabraniPartner, {});
}

void TfrmSifarnici::obrisiMesto() { isprazniPolje(DBGridPartner, QStringLiteral("SIFMESTO")); }

void TfrmSifarnici::titleClick(DBGrid& grid, int column)
{
    // The tax rate grid is not sortable, and a column outside the grid's list is ignored before it
    // is used as an index.
    if (&grid == &DBGridStope || column < 0 || column >= grid.columns().size())
        return;
    korakTabele([&] { sortirajPoNaslovu(grid.dataSet(), grid.columns()[column].field); });
}

void TfrmSifarnici::zatvori()
{
    if (!FormCloseQuery())
        return;
    // Puts the operator table back on the current waiter when there is one; a DataError here does
    // not stop the close.
    korakTabele([this] {
        if (!front_.TekuciKonobar.SIFKONOB.isEmpty())
            data_.konobari.locate(QStringLiteral("SIFKONOB"), front_.TekuciKonobar.SIFKONOB);
    });
    close();
}

// Pending rows are posted before the administrators are counted, because the count comes from the
// database and would miss an unsaved change. The first refused row ends the check, leaving the
// tables after it untouched.
bool TfrmSifarnici::FormCloseQuery()
{
    // The groups too, so that a group being typed is not left unsaved.
    for (Table* t : {&data_.partner, &data_.mesto, &data_.stolovi, &data_.konobari, &data_.porstope, &data_.grupa})
        if (t->editing() && !korakTabele([t] { t->post(); }))
            return false;
    int administratora = 0;
    try {
        kasomir::Query& upit = data_.Upit;
        upit.close();
        // DBF tables take the logical literal .t. where the other databases take True.
        upit.setSql(data_.kasadb.kind() == DatabaseKind::Dbf
                        ? QStringLiteral("SELECT COUNT(*) As Rezultat FROM KONOBARI WHERE ADMIN=.t.")
                        : QStringLiteral("SELECT COUNT(*) As Rezultat FROM KONOBARI WHERE ADMIN=True"));
        upit.open();
        administratora = upit.field(QStringLiteral("Rezultat")).asInteger();
        upit.close();
    } catch (const DataError&) {
        // Without a count the rule cannot be confirmed, so the window stays open.
        dialogs_.service.message(QStringLiteral("Greska prilikom citanja tabele KONOBARI!"));
        return false;
    }
    if (administratora > 0)
        return true;
    dialogs_.service.message(QStringLiteral("Bar jedan operater/konobar mora da bude administrator!"));
    return false;
}

void TfrmSifarnici::BtnDefaultClick()
{
    korakTabele([this] {
        Table& stope = data_.porstope;
        obrisiSve(stope);
        // Leaves nine rates, numbered 0 to 8, each with the amount 0.0.
        for (int stopa = 0; stopa < TaxGroups; ++stopa) {
            stope.insert();
            stope.field(QStringLiteral("STOPA")).setValue(stopa);
            stope.field(QStringLiteral("IZNOS")).setValue(0.0);
            stope.post();
        }
    });
}

bool TfrmSifarnici::citanjeDozvoljeno() const
{
    const int model = link_.ModelKase;
    return model == 1 || model == 4 || model == 5;
}

// A held snapshot marks a read as running, so a second click is refused. The snapshot must be
// taken before the table is emptied. If emptying fails half-way, zavrsi puts the rows back, since
// potpuno is still false. True means the caller may send the request.
bool TfrmSifarnici::zapocni(Citanje& c)
{
    if (!citanjeDozvoljeno() || c.snimak)
        return false;
    c.button.setEnabled(false);
    c.snimak.emplace(c.table);
    c.potpuno = false;
    if (korakTabele([&c] { obrisiSve(c.table); })) {
        nadziri(c);
        return true;
    }
    zavrsi(c);
    return false;
}

void TfrmSifarnici::BtnOperaterReadClick()
{
    if (zapocni(operatori_))
        link_.CitanjeOperatera(link_.ModelKase == 4 ? 1 : 0);
}

void TfrmSifarnici::BtnPorezReadClick()
{
    if (zapocni(stope_))
        link_.CitanjeStopa(0);
}

// Each call replaces the earlier timer, so the wait is counted from the latest answer and not from
// the start of the read. With a reply timeout of 500 ms it would last 4 * 500 + 1000 = 3000 ms.
void TfrmSifarnici::nadziri(Citanje& c)
{
    link_.scheduler.cancel(c.nadzor);
    c.nadzor = link_.scheduler.singleShot(NadzorMs, [this, &c] {
        // The timer has fired, so its id is cleared before zavrsi could cancel it.
        c.nadzor = 0;
        if (c.snimak)
            zavrsi(c);
    });
}

void TfrmSifarnici::posleOdgovora(Citanje& c, bool enabled)
{
    // Applied even when no read is running, so the link can still switch the button.
    c.button.setEnabled(enabled);
    if (!c.snimak)
        return;
    if (!enabled) {
        nadziri(c);
        return;
    }
    // The reply handler disables the button again when it asks for the next entry.
    link_.scheduler.singleShot(0, [this, &c] {
        // Checked again because the read may have ended, or asked for its next entry, before this
        // delayed call runs.
        if (c.snimak && c.button.enabled())
            zavrsi(c);
    });
}

// The single end of a read, whether it completed, timed out or was given up. An incomplete read
// needs its snapshot still in place here. When restoring fails, the error is shown, but the state
// is reset all the same, so the button works again.
void TfrmSifarnici::zavrsi(Citanje& c)
{
    link_.scheduler.cancel(std::exchange(c.nadzor, 0));
    if (!c.potpuno) {
        try {
            c.snimak->vratiUmestoSvih(data_.Query);
        } catch (const DataError& e) {
            dialogs_.service.error(e.message());
        }
    }
    c.snimak.reset();
    c.potpuno = false;
    c.button.setEnabled(true);
}

void TfrmSifarnici::setOperatorReadEnabled(bool enabled) { posleOdgovora(operatori_, enabled); }

void TfrmSifarnici::setTaxRateReadEnabled(bool enabled) { posleOdgovora(stope_, enabled); }

// Only marks the read as complete; the new rows are kept because zavrsi, running later, then skips
// the restore.
void TfrmSifarnici::operatorReadComplete() { operatori_.potpuno = true; }

void TfrmSifarnici::taxRateReadComplete() { stope_.potpuno = true; }

// A read that was given up has normally not been marked complete, so ending it brings the old rows
// back.
void TfrmSifarnici::enableDeviceReadButtons()
{
    for (Citanje* c : {&operatori_, &stope_}) {
        if (c->snimak)
            zavrsi(*c);
        c->button.setEnabled(true);
    }
}

} // namespace kasomir
