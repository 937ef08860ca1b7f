#pragma once

#include "core/ChoiceControls.h"
#include "core/Controls.h"
#include "core/Scheduler.h"
#include "device/books/BillScreens.h"
#include "device/check/ArticleCheck.h"
#include "device/eft/CardScreens.h"
#include "device/eft/ScannerTargets.h"
#include "device/link/LinkWindows.h"
#include "dialogs/ModalModel.h"
#include "frontoffice/retail/RetailKeys.h"
#include "frontoffice/retail/RetailWindows.h"

#include <QString>

#include <functional>
#include <optional>

namespace kasomir {

class BarcodeScanner;
class BillBooks;
class CardTerminal;
class TfrmArtMain;
class TForm1;
class TForm5;
class TFrmFreeText;
struct SalesState;
struct SetKonfiguracija;

// What the retail screen works with.
struct RetailContext {
    TForm1& link;
    ArticleCheck& check;
    BillBooks& books;
    TfrmArtMain& dm;
    // BrojRacuna, BrojOperatera and SledeciRed, shared with the bookkeeping.
    SalesState& sales;
    const SetKonfiguracija& settings;
    StartWindowState& start;
    TForm5& form5;
    TFrmFreeText& freeText;
};

// The retail sales screen "Kasa": one entry line, edtUnos, and the keypad and function keys.
// Every line and payment goes to the fiscal device as soon as it is entered: the screen fills
// the device link's TekucaStavka and starts the step; a sale line first passes the article
// check. While a step is with the device the entry is disabled and the screen takes no key;
// the device link enables it again.
//
// Constructing the screen makes it the retail screen of the link, the bookkeeping and the
// article check, attachPeripherals that of the card terminal and the barcode scanner;
// destroying it takes it off again.
class TForm2 : public ModalModel, public RetailScreenLink, public RetailStatusLine {
    Q_OBJECT
public:
    static constexpr int MaxLines = 999;
    static constexpr int StatusMs = 3000;
    static constexpr int EntryLength = 18;
    enum Column { RBr, Sifra, Barkod, Artikal, Kolicina, Cena, Ukupno, Stopa, ColumnCount };

    explicit TForm2(const RetailContext& context);
    ~TForm2() override;

    QString windowName() const override { return QStringLiteral("TForm2"); }
    static QString caption() { return QStringLiteral("Kasa"); }
    // The show event: the screen is reset, the next bill number read, the unfinished last
    // bill dealt with and the opening sent (on the fiscal printer its status asked for).
    void onShow() override { FormShow(); }
    void FormShow();
    // The window closes.
    void FormClose();
    // The buttons shown for the model: free text and void receipt on the fiscal printer
    // only, the drawer on models 1, 4 and 5, the display never.
    void podesiZaModel(int model);

    // A key pressed and released while the entry has the focus (the screen previews keys).
    void keyDown(RetailKey key);
    void keyUp(RetailKey key);

    // The entry interpreter: Enter, a catalogue pick, a scanned code.
    void unos();
    void ZBIR();
    void btnCekClick();
    void BtnKarticaClick();
    void unosGotovina();
    // The change: cheque + card + cash - total; "GRESKA" when a box holds no number.
    void osveziPovracaj();
    // The card terminal a card payment waits for when one is configured, and the scanner
    // whose codes are typed into the entry while it has the focus. Without them a card is
    // sent at once and nothing is scanned.
    void attachPeripherals(CardTerminal& terminal, BarcodeScanner& scanner);

    // The window tells the screen when the entry takes or loses the keyboard focus.
    void setEdtUnosFocused(bool focused) { entryFocused_ = focused; }
    // The entry has the focus and takes input: a scanned code goes there.
    bool edtUnosFocused() const { return entryFocused_ && showing() && edtUnos.enabled(); }
    // A scanned code: the entry := the code, then the entry interpreter.
    void enterCode(const QString& code);

    // RetailScreenLink, RetailStatusLine.
    bool isVisible() const override { return showing(); }
    void enableEntry() override { edtUnos.setEnabled(true); }
    void disableEntry() override { edtUnos.setEnabled(false); }
    void focusEntry() override { edtUnos.setFocus(); }
    void showStatus(const QString& text) override { edtStatus.setText(text); }

    // The windows opened from here that are not part of it; unset, their key does nothing.
    ArticlePicker* artikli = nullptr;
    BillsList* racuni = nullptr;

    // Entry mode and the line number typed for a storno.
    QString RezimUnosa = QStringLiteral("NORMAL");
    qint32 StornoRed = 0;

    TextField edtUnos;
    TextField edtKol;
    TextField edtIznos;
    TextField edtCek;
    TextField edtKartica;
    TextField edtGotovina;
    TextField edtPovracaj;
    TextField edtStatus;
    Label lblUkupno;
    Label lblPonistavanje;
    Label lblProvera;
    Label lblUnos;
    Label lblKolicina;
    Label lblCek;
    Label lblKartica;
    Label lblPovracaj;
    Label lblGotovina;
    // Row 0 the header, lines 1..999; column 7 (the tax group) is not shown.
    StringGrid sgArtikli;
    Timer TimerStatus;

    Button BtnArtikli;
    Button BtnKolicina;
    Button BtnProvera;
    Button btnCek;
    Button BtnKartica;
    Button BtnPonisti;
    Button BtnZbir;
    Button BtnPreracunaj;
    Button BtnGotovina;
    Button BtnStornoRacun;
    Button BtnSlobodanTekst;
    Button BtnRacun;
    Button BtnFioka;
    Button BtnDisplej;
    // The customer display's choices: first line, second line, date and time.
    RadioButton rb0;
    RadioButton rb1;
    RadioButton rb2;

private:
    // The screen's view for the bookkeeping, which names the controls itself.
    class BooksView : public RetailBillScreen {
    public:
        explicit BooksView(TForm2& f) : f_(f) {}
        TextField& edtCek() override { return f_.edtCek; }
        TextField& edtKartica() override { return f_.edtKartica; }
        TextField& edtGotovina() override { return f_.edtGotovina; }
        TextField& edtPovracaj() override { return f_.edtPovracaj; }
        Label& lblUkupno() override { return f_.lblUkupno; }
        StringGrid& sgArtikli() override { return f_.sgArtikli; }
        TextField& edtKol() override { return f_.edtKol; }
        TextField& edtUnos() override { return f_.edtUnos; }
        bool isVisible() const override { return f_.isVisible(); }

    private:
        TForm2& f_;
    };

    // The screen as the card terminal serves it.
    class CardView : public RetailCardScreen {
    public:
        explicit CardView(TForm2& f) : f_(f) {}
        QString edtKartica() const override { return f_.edtKartica.text(); }
        void setEdtKartica(const QString& text) override { f_.edtKartica.setText(text); }
        void showStatus(const QString& text) override { f_.showStatus(text); }
        void recomputeChange() override { f_.osveziPovracaj(); }

    private:
        TForm2& f_;
    };

    // The entry as the barcode scanner types into it.
    class ScanView : public RetailScanTarget {
    public:
        explicit ScanView(TForm2& f) : f_(f) {}
        bool edtUnosFocused() const override { return f_.edtUnosFocused(); }
        void enterCode(const QString& code) override { f_.enterCode(code); }

    private:
        TForm2& f_;
    };

    // Where a look-up found the article.
    enum class Path { Code, Barcode, Weight };
    // A text that is not a number where one is read ends the entry with "POGRESAN BROJ".
    struct WrongNumber {};

    // Runs a key's or button's work as one event.
    void run(const std::function<void()>& work);
    void command(RetailKey key);
    void beep();
    int model() const;

    // Entry commands.
    void kolicina();
    void preracunajKolicinu();
    void ponisti();
    void provera();
    void izaberiArtikal();
    void interpret(const QString& entry);
    std::optional<Path> lookUp(const QString& entry);
    double number(const QString& text) const;
    double lineAmount(double cena, double kolicina) const;
    bool lineStorno(const QString& key, double cena, double& amount);
    bool articleStorno(double cena, double& amount);
    void addLine(double amount);

    // Payments and the other function keys.
    void cardOrCheque(bool card);
    // A payment as TekucaStavka (racun.gotovina only when given), sent at once or, for a card
    // with a terminal connected, armed for the terminal.
    void sendPayment(qint32 nacin, double iznos, std::optional<double> gotovina);
    // TekucaStavka is about to be something else: a card payment still waiting for the
    // terminal is given up and its amount taken back, so that its late approval cannot send
    // the new record and no other payment is reckoned against a card nobody paid.
    void dropCardWait();
    // A card terminal is configured and attached.
    bool waitsForTerminal() const;
    void prekidCekanja();
    void displej();
    void slobodanTekst();
    void stornoRacun();
    void notForThisModel();
    void prikaziRacune();

    // Opening.
    void resetScreen();
    qint32 nextBillNumber();
    // An unfinished last bill is dealt with by the cashier's choice and the device; then the
    // opening is sent (not when the database refused, its message shown).
    void ProveraPoslednjegRacuna();
    void sendOpening();

    RetailContext ctx_;
    BooksView booksView_{*this};
    CardView cardView_{*this};
    ScanView scanView_{*this};
    CardTerminal* terminal_ = nullptr;
    BarcodeScanner* scanner_ = nullptr;
    bool entryFocused_ = false;
};

} // namespace kasomir
