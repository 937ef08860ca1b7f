#pragma once

#include "core/ChoiceControls.h"
#include "core/Controls.h"
#include "data/DBGrid.h"
#include "device/eft/ScannerTargets.h"
#include "dialogs/ModalModel.h"
#include "frontoffice/narudzbina/Narudzbenica.h"
#include "frontoffice/narudzbina/NarudzbinaKeys.h"

#include <QString>

#include <optional>

namespace kasomir {

class ArticlePicker;
class BarcodeScanner;
class NarudzbinaRestoran;
class TForm1;
class TfrmArtMain;
struct FrontofficeState;
struct SetKonfiguracija;

namespace report {
class ReportViewer;
}

// What the order window works with.
struct NarudzbinaContext {
    TfrmArtMain& dm;
    // The device model (ModelKase), the dialogs and the clock the tickets print.
    TForm1& link;
    // TekuciKonobar, the waiter printed on the tickets.
    const FrontofficeState& front;
    // Zaokruzi: whether model 1 rounds the line amounts.
    const SetKonfiguracija& settings;
};

// The order window "Narudzbine": a waiter orders for a table in rounds. Every order line is
// a new STOST row of the table carrying the round (TURA); a cancellation never changes or
// deletes a row, it adds a cancelling row (negative quantity and amount, STORNO 1) for a
// position of the round shown. From the window the round's kitchen, bar and guest tickets
// are previewed and printed. Nothing here goes to the fiscal device.
class TfrmNarudzbina : public ModalModel {
    Q_OBJECT
public:
    static inline const QString Normal = QStringLiteral("NORMAL");
    static inline const QString Ponistavanje = QStringLiteral("PONISTAVANJE");

    explicit TfrmNarudzbina(const NarudzbinaContext& context);
    ~TfrmNarudzbina() override;

    QString windowName() const override { return QStringLiteral("TfrmNarudzbina"); }
    static QString caption() { return QStringLiteral("Narudzbine"); }

    // The restaurant screen's order command: the round list 1..poslednjaTura+1 with the new
    // round selected and shown, the title for the table, all three tickets ticked; then the
    // window is shown modally, and when it closes the restaurant screen gets the table's new
    // total. A database failure while preparing leaves "PROBLEM U TOKU OTVARANJA NARUDZBINA"
    // in the restaurant status line and the window is not shown.
    void narudzbina(qint32 brojStola, qint32 poslednjaTura);
    // The table the window was opened for.
    qint32 brojStola() const { return brojStola_; }

    // Opening: mode "NORMAL", quantity 1, focus to the entry.
    void onShow() override { FormShow(); }
    void FormShow();
    // Closing: the table's total to the restaurant screen.
    void FormClose();

    // A key pressed or released while the entry has the focus.
    void keyDown(NarudzbinaKey key);
    void keyUp(NarudzbinaKey key);
    // The entry interpreter: Enter, a catalogue pick, a scanned code.
    void unos();
    // A scanned code: the entry := the code, then the entry interpreter.
    void enterCode(const QString& code);
    // "Stampa narudzbine": the ticked tickets of the selected round, one preview after another.
    void stampa();

    // The scanner types its codes into the entry while the window is shown.
    void attachScanner(BarcodeScanner& scanner);

    // The windows opened from here that live elsewhere; unset, their command does nothing.
    NarudzbinaRestoran* restoran = nullptr;
    ArticlePicker* artikli = nullptr;
    report::ReportViewer* viewer = nullptr;

    QString RezimNarudzbine = Normal;

    Label LblNar;
    ItemList ListTure;
    DBGrid DBGridTure;
    Label lblUnos{QStringLiteral("UNOS")};
    TextField edtUnosRest;
    Label lblKolicina{QStringLiteral("KOLICINA")};
    TextField edtKol;
    TextField edtStatusRest;
    Label lblPonistavanje{QStringLiteral("PONISTI")};
    CheckBox cbKuhinja{QStringLiteral("Kuhinja")};
    CheckBox cbBar{QStringLiteral("Bar")};
    CheckBox cbGost{QStringLiteral("Gost")};
    Button BtnKolicina{QStringLiteral("KOLICINA (*)")};
    Button BtnPonisti{QStringLiteral("PONISTI (-)")};
    Button BtnArtikli{QStringLiteral("ARTIKLI (F5)")};
    Button BtnStampa{QStringLiteral("Stampa narudzbine")};

    Narudzbenica TqrKuhinja;
    Narudzbenica TqrBar;
    Narudzbenica TqrGost;

private:
    class ScanView : public OrderScanTarget {
    public:
        explicit ScanView(TfrmNarudzbina& f) : f_(f) {}
        bool isShowing() const override { return f_.showing(); }
        void enterCode(const QString& code) override { f_.enterCode(code); }

    private:
        TfrmNarudzbina& f_;
    };

    // A text that is not a number where one is read, or a database failure, ends the entry
    // with "POGRESAN BROJ".
    struct WrongNumber {};
    // A row of the round shown chosen by its position for a cancellation.
    struct Position {
        QString sifra;
        double kolicina = 0;
    };

    void command(NarudzbinaKey key);
    void beep();
    qint32 tura() const;
    void prikaziTuru(int index);
    void kolicina();
    void ponisti();
    void izaberiArtikal();
    void interpret(const QString& entry);
    // Where a look-up found the article.
    enum class Path { Code, Barcode };
    std::optional<Path> lookUp(const QString& entry, const QString& key);
    double number(const QString& text) const;
    double lineAmount(double cena, double kolicina) const;
    bool storno(const std::optional<Position>& position, double cena, double& amount);
    void upisi(double amount);
    void prikazi(Narudzbenica& ticket, const QString& naslov);

    NarudzbinaContext ctx_;
    ScanView scanView_{*this};
    BarcodeScanner* scanner_ = nullptr;
    qint32 brojStola_ = 0;
};

} // namespace kasomir
