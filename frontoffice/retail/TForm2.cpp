/*
 * Builds the screen, registers it with the parts that write to it, and sends its input through one
 * gate. A key press, a button or a scanned code reaches run(), which drops it while the entry is
 * disabled; otherwise the work runs as one event, for keys by way of command(). The disabled entry
 * is thus the lock other methods set when a step goes to the device. Pointers handed out by the
 * constructor and attachPeripherals are taken back in the destructor.
 */
#include "frontoffice/retail/TForm2.h"

#include "core/SilentAbort.h"
#include "device/books/BillBooks.h"
#include "device/eft/BarcodeScanner.h"
#include "device/eft/CardTerminal.h"
#include "device/link/TForm1.h"

namespace kasomir {

// RetailContext holds references, and the destructor still uses link, books and check, so these
// must outlive the screen.
TForm2::TForm2(const RetailContext& context)
    : TimerStatus(context.link.scheduler, StatusMs, false),
      BtnDisplej(QStringLiteral("&DISPLEJ (F1)")),
      ctx_(context)
{
    edtUnos.setMaxLength(EntryLength);
    edtStatus.setReadOnly(true);
    sgArtikli.setSize(MaxLines + 1, ColumnCount);
    sgArtikli.setRow(1);
    RadioButton::exclusive({&rb0, &rb1, &rb2});
    rb0.setChecked(true);

    // Every change of the status line starts its timer; a change while it runs does not
    // restart it. When it fires it empties the line once.
    connect(&edtStatus, &TextField::textChanged, this, [this] { TimerStatus.setEnabled(true); });
    // Clearing the line fires textChanged, which enables the timer again, so the timer is switched
    // off after it; the other order would leave it running.
    TimerStatus.setHandler([this] {
        edtStatus.clear();
        TimerStatus.setEnabled(false);
    });

    const struct {
        Button* button;
        RetailKey key;
    } buttons[] = {
        {&BtnArtikli, RetailKey::F5},         {&BtnKolicina, RetailKey::KeypadMultiply},
        {&BtnProvera, RetailKey::F8},         {&btnCek, RetailKey::F3},
        {&BtnKartica, RetailKey::F4},         {&BtnPonisti, RetailKey::KeypadMinus},
        {&BtnPreracunaj, RetailKey::KeypadDivide}, {&BtnGotovina, RetailKey::KeypadPlus},
        {&BtnStornoRacun, RetailKey::F12},    {&BtnSlobodanTekst, RetailKey::F2},
        {&BtnRacun, RetailKey::F9},           {&BtnFioka, RetailKey::F11},
        {&BtnDisplej, RetailKey::F1},
    };
    // A button does what its key does, the release included.
    for (const auto& b : buttons)
        connect(b.button, &Button::clicked, this, [this, key = b.key] {
            // For the four keypad operators the release also empties the entry.
            keyDown(key);
            keyUp(key);
        });
    // Not routed through Enter, which runs the entry interpreter instead of the total.
    connect(&BtnZbir, &Button::clicked, this, [this] { run([this] { ZBIR(); }); });
    BtnDisplej.setVisible(false);
    for (RadioButton* rb : {&rb0, &rb1, &rb2})
        rb->setVisible(false);

    ctx_.link.windows.retail = this;
    ctx_.books.screens.retail = &booksView_;
    ctx_.check.retailStatus = this;
}

void TForm2::attachPeripherals(CardTerminal& terminal, BarcodeScanner& scanner)
{
    terminal_ = &terminal;
    scanner_ = &scanner;
    terminal.screens.retail = &cardView_;
    scanner.targets.retail = &scanView_;
}

TForm2::~TForm2()
{
    // A slot is emptied only if it still points here, so a screen registered later keeps its
    // place.
    if (ctx_.link.windows.retail == this)
        ctx_.link.windows.retail = nullptr;
    if (ctx_.books.screens.retail == &booksView_)
        ctx_.books.screens.retail = nullptr;
    if (ctx_.check.retailStatus == this)
        ctx_.check.retailStatus = nullptr;
    if (terminal_ && terminal_->screens.retail == &cardView_)
        terminal_->screens.retail = nullptr;
    if (scanner_ && scanner_->targets.retail == &scanView_)
        scanner_->targets.retail = nullptr;
}

int TForm2::model() const { return ctx_.link.ModelKase; }

void TForm2::beep() { ctx_.link.dialogs.service.beep(); }

void TForm2::podesiZaModel(int m)
{
    BtnSlobodanTekst.setVisible(m == 4);
    BtnStornoRacun.setVisible(m == 4);
    BtnFioka.setVisible(m == 1 || m == 4 || m == 5);
}

void TForm2::keyDown(RetailKey key)
{
    run([this, key] { command(key); });
}

void TForm2::run(const std::function<void()>& work)
{
    // A step is with the device: nothing more may be started until it is answered.
    if (!edtUnos.enabled())
        return;
    // The work is captured by reference, so it has to be called before runEvent returns.
    runEvent([this, &work] {
        try {
            work();
        } catch (const WrongNumber&) {
            // One of the screen's own amount boxes holds no number.
            edtStatus.setText(QStringLiteral("GRESKA"));
        }
    });
}

// While the entry is disabled the code is dropped and not even written into the box.
void TForm2::enterCode(const QString& code)
{
    run([this, &code] {
        edtUnos.setText(code);
        unos();
    });
}

// This bypasses run(), so an operator's release empties the entry even when its press has just
// disabled it.
void TForm2::keyUp(RetailKey key)
{
    switch (key) {
    case RetailKey::KeypadMultiply:
    case RetailKey::KeypadPlus:
    case RetailKey::KeypadMinus:
    case RetailKey::KeypadDivide:
        edtUnos.clear();
        break;
    default:
        break;
    }
}

void TForm2::command(RetailKey key)
{
    switch (key) {
    case RetailKey::Enter: unos(); break;
    case RetailKey::Escape: prekidCekanja(); break;
    case RetailKey::KeypadMultiply: kolicina(); break;
    case RetailKey::KeypadPlus: unosGotovina(); break;
    case RetailKey::KeypadMinus: ponisti(); break;
    case RetailKey::KeypadDivide: preracunajKolicinu(); break;
    case RetailKey::F1: displej(); break;
    case RetailKey::F2: slobodanTekst(); break;
    case RetailKey::F3: btnCekClick(); break;
    case RetailKey::F4: BtnKarticaClick(); break;
    case RetailKey::F5: izaberiArtikal(); break;
    case RetailKey::F8: provera(); break;
    case RetailKey::F9: prikaziRacune(); break;
    case RetailKey::F11: ctx_.link.OtvoriFioku(); break;
    case RetailKey::F12: stornoRacun(); break;
    // Listed without work instead of a default, so a compiler can warn when a new key is left out.
    case RetailKey::F6:
    case RetailKey::F7:
    case RetailKey::F10: break;
    }
}

void TForm2::FormClose()
{
    // Takes back the two flags sendOpening raised.
    ctx_.link.saleInProgress = 0;
    ctx_.link.billSending = 0;
}

} // namespace kasomir
