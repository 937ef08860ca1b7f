#pragma once

#include "core/ChoiceControls.h"
#include "core/Controls.h"
#include "core/Scheduler.h"
#include "device/books/BillScreens.h"
#include "device/eft/CardScreens.h"
#include "device/link/LinkWindows.h"
#include "dialogs/ModalModel.h"
#include "frontoffice/RestoranEkran.h"
#include "data/DBGrid.h"
#include "frontoffice/narudzbina/NarudzbinaRestoran.h"
#include "frontoffice/restoran/PlatniPanel.h"
#include "frontoffice/restoran/RestoranKeys.h"

#include <QString>

#include <functional>
#include <optional>

namespace kasomir {

class ArticleCheck;
class BillBooks;
class BillsList;
class CardTerminal;
class RestoranProzori;
class TForm1;
class TFrmFreeText;
class TfrmArtMain;
class TfrmOtvSto;
struct FrontofficeState;
struct SetKonfiguracija;

// What the restaurant screen works with.
struct RestoranContext {
    TForm1& link;
    ArticleCheck& check;
    BillBooks& books;
    TfrmArtMain& dm;
    // TekuciKonobar (who opens tables and heads the bills) and the bill state shared with
    // the bookkeeping: BrojRacuna and the selected table BrojStola.
    FrontofficeState& front;
    const SetKonfiguracija& settings;
    StartWindowState& start;
    TfrmOtvSto& otvSto;
    TFrmFreeText& freeText;
};

// The restaurant screen "Restoran": the tables the waiter holds, the open order lines of the
// selected table and their total, the table's payment panel, and the commands that open and
// free tables, lead to the order, merge and partial-bill windows and send the table's bill.
// From ZBIR or "&ISPRAZNI STO" until the device link has finished, refused or given up the
// bill, the tables grid and the entry are disabled, the screen takes no command and it
// cannot be closed; the device link enables them again.
//
// Constructing the screen makes it the restaurant screen of the link, the bookkeeping and,
// with attachTerminal, of the card terminal; destroying it takes it off again.
class TfrmRestoran : public ModalModel,
                     public RestaurantScreenLink,
                     public RestoranEkran,
                     public NarudzbinaRestoran {
    Q_OBJECT
public:
    static constexpr int StatusMs = 3000;

    explicit TfrmRestoran(const RestoranContext& context);
    ~TfrmRestoran() override;

    QString windowName() const override { return QStringLiteral("TfrmRestoran"); }
    static QString caption() { return QStringLiteral("Restoran"); }
    // Showing the screen: the selected table, the bill number, an unfinished last bill dealt
    // with and the waiter's opening sent (on the fiscal printer its status asked for).
    void onShow() override { FormShow(); }
    void FormShow();
    // The screen becomes active again (also back from the free-text window): the next bill
    // number, unless a bill is with the device.
    void FormActivate();
    // Closing: refused while a bill is with the device; otherwise the restaurant mode ends
    // and the tables are no longer filtered to one waiter.
    bool FormCloseQuery() const { return edtUnosRest.enabled(); }
    void FormClose();
    // Free text on the fiscal printer only; the drawer on models 1, 4 and 5.
    void podesiZaModel(int model);
    // The card terminal that card payments at the table wait for when one is configured.
    void attachTerminal(CardTerminal& terminal);

    // A key pressed or released while the entry has the focus.
    void keyDown(RestoranKey key);
    void keyUp(RestoranKey key);

    // ZBIR (ENTER) and "&ISPRAZNI STO": the table's bill to the device.
    void ZBIR();
    void IsprazniSto();
    void OtvoriSto();
    void OslobodiSto();
    void Narudzbina();
    void Rastavljanje();

    // Hands a built table bill to the device link, starting where this screen's bill starts
    // on the model; the partial-bill windows send theirs through here too. False when the
    // hand-over failed (a database or device write error; the link has shown the latter).
    bool predajRacun(const RedRacuna& queue, bool billSending);

    // RestaurantScreenLink.
    void enableTablesAndEntry() override;
    // RestoranEkran, for the waiter switch.
    bool isShowing() const override { return showing(); }
    void close() override;
    void prikaziSto(qint32 brojStola, double ukupno) override;
    // NarudzbinaRestoran, also for the merge and the partial bills when they close.
    void ukupnoStola(double ukupno) override;
    void prikaziStatus(const QString& text) override { edtStatusRest.setText(text); }

    // The windows opened from here that are not part of it; unset, their command does nothing.
    RestoranProzori* prozori = nullptr;
    BillsList* racuni = nullptr;
    ModalModel* promenaKonobara = nullptr; // the waiter switch TForm4

    // The payment panel: entry, amounts, change, total and status line.
    PlatniPanel panel;
    TextField& edtUnosRest = panel.edtUnosRest;
    TextField& edtStatusRest = panel.edtStatusRest;
    Label& lblUkupno = panel.lblUkupno;
    Timer TimerStatusRest;

    // The card data of an approved card payment, kept for the bill.
    TextField edtBrojKart;
    TextField edtTipKart;
    TextField edtTransakcija;

    DBGrid DBGridStolovi;
    DBGrid DBGridStoStavke;
    Label lblStolovi{QStringLiteral("STOLOVI")};
    Label lblStavke{QStringLiteral("STAVKE STOLA")};
    Label lblCek{QStringLiteral("CEK")};
    Label lblKartica{QStringLiteral("KARTICA")};
    Label lblGotovina{QStringLiteral("GOTOVINA")};
    Label lblPovracaj{QStringLiteral("POVRACAJ")};
    RadioButton rbt{QStringLiteral("Po narudzbinama")};
    RadioButton rba{QStringLiteral("Po artiklima")};
    Button BtnRacun{QStringLiteral("RACUN (F9)")};
    Button BtnOtvoriSto{QStringLiteral("OTVORI STO (F8)")};
    Button BtnNarudzbina{QStringLiteral("NARUDZBINA (INS)")};
    Button BtnSpajanje{QStringLiteral("&SPAJANJE STOLOVA")};
    Button BtnRastavljanje{QStringLiteral("&RASTAVLJANJE")};
    Button BtnIsprazni{QStringLiteral("&ISPRAZNI STO")};
    Button BtnOslobodi{QStringLiteral("&OSLOBODI STO")};
    Button BtnSlobodanTekst{QStringLiteral("SLOBODAN &TEKST")};
    Button BtnFioka{QStringLiteral("OTVORI FIOKU(F11)")};

    // The table number picked for opening; empty when none.
    QString IzabraniSto;

private:
    // The screen as the bookkeeping and the card terminal see it.
    class BooksView : public RestaurantBillScreen {
    public:
        explicit BooksView(TfrmRestoran& f) : f_(f) {}
        TextField& edtCek() override { return f_.panel.edtCek; }
        TextField& edtKartica() override { return f_.panel.edtKartica; }
        TextField& edtGotovina() override { return f_.panel.edtGotovina; }
        TextField& edtPovracaj() override { return f_.panel.edtPovracaj; }
        Label& lblUkupno() override { return f_.panel.lblUkupno; }
        Control& DBGridStolovi() override { return f_.DBGridStolovi; }
        TextField& edtUnosRest() override { return f_.panel.edtUnosRest; }
        bool isVisible() const override { return f_.showing(); }

    private:
        TfrmRestoran& f_;
    };
    class CardView : public RestaurantCardScreen {
    public:
        explicit CardView(TfrmRestoran& f) : f_(f) {}
        QString edtKartica() const override { return f_.panel.edtKartica.text(); }
        void setEdtKartica(const QString& text) override { f_.panel.edtKartica.setText(text); }
        void showStatus(const QString& text) override { f_.edtStatusRest.setText(text); }
        void setCardData(const QString& tip, const QString& broj, const QString& transakcija) override;

    private:
        TfrmRestoran& f_;
    };

    // Runs a key's or button's work as one event; nothing while a bill is with the device.
    void run(const std::function<void()>& work);
    void command(RestoranKey key);
    int model() const;
    qint32& brojStola();

    // Opening.
    // The last-bill check; the opening is sent once an unfinished last bill is dealt with.
    void ProveraPoslednjegRacuna();
    void sendOpening();
    qint32 nextBillNumber();

    // Tables.
    void StoloviClick();
    void prikaziUkupno();
    void pickFromPicker();
    std::optional<qint32> scalar(const QString& sql, const QVariantMap& params);
    void spajanje();
    void slobodanTekst();
    void prikaziRacune();

    // Bills.
    // The table's order lines; none, with the reason in the status line, when unreadable.
    std::optional<QVector<StavkaStola>> stavkeZaRacun();
    // The queue emptied, the status line too, the tables grid and the entry disabled.
    void zauzmiEkran();
    void posalji(const std::optional<RedRacuna>& queue, bool billSending);
    // True, with the reason in the status line, when the table's bill cannot be sent: no
    // order line, or more than the queue holds (fits false).
    bool refused(const QVector<StavkaStola>& stavke, bool fits);

    RestoranContext ctx_;
    BooksView booksView_{*this};
    CardView cardView_{*this};
    CardTerminal* terminal_ = nullptr;
};

} // namespace kasomir
