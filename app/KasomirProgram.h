#pragma once

#include "app/Backoffice.h"
#include "app/ArtikliKase.h"
#include "app/LinkPorts.h"
#include "app/ProzoriRestorana.h"
#include "app/TGlavna.h"
#include "app/TfrmPocetna.h"
#include "backoffice/csv/CsvExchange.h"
#include "backoffice/racuni/TfrmRacuni.h"
#include "backoffice/racuni/TfrmRate.h"
#include "core/Scheduler.h"
#include "data/TfrmArtMain.h"
#include "data/mirror/ArticleMirror.h"
#include "device/books/BillBooks.h"
#include "device/check/ArticleCheck.h"
#include "device/eft/BarcodeScanner.h"
#include "device/eft/CardTerminal.h"
#include "device/link/TForm1.h"
#include "device/replies/ReplyDispatcher.h"
#include "dialogs/Dialogs.h"
#include "frontoffice/FrontofficeState.h"
#include "frontoffice/TForm3.h"
#include "frontoffice/TForm4.h"
#include "frontoffice/TForm5.h"
#include "frontoffice/TFrmFreeText.h"
#include "frontoffice/restoran/TfrmOtvSto.h"
#include "frontoffice/restoran/TfrmRestoran.h"
#include "frontoffice/narudzbina/TfrmNarudzbina.h"
#include "frontoffice/rastavljanje/TFrmRastaviArt.h"
#include "frontoffice/rastavljanje/TfrmRastaviTure.h"
#include "frontoffice/rastavljanje/TfrmSpajanje.h"
#include "frontoffice/retail/TForm2.h"
#include "reports/engine/ReportViewer.h"
#include "reports/Izvestaji.h"
#include "settings/KonfEnvironment.h"
#include "settings/SetKonfiguracija.h"
#include "settings/TFrmKonf.h"

#include <QStringList>

namespace kasomir {

// The program: its windows' models, created once in their order, the device link with its
// ports and reply handlers, the retail bill's article check and bookkeeping, the data module, the settings and the article mirror, and what
// joins them: the start-up, the configuration OK's environment, the main menu's rights and
// the program's close. QtCore only; the Qt windows bind its models.
class KasomirProgram : public KonfEnvironment,
                       public FreeTextLink,
                       public ConfigurationLink,
                       public StartWindowLink,
                       public MouseCursor,
                       public GlavniMeni {
    // Why the settings file or the article mirror's file could not be used, for start-up;
    // first, as the settings are read while the members are made.
    QStringList greskeUcitavanja_;

public:
    // folder is the working directory: "Konfiguracija.dat", "vlasnik.ini", "artikli.dat".
    KasomirProgram(Scheduler& scheduler, DialogService& service, LinkPorts& ports, const QString& folder);
    ~KasomirProgram() override;
    KasomirProgram(const KasomirProgram&) = delete;
    KasomirProgram& operator=(const KasomirProgram&) = delete;

    Scheduler& scheduler;
    Dialogs dialogs;
    LinkPorts& ports;
    const QString folder;

    FrontofficeState front;
    ArticleMirror setArtikli;

    // The windows, in the order they are created.
    TfrmPocetna frmPocetna;
    TGlavna Glavna;
    TForm1 link;
    TfrmArtMain data;
    SetKonfiguracija settings;
    TFrmKonf FrmKonf;
    TForm3 Form3;
    TForm4 Form4;
    TFrmFreeText FrmFreeText;
    TForm5 Form5;
    // The CSV exchange behind the buttons of the catalogue, its bill-of-materials window and
    // the code lists.
    CsvExchange csv{data, dialogs};
    // The catalogue with its two small windows and the code lists, which also pick the
    // bills' partners.
    Backoffice backoffice;
    // The bills list, opened by the sales screens, and its instalments.
    TfrmRacuni frmRacuni;
    TfrmRate frmRate;
    // The report engine's preview, where every report and invoice is shown; the Qt program
    // puts its own here.
    report::ReportViewer* preview = nullptr;

    // The bill's engine: the article check before every sale line, the bookkeeping of each
    // acknowledged step, the card terminal and the barcode scanner on their own ports, and
    // the retail screen that works with them.
    ArticleCheck check;
    BillBooks books;
    CardTerminal terminal;
    BarcodeScanner scanner;
    TForm2 Form2;
    // The restaurant screen and its free-tables picker.
    TfrmOtvSto frmOtvSto;
    TfrmRestoran frmRestoran;
    // The article transfer window and the device's table jobs of every model.
    ArtikliKase artikli;

    // The back office's reports window with its dialogs and reports.
    Izvestaji izvestaji{data, dialogs, link, scheduler};
    // The order window of a restaurant table, with its tickets.
    TfrmNarudzbina frmNarudzbina{NarudzbinaContext{data, link, front, settings}};
    // The merge and the two partial bills of a table, and the restaurant screen's way to them.
    TfrmSpajanje frmSpajanje{SpajanjeContext{data, link, front, frmRestoran}};
    TFrmRastaviArt FrmRastaviArt{
        RastavljanjeContext{frmRestoran, link, books, data, front, settings, frmPocetna.state, terminal}};
    TfrmRastaviTure frmRastaviTure{
        RastavljanjeContext{frmRestoran, link, books, data, front, settings, frmPocetna.state, terminal}};
    ProzoriRestorana prozoriRestorana{frmNarudzbina, frmSpajanje, FrmRastaviArt, frmRastaviTure};

    // The start-up at the start window's first activation.
    void pokretanje();
    // Opens the scanner, card-terminal and device ports or the TCP link; false when start-up
    // must stop (the instructions window has been shown).
    bool OtvoriPortove();
    // Connects the database; false when it cannot be opened.
    bool otvoriBazuPodataka(qint32 tipBaze, const QString& putanjaBaza);
    // Books what the device acknowledged and a program that ended before the database took it
    // kept; false, after telling the user, when the database still refuses it.
    bool knjiziSacuvaneKorake();
    // The grid layouts and model-dependent controls after every database connection.
    void Podesavanja();
    // The main menu's "&KASOMIR": the retail screen's tables opened afresh, then the screen.
    void Maloprodaja();
    // The main menu's "KO&NFIGURISANJE KASE": the device's port or link opened when it is
    // not, then the article transfer window.
    void KonfigurisanjeKase();
    // The main menu's "I&ZVESTAJI": the reports window.
    void prikaziIzvestaje();
    // The main menu's "&RESTORAN": restaurant mode, the logged-in waiter's tables, the screen.
    void Restoran();
    // The main menu's "&ARTIKLI" and "&SIFRARNICI": the catalogue and the code lists in edit mode.
    void Artikli();
    void Sifrarnici();
    // The start window closes: the model-5 printer mode is left when the user wants, and
    // the TCP link is closed.
    void zatvaranje();

    // KonfEnvironment
    void ponistiPocetnuProveru() override;
    void kopirajULink(const SetKonfiguracija& record) override;
    bool OtvoriBazu(qint32 tipBaze, const QString& putanjaBaza) override;
    Veza otvoriPortKase() override;
    Veza ponovoPoveziTcp(const QString& adresa) override;
    Veza otvoriPortCitaca() override;
    Veza otvoriPortTerminala() override;
    void PocetnaProvera() override;

    // FreeTextLink
    void clearBillSending() override;
    void beginFreeText(const QVector<FreeTextLine>& lines) override;

    // ConfigurationLink
    bool isShowing() const override { return FrmKonf.showing(); }
    void close() override { FrmKonf.close(); }

    // StartWindowLink
    void enableKasa() override;

    // MouseCursor: the Qt program puts its own cursor in link.windows.cursor.
    void setHourglass() override {}
    void setDefault() override {}

    // GlavniMeni
    void dodeliPrava(bool administrator) override { Glavna.dodeliPrava(administrator); }
    void prikazi() override { dialogs.service.showModal(Glavna); }

private:
    LinkSettings linkSettings() const;
    // The bills list joined to the sales screens, its instalments and its invoice.
    void poveziRacune();
    Veza otvoriSerijski(LinkPorts::Serial port, int com);
    Veza poveziTcp(const QString& adresa);
    void prijavaMirast();
    void prikaziGreskeUcitavanja();

    ReplyDispatcher replies_;
};

} // namespace kasomir
