/*
 * Builds the sales dialog once, in the constructor, by binding the parts of a TForm2 model to Qt
 * widgets at fixed places, and from then on routes input to that model. Key events of the window
 * and of its child widgets pass through eventFilter, which has them translated by retailKey and
 * offered to the model before the widget acts on them. Focus changes of the entry field take the
 * same way, so the model knows whether typing goes there. The model is held by reference and must
 * outlive the window.
 */
#include "frontoffice/retail/qt/RetailWindow.h"

#include "core/bind/BindChoices.h"
#include "core/bind/HeldKeys.h"
#include "core/bind/KeyRouting.h"
#include "core/bind/Placed.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace kasomir {

namespace {

constexpr int WindowWidth = 1000;
constexpr int WindowHeight = 660;

} // namespace

RetailWindow::RetailWindow(TForm2& m, QWidget* owner) : QDialog(owner), model_(m)
{
    setObjectName(m.windowName());
    setWindowTitle(TForm2::caption());
    // The rectangles below are absolute pixels within this size: the grid, for example, ends at 8
    // + 984 = 992 of 1000. A new size moves nothing by itself.
    setFixedSize(WindowWidth, WindowHeight);

    const auto label = [this](const Label& model, const char* name, QRect where) {
        return placed<QLabel>(this, model, name, where);
    };
    const auto edit = [this](TextField& model, const char* name, QRect where) {
        return placed<QLineEdit>(this, model, name, where);
    };

    label(m.lblUnos, "lblUnos", {8, 14, 50, 24});
    // The member is kept for eventFilter, which recognises the entry by comparing pointers, so it
    // has to be set before the filters are installed.
    QLineEdit* unos = unos_ = edit(m.edtUnos, "edtUnos", {60, 8, 300, 36});
    setPointSize(unos, 16);
    label(m.lblKolicina, "lblKolicina", {376, 14, 70, 24});
    edit(m.edtKol, "edtKol", {446, 8, 110, 36})->setAlignment(Qt::AlignRight);
    edit(m.edtIznos, "edtIznos", {566, 8, 110, 36})->setAlignment(Qt::AlignRight);
    setTextColor(label(m.lblPonistavanje, "lblPonistavanje", {8, 52, 120, 24}), Qt::red);
    setTextColor(label(m.lblProvera, "lblProvera", {136, 52, 120, 24}), Qt::red);
    QLineEdit* status = edit(m.edtStatus, "edtStatus", {8, 80, 668, 28});
    // Neither Tab nor a click can move the focus here, which keeps it in the entry.
    status->setFocusPolicy(Qt::NoFocus);
    setTextColor(status, Qt::red);
    showWholeMessage(status);
    QLabel* ukupno = label(m.lblUkupno, "lblUkupno", {692, 8, 300, 100});
    showAsTotal(ukupno, 28);

    auto* grid = placed<QTableWidget>(this, m.sgArtikli, "sgArtikli", {8, 116, 984, 360});
    showFirstRowAsTitles(m.sgArtikli, grid);
    grid->verticalHeader()->hide();
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setFocusPolicy(Qt::NoFocus);
    // One width per column, counted from column 0. They add up to 960 pixels before Stopa is
    // hidden, within a grid 984 wide.
    const int widths[] = {50, 110, 140, 330, 110, 100, 120};
    for (int col = 0; col < int(std::size(widths)); ++col)
        grid->setColumnWidth(col, widths[col]);
    grid->setColumnHidden(TForm2::Stopa, true);
    QFont mono = grid->font();
    mono.setFamily(QStringLiteral("Monospace"));
    // The hint lets Qt choose another typewriter face where the named family is not installed.
    mono.setStyleHint(QFont::TypeWriter);
    grid->setFont(mono);

    const struct {
        const Label* label;
        TextField* field;
        const char* labelName;
        const char* fieldName;
    } amounts[] = {{&m.lblCek, &m.edtCek, "lblCek", "edtCek"},
                   {&m.lblKartica, &m.edtKartica, "lblKartica", "edtKartica"},
                   {&m.lblGotovina, &m.edtGotovina, "lblGotovina", "edtGotovina"},
                   {&m.lblPovracaj, &m.edtPovracaj, "lblPovracaj", "edtPovracaj"}};
    for (int i = 0; i < 4; ++i) {
        // Each label and field pair takes a step of 246 pixels: for i = 3, x is 746 and the field
        // runs from 818 to 978.
        const int x = 8 + i * 246;
        label(*amounts[i].label, amounts[i].labelName, {x, 490, 70, 28});
        QLineEdit* w = edit(*amounts[i].field, amounts[i].fieldName, {x + 72, 486, 160, 32});
        w->setAlignment(Qt::AlignRight);
        w->setReadOnly(true);
        w->setFocusPolicy(Qt::NoFocus);
    }

    const struct {
        Button* model;
        const char* name;
    } buttons[] = {
        {&m.BtnArtikli, "BtnArtikli"},       {&m.BtnKolicina, "BtnKolicina"},
        {&m.BtnPreracunaj, "BtnPreracunaj"}, {&m.BtnProvera, "BtnProvera"},
        {&m.BtnPonisti, "BtnPonisti"},       {&m.btnCek, "btnCek"},
        {&m.BtnKartica, "BtnKartica"},       {&m.BtnGotovina, "BtnGotovina"},
        {&m.BtnZbir, "BtnZbir"},             {&m.BtnRacun, "BtnRacun"},
        {&m.BtnFioka, "BtnFioka"},           {&m.BtnSlobodanTekst, "BtnSlobodanTekst"},
        {&m.BtnStornoRacun, "BtnStornoRacun"}, {&m.BtnDisplej, "BtnDisplej"},
    };
    // Five buttons to a row, in array order: i = 7 gives column 2 of row 1, so x = 404 and y =
    // 572. Inserting a button shifts those after it.
    for (int i = 0; i < int(std::size(buttons)); ++i) {
        placedButton(this, *buttons[i].model, buttons[i].name, {8 + (i % 5) * 198, 530 + (i / 5) * 42, 190, 36})
            ->setFocusPolicy(Qt::NoFocus);
    }
    const struct {
        RadioButton* model;
        const char* name;
    } choices[] = {{&m.rb0, "rb0"}, {&m.rb1, "rb1"}, {&m.rb2, "rb2"}};
    for (int i = 0; i < 3; ++i)
        placed<QRadioButton>(this, *choices[i].model, choices[i].name, {602 + i * 130, 618, 120, 28});

    // Keys reach the screen first, whichever control holds the focus.
    installEventFilter(this);
    // The search is recursive, so inner widgets such as the grid's viewport are covered too. It
    // finds only what exists now; a widget added after this loop would get its keys without the
    // model being asked.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    // What the cashier or a keyboard scanner types while a step is with the device waits
    // for the entry, and never lands in the quantity box.
    holdKeysWhileDisabled(unos);
    // Comes after the filters, so that the resulting FocusIn is reported to the model.
    unos->setFocus();
}

// QDialog sends both accept() and reject() through here, so the model learns of the closing on
// either way out. It is told before the base class hides the dialog.
void RetailWindow::done(int result)
{
    model_.setEdtUnosFocused(false);
    model_.FormClose();
    QDialog::done(result);
}

std::optional<RetailKey> RetailWindow::retailKey(const QKeyEvent& e)
{
    // Qt gives the same key code for a sign on the keypad and on the main keyboard; only this
    // modifier tells them apart. The main keyboard's signs yield no RetailKey and stay ordinary
    // text.
    const bool keypad = e.modifiers().testFlag(Qt::KeypadModifier);
    switch (e.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return RetailKey::Enter;
    case Qt::Key_Escape: return RetailKey::Escape;
    case Qt::Key_Asterisk: return keypad ? std::optional(RetailKey::KeypadMultiply) : std::nullopt;
    case Qt::Key_Plus: return keypad ? std::optional(RetailKey::KeypadPlus) : std::nullopt;
    case Qt::Key_Minus: return keypad ? std::optional(RetailKey::KeypadMinus) : std::nullopt;
    case Qt::Key_Slash: return keypad ? std::optional(RetailKey::KeypadDivide) : std::nullopt;
    default: break;
    }
    // Relies on F1 to F12 being consecutive in RetailKey as they are in Qt: F5 is 4 above
    // Qt::Key_F1 and becomes F1 + 4.
    if (e.key() >= Qt::Key_F1 && e.key() <= Qt::Key_F12)
        return static_cast<RetailKey>(static_cast<int>(RetailKey::F1) + (e.key() - Qt::Key_F1));
    return std::nullopt;
}

bool RetailWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Focus events are only reported, not consumed: the entry still needs them to show its cursor.
    if (watched == unos_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        model_.setEdtUnosFocused(event->type() == QEvent::FocusIn);
    // Taken here, at the control it was sent to, the key goes no further.
    return handKeyToModel(event, model_, &RetailWindow::retailKey) || QDialog::eventFilter(watched, event);
}

} // namespace kasomir
