/*
 * Lays out the restaurant screen in fixed coordinates, binds each control to its part of the
 * TfrmRestoran model and routes keys, activation and closing to that model. Key events pass
 * through eventFilter, where restoranKey translates them before a control gets them. The focus
 * policies work towards the same end, leaving the keyboard with edtUnosRest. Closing passes
 * through done, which asks the model first.
 */
#include "frontoffice/restoran/qt/RestoranWindow.h"

#include "core/bind/BindChoices.h"
#include "core/bind/KeyRouting.h"
#include "core/bind/Placed.h"
#include "data/qt/BindDBGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace kasomir {

namespace {

constexpr int WindowWidth = 1000;
constexpr int WindowHeight = 640;

} // namespace

RestoranWindow::RestoranWindow(TfrmRestoran& m, QWidget* owner) : QDialog(owner), model_(m)
{
    setObjectName(m.windowName());
    setWindowTitle(TfrmRestoran::caption());
    setFixedSize(WindowWidth, WindowHeight);
    // This calls the override below, so even a close requested by the model is dropped while
    // FormCloseQuery refuses it.
    connect(&m, &ModalModel::closeRequested, this, [this] { done(Accepted); });

    const auto label = [this](const Label& model, const char* name, QRect where) {
        return placed<QLabel>(this, model, name, where);
    };
    const auto edit = [this](TextField& model, const char* name, QRect where) {
        return placed<QLineEdit>(this, model, name, where);
    };
    // The grids show the table and its lines; a click picks the table, the keys stay the
    // entry's.
    const auto grid = [this](DBGrid& model, const char* name, QRect where) {
        auto* w = placed<QTableView>(this, model, name, where);
        w->verticalHeader()->hide();
        w->setFocusPolicy(Qt::NoFocus);
    };

    label(m.lblStolovi, "lblStolovi", {8, 8, 150, 22});
    grid(m.DBGridStolovi, "DBGridStolovi", {8, 32, 150, 400});
    label(m.lblStavke, "lblStavke", {166, 8, 300, 22});
    grid(m.DBGridStoStavke, "DBGridStoStavke", {166, 32, 620, 400});

    QLabel* ukupno = label(m.lblUkupno, "lblUkupno", {794, 32, 198, 70});
    showAsTotal(ukupno, 22);
    const struct {
        const Label* label;
        TextField* field;
        const char* labelName;
        const char* fieldName;
    } amounts[] = {{&m.lblCek, &m.panel.edtCek, "lblCek", "edtCek"},
                   {&m.lblKartica, &m.panel.edtKartica, "lblKartica", "edtKartica"},
                   {&m.lblGotovina, &m.panel.edtGotovina, "lblGotovina", "edtGotovina"},
                   {&m.lblPovracaj, &m.panel.edtPovracaj, "lblPovracaj", "edtPovracaj"}};
    for (int i = 0; i < 4; ++i) {
        // Label and field pairs stand 62 apart at 112, 174, 236 and 298; the last field ends at
        // 298 + 24 + 32 = 354, just above the radio buttons at 360.
        const int y = 112 + i * 62;
        label(*amounts[i].label, amounts[i].labelName, {794, y, 198, 22});
        QLineEdit* w = edit(*amounts[i].field, amounts[i].fieldName, {794, y + 24, 198, 32});
        w->setAlignment(Qt::AlignRight);
        w->setFocusPolicy(Qt::NoFocus);
        setPointSize(w, 12, true);
    }

    QLineEdit* unos = edit(m.edtUnosRest, "edtUnosRest", {8, 442, 300, 36});
    setPointSize(unos, 16);
    QLineEdit* status = edit(m.edtStatusRest, "edtStatusRest", {316, 442, 676, 36});
    status->setFocusPolicy(Qt::NoFocus);
    setTextColor(status, Qt::red);
    showWholeMessage(status);
    // The card data gets bound widgets of zero size, so it takes no room on the screen.
    for (TextField* hidden : {&m.edtBrojKart, &m.edtTipKart, &m.edtTransakcija})
        edit(*hidden, "", {0, 0, 0, 0});

    const struct {
        RadioButton* model;
        const char* name;
    } choices[] = {{&m.rbt, "rbt"}, {&m.rba, "rba"}};
    // The kind of partial bill is chosen by Tab and Space as well as by a click; a click leaves
    // the keyboard with the entry.
    for (int i = 0; i < 2; ++i)
        placed<QRadioButton>(this, *choices[i].model, choices[i].name, {794, 360 + i * 30, 198, 26})
            ->setFocusPolicy(Qt::TabFocus);

    const struct {
        Button* model;
        const char* name;
    } buttons[] = {
        {&m.panel.btnCek, "btnCek"},         {&m.panel.BtnKartica, "BtnKartica"},
        {&m.panel.BitBtn9, "BitBtn9"},       {&m.panel.BitBtn6, "BitBtn6"},
        {&m.BtnRacun, "BtnRacun"},           {&m.BtnOtvoriSto, "BtnOtvoriSto"},
        {&m.BtnNarudzbina, "BtnNarudzbina"}, {&m.BtnSpajanje, "BtnSpajanje"},
        {&m.BtnRastavljanje, "BtnRastavljanje"}, {&m.BtnIsprazni, "BtnIsprazni"},
        {&m.BtnOslobodi, "BtnOslobodi"},     {&m.BtnSlobodanTekst, "BtnSlobodanTekst"},
        {&m.BtnFioka, "BtnFioka"},
    };
    for (int i = 0; i < int(std::size(buttons)); ++i) {
        // Five buttons to a row: index 7 falls in column 2 of row 1, at x 404 and y 536. The third
        // row ends at 622, within the window height of 640, so a fourth row would not fit.
        placedButton(this, *buttons[i].model, buttons[i].name, {8 + (i % 5) * 198, 490 + (i / 5) * 46, 190, 40})
            ->setFocusPolicy(Qt::NoFocus);
    }

    // Keys reach the screen first, whichever control holds the focus.
    installEventFilter(this);
    // Must come after the controls are placed, because findChildren returns only what exists by
    // now, nested widgets included; a control added later would get its keys unfiltered.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    unos->setFocus();
}

// QDialog's accept and reject, and with them the window's close button, end here, so this one
// check covers them. On refusal the dialog stays open and FormClose is not run; otherwise the
// model finishes before the dialog closes.
void RestoranWindow::done(int result)
{
    if (!model_.FormCloseQuery())
        return;
    model_.FormClose();
    QDialog::done(result);
}

bool RestoranWindow::event(QEvent* e)
{
    // Activation comes each time the window gets the focus back from another one, not just on
    // first showing, so FormActivate has to stand being repeated.
    if (e->type() == QEvent::WindowActivate)
        model_.FormActivate();
    return QDialog::event(e);
}

std::optional<RestoranKey> RestoranWindow::restoranKey(const QKeyEvent& e)
{
    // Only the keypad's plus, asterisk and minus are commands; the same characters from the main
    // keyboard give none and can still be typed into the entry.
    const bool keypad = e.modifiers().testFlag(Qt::KeypadModifier);
    switch (e.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return RestoranKey::Enter;
    case Qt::Key_Escape: return RestoranKey::Escape;
    case Qt::Key_Insert: return RestoranKey::Insert;
    case Qt::Key_Delete: return RestoranKey::Delete;
    case Qt::Key_Plus: return keypad ? std::optional(RestoranKey::KeypadPlus) : std::nullopt;
    case Qt::Key_Asterisk: return keypad ? std::optional(RestoranKey::KeypadMultiply) : std::nullopt;
    case Qt::Key_Minus: return keypad ? std::optional(RestoranKey::KeypadMinus) : std::nullopt;
    case Qt::Key_F3: return RestoranKey::F3;
    case Qt::Key_F4: return RestoranKey::F4;
    case Qt::Key_F8: return RestoranKey::F8;
    case Qt::Key_F9: return RestoranKey::F9;
    case Qt::Key_F11: return RestoranKey::F11;
    default: return std::nullopt;
    }
}

bool RestoranWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Once handKeyToModel returns true the event stops here and reaches neither the base filter
    // nor the watched control.
    return handKeyToModel(event, model_, &RestoranWindow::restoranKey) || QDialog::eventFilter(watched, event);
}

} // namespace kasomir
