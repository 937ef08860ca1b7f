/*
 * Builds the program's parts, wires them together and takes them apart again, and carries out a
 * few requests of the windows and the link. The constructor connects the reply handlers to
 * bookkeeping, sales and the mirror, attaches the four ports and stores callbacks in the windows.
 * The ports and the database are opened later, when frmPocetna calls pokretanje. Errors met while
 * loading files wait in greskeUcitavanja_ until then, since they arise before any window can show
 * them.
 */
#include "app/KasomirProgram.h"

#include "app/CustomerDisplay.h"
#include "app/Naslov.h"
#include "data/mirror/ArticleMirrorFile.h"
#include "device/link/StartupCheck.h"
#include "device/replies/OpenBillDialog.h"
#include "settings/KonfiguracijaFile.h"

namespace kasomir {

namespace {

// Runs while the settings member is being initialised. An error goes into greske and the record is
// returned all the same, so construction goes on.
SetKonfiguracija ucitajPodesavanja(const QString& folder, QStringList& greske)
{
    const KonfiguracijaFile::Ucitano ucitano = KonfiguracijaFile(folder).load();
    if (!ucitano.error.isEmpty())
        greske << ucitano.error;
    return ucitano.record;
}

} // namespace

// Members are built in the order of their declaration in the class, not of this list. Some receive
// others that are built later: dialogs comes before link, so it gets a lambda that reads
// link.ModelKase when called, which must not happen before link exists.
KasomirProgram::KasomirProgram(Scheduler& s, DialogService& service, LinkPorts& p, const QString& f)
    : scheduler(s),
      dialogs(service, [this] { return link.ModelKase; }),
      ports(p),
      folder(f),
      link(s, dialogs),
      data(dialogs),
      settings(ucitajPodesavanja(f, greskeUcitavanja_)),
      FrmKonf(settings, f, dialogs, *this),
      Form3(data, dialogs, settings, frmPocetna.state, front, link.TekucaStavka, *this),
      Form4(data, dialogs, front, frmRestoran, [this] { return backoffice.frmSifarnici.showing(); }),
      FrmFreeText(*this),
      backoffice(data, dialogs, link, csv, setArtikli, front, link.windows.cursor),
      frmRacuni(data, dialogs, backoffice.frmSifarnici, frmRate),
      frmRate(data),
      check(link, setArtikli, ArticleMirrorFile(f)),
      books(data, link, front.sales),
      terminal(link),
      Form2(RetailContext{link, check, books, data, front.sales, settings, frmPocetna.state, Form5, FrmFreeText}),
      frmOtvSto(data),
      frmRestoran(RestoranContext{link, check, books, data, front, settings, frmPocetna.state, frmOtvSto, FrmFreeText}),
      artikli(link, data, setArtikli, f),
      replies_(link)
{
    // Replaces the whole set of windows, so it has to come before codeListsRead is set and before
    // artikli.connect fills in the article window's entries; done later, it would wipe them.
    link.windows = {&Form2, &frmRestoran, &FrmRastaviArt, &frmRastaviTure, nullptr, &backoffice.frmSifarnici,
                    this,   this,     &books,              &frmPocetna.state, this,     nullptr};
    link.windows.codeListsRead = &backoffice.frmSifarnici;
    link.replies = &replies_;
    replies_.connectBills(data, books, check);
    replies_.connectSales(front.sales, OpenBillDialog::of(Form5));
    replies_.connectPrinterMirror(setArtikli, ArticleMirrorFile(f));
    artikli.connect(replies_, link.windows);
    // Reads settings.Fioka at each call, so a changed setting counts without wiring this again.
    books.fiokaPovezana = [this] { return settings.Fioka == 2; };
    books.PokreniDisplej = [this] { kasomir::PokreniDisplej(link, settings, Form2.edtUnos); };
    link.attachComPort(&ports.kasa());
    link.attachClient(&ports.tcp());
    Form2.attachPeripherals(terminal, scanner);
    frmRestoran.attachTerminal(terminal);
    frmRestoran.promenaKonobara = &Form4;
    Form2.artikli = &backoffice.frmArtMain;
    frmNarudzbina.artikli = &backoffice.frmArtMain;
    scanner.targets.catalogue = &backoffice.frmArtMain;
    backoffice.frmSifarnici.podesavanjeLozinke = [this] { dialogs.service.showModal(Form4); };
    backoffice.frmArtMain.izvozPrometa = [this] { izvestaji.frmIzvestaji.pokreniPromet(11, true); };
    frmRestoran.racuni = &frmRacuni;
    terminal.attachEFTComPort(&ports.terminal());
    scanner.attachBCComPort(&ports.citac());
    // From here link.ModelKase holds the loaded model, which the ModelKase lambdas of dialogs and
    // data hand out.
    kopirajULink(settings);

    data.Podesavanja = [this] { Podesavanja(); };
    data.ModelKase = [this] { return link.ModelKase; };
    data.RezimRestoran = [this] { return frmPocetna.state.RezimRestoran != 0; };
    poveziRacune();
    frmNarudzbina.attachScanner(scanner);
    frmNarudzbina.restoran = &frmRestoran;
    frmRestoran.prozori = &prozoriRestorana;

    // A failed load does not stop construction; its message joins the settings error, if there is
    // one, and is shown at start-up.
    if (const auto r = ArticleMirrorFile(folder).loadAtStart(setArtikli); !r.error.isEmpty())
        greskeUcitavanja_ << r.error;

    frmPocetna.pokretanje = [this] { pokretanje(); };
    frmPocetna.prijava = [this] { dialogs.service.showModal(Form3); };
    frmPocetna.konfiguracija = [this] { dialogs.service.showModal(FrmKonf); };
    frmPocetna.zatvaranje = [this] { zatvaranje(); };
    Glavna.prikazan = [this] { prijavaMirast(); };
    Glavna.maloprodaja = [this] { Maloprodaja(); };
    Glavna.konfigurisanjeKase = [this] { KonfigurisanjeKase(); };
    Glavna.izvestaji = [this] { prikaziIzvestaje(); };
    Glavna.restoran = [this] { Restoran(); };
    Glavna.artikli = [this] { Artikli(); };
    Glavna.sifrarnici = [this] { Sifrarnici(); };
}

// The ports belong to the caller and can outlive this object. The link and the terminal let go of
// theirs and all four transports lose their receivers before the members are destroyed, so late
// data cannot reach a dead object.
KasomirProgram::~KasomirProgram()
{
    link.attachComPort(nullptr);
    link.attachClient(nullptr);
    terminal.attachEFTComPort(nullptr);
    for (Transport* t : {&ports.kasa(), &ports.tcp(), &ports.citac(), &ports.terminal()})
        t->setReceiver({});
}

void KasomirProgram::prikaziGreskeUcitavanja()
{
    // The list is emptied before the first message appears, so a second call shows nothing again.
    for (const QString& greska : std::exchange(greskeUcitavanja_, {})) {
        qWarning("%s", qUtf8Printable(greska));
        dialogs.service.error(greska);
    }
}

// Reverses the disabling done at start-up: BtnKasomir is disabled by pokretanje, Glavna.Kasa by
// OtvoriPortove when the serial port reports an error.
void KasomirProgram::enableKasa()
{
    frmPocetna.BtnKasomir.setEnabled(true);
    Glavna.Kasa.setEnabled(true);
}

void KasomirProgram::prijavaMirast() { PrijavaGlavnogMenija(link, frmPocetna.state); }

void KasomirProgram::zatvaranje()
{
    // The question is asked for model 5 only, and before the TCP link is closed, as IzlazPrinter
    // goes through the link.
    if (link.ModelKase == 5
        && dialogs.service.question(QStringLiteral("Potvrda!"),
                                    QStringLiteral("Da li zelite da izadjete iz rezima fiskalnog stampaca?")))
        link.IzlazPrinter();
    if (settings.konekcija == 1 && ports.tcpConnected())
        ports.disconnectTcp();
}

void KasomirProgram::clearBillSending() { link.billSending = 0; }

void KasomirProgram::beginFreeText(const QVector<FreeTextLine>& lines)
{
    link.freeTextLines.fill(freetext{});
    // Leaves at least one blank entry after the last line: with N slots, N - 1 lines fit and
    // further ones are dropped.
    const int count = qMin(int(lines.size()), int(link.freeTextLines.size()) - 1);
    for (int i = 0; i < count; ++i)
        link.freeTextLines[std::size_t(i)] = {lines[i].number, lines[i].text, 0, lines[i].bold};
    // Both marks are set before FreeTextBegin starts the job.
    link.auxCommandPending = 1;
    link.freeTextJob = 1;
    link.FreeTextBegin();
}

} // namespace kasomir
