/*
 * Lays the order window's model out on a dialog of fixed size, tying each widget to its model
 * control, and passes the entry's keys to the model. The key filter sits on the entry alone, so
 * the list, grid, quantity, status, check boxes and buttons refuse the focus to keep it there. The
 * dialog also lends the model its report preview for as long as it exists.
 */
#include "frontoffice/narudzbina/qt/NarudzbinaWindow.h"

#include "core/bind/BindChoices.h"
#include "core/bind/KeyRouting.h"
#include "core/bind/Placed.h"
#include "data/qt/BindDBGrid.h"
#include "dialogs/qt/QtDialogService.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

namespace kasomir {

namespace {

constexpr int WindowWidth = 900;
constexpr int WindowHeight = 560;

} // namespace

NarudzbinaWindow::NarudzbinaWindow(TfrmNarudzbina& m, QWidget* owner) : QDialog(owner), model_(m)
{
    setObjectName(m.windowName());
    setWindowTitle(TfrmNarudzbina::caption());
    setFixedSize(WindowWidth, WindowHeight);

    const auto label = [this](const Label& model, const char* name, QRect where) {
        return placed<QLabel>(this, model, name, where);
    };
    const auto edit = [this](TextField& model, const char* name, QRect where) {
        return placed<QLineEdit>(this, model, name, where);
    };

    setPointSize(label(m.LblNar, "LblNar", {8, 8, 600, 30}), 16, true);

    auto* ture = placed<QListWidget>(this, m.ListTure, "ListTure", {8, 46, 80, 360});
    ture->setFocusPolicy(Qt::NoFocus);
    setPointSize(ture, 12);
    placed<QTableView>(this, m.DBGridTure, "DBGridTure", {96, 46, 796, 360})->setFocusPolicy(Qt::NoFocus);

    label(m.lblUnos, "lblUnos", {8, 420, 60, 30});
    QLineEdit* unos = edit(m.edtUnosRest, "edtUnosRest", {70, 414, 260, 40});
    setPointSize(unos, 16);
    label(m.lblKolicina, "lblKolicina", {346, 420, 80, 30});
    QLineEdit* kol = edit(m.edtKol, "edtKol", {428, 414, 120, 40});
    kol->setAlignment(Qt::AlignRight);
    kol->setFocusPolicy(Qt::NoFocus);
    setPointSize(kol, 16);
    QLabel* ponisti = label(m.lblPonistavanje, "lblPonistavanje", {560, 420, 120, 30});
    setTextColor(ponisti, Qt::red);
    setPointSize(ponisti, 14, true);
    QLineEdit* status = edit(m.edtStatusRest, "edtStatusRest", {8, 462, 540, 28});
    status->setFocusPolicy(Qt::NoFocus);

    const struct {
        CheckBox* model;
        const char* name;
    } boxes[] = {{&m.cbKuhinja, "cbKuhinja"}, {&m.cbBar, "cbBar"}, {&m.cbGost, "cbGost"}};
    for (int i = 0; i < 3; ++i) {
        // The boxes stand 26 apart, at 414, 440 and 466, so the last one ends at 490, just above
        // the print button at 496.
        auto* w = placed<QCheckBox>(this, *boxes[i].model, boxes[i].name, {700, 414 + i * 26, 90, 24});
        w->setFocusPolicy(Qt::NoFocus);
    }

    const struct {
        Button* model;
        const char* name;
        QRect where;
    } buttons[] = {
        {&m.BtnKolicina, "BtnKolicina", {8, 504, 170, 44}},
        {&m.BtnPonisti, "BtnPonisti", {186, 504, 170, 44}},
        {&m.BtnArtikli, "BtnArtikli", {364, 504, 170, 44}},
        {&m.BtnStampa, "BtnStampa", {700, 496, 192, 52}},
    };
    // If a clicked button took the focus, the next Enter or keypad sign would go to it and miss
    // the filter on the entry.
    for (const auto& b : buttons)
        placedButton(this, *b.model, b.name, b.where)->setFocusPolicy(Qt::NoFocus);

    m.viewer = &preview_;
    unos->installEventFilter(this);
    unos->setFocus();
}

NarudzbinaWindow::~NarudzbinaWindow()
{
    // The model can outlive the dialog, so the pointer to the preview is taken back, unless
    // another viewer has been set since.
    if (model_.viewer == &preview_)
        model_.viewer = nullptr;
}

std::optional<NarudzbinaKey> NarudzbinaWindow::narudzbinaKey(const QKeyEvent& e)
{
    // Only the keypad's signs are commands: its minus starts a cancellation, while the minus of
    // the main keyboard gives no key and is left to the entry as text. Enter works from both
    // places, since Qt reports Key_Return for the main key and Key_Enter for the keypad.
    const bool keypad = e.modifiers().testFlag(Qt::KeypadModifier);
    switch (e.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return NarudzbinaKey::Enter;
    case Qt::Key_Asterisk: return keypad ? std::optional(NarudzbinaKey::KeypadMultiply) : std::nullopt;
    case Qt::Key_Plus: return keypad ? std::optional(NarudzbinaKey::KeypadPlus) : std::nullopt;
    case Qt::Key_Minus: return keypad ? std::optional(NarudzbinaKey::KeypadMinus) : std::nullopt;
    case Qt::Key_F5: return NarudzbinaKey::F5;
    default: return std::nullopt;
    }
}

bool NarudzbinaWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A key the model takes ends here; the dialog's own handling runs only for events it did not
    // take.
    return handKeyToModel(event, model_, &NarudzbinaWindow::narudzbinaKey) || QDialog::eventFilter(watched, event);
}

void registerNarudzbinaWindows(QtDialogService& service)
{
    // The name has to stay equal to the one TfrmNarudzbina::windowName() returns.
    service.registerWindow<NarudzbinaWindow, TfrmNarudzbina>(QStringLiteral("TfrmNarudzbina"));
}

} // namespace kasomir
