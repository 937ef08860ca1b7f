/*
 * Builds what the partial-bill dialogs have in common and carries keys and closing between Qt and
 * the model. The constructor binds the model's labels, fields and buttons to widgets; a derived
 * window adds its lists through lista() and calls keysToModel() last. From then on events of the
 * window and its children pass through eventFilter, which offers the translated keys to the model
 * before the dialog's own handling. A close started by the user goes through done(), where the
 * model may refuse it.
 */
#include "frontoffice/rastavljanje/qt/DelimicniWindow.h"

#include "core/bind/KeyRouting.h"
#include "core/bind/Placed.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace kasomir {

namespace {

constexpr int WindowWidth = 900;
constexpr int WindowHeight = 560;
constexpr int PanelX = 690;

} // namespace

DelimicniWindow::DelimicniWindow(DelimicniRacun& m, const QString& caption, QWidget* owner)
    : QDialog(owner), model_(m)
{
    setObjectName(m.windowName());
    setWindowTitle(caption);
    setFixedSize(WindowWidth, WindowHeight);
    // The model closed itself, its closing done.
    connect(&m, &ModalModel::closeRequested, this, [this] { QDialog::done(Accepted); });

    QLabel* ukupno = placed<QLabel>(this, m.lblUkupno, "lblUkupno", {PanelX, 8, 202, 60});
    showAsTotal(ukupno, 20);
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
        // Each label and field pair takes 58 pixels, the field 22 below its label: the third label
        // is at 78 + 2 * 58 = 194 and its field at 216.
        const int y = 78 + i * 58;
        placed<QLabel>(this, *amounts[i].label, amounts[i].labelName, {PanelX, y, 202, 20});
        auto* w = placed<QLineEdit>(this, *amounts[i].field, amounts[i].fieldName, {PanelX, y + 22, 202, 30});
        w->setAlignment(Qt::AlignRight);
        // Without focus of its own, a click here leaves the keyboard in edtUnosRest.
        w->setFocusPolicy(Qt::NoFocus);
        setPointSize(w, 12, true);
    }

    auto* unos = placed<QLineEdit>(this, m.edtUnosRest, "edtUnosRest", {8, 420, 300, 36});
    setPointSize(unos, 16);
    auto* status = placed<QLineEdit>(this, m.edtStatusRest, "edtStatusRest", {316, 420, 576, 36});
    status->setFocusPolicy(Qt::NoFocus);
    setTextColor(status, Qt::red);
    showWholeMessage(status);

    const struct {
        Button* model;
        const char* name;
    } buttons[] = {{&m.panel.btnCek, "btnCek"},   {&m.panel.BtnKartica, "BtnKartica"},
                   {&m.panel.BitBtn9, "BitBtn9"}, {&m.panel.BitBtn6, "BitBtn6"},
                   {&m.BtnRacun, "BtnRacun"}};
    for (int i = 0; i < int(std::size(buttons)); ++i) {
        // The step of 178 is the button's 170 and a gap of 8, so the fifth ends at 8 + 4 * 178 +
        // 170 = 890, inside the window's 900.
        auto* w = placed<QPushButton>(this, *buttons[i].model, buttons[i].name, {8 + i * 178, 470, 170, 40});
        w->setFocusPolicy(Qt::NoFocus);
        // Push buttons in a QDialog are auto-default, and Enter could press one of them instead of
        // serving the entry.
        w->setAutoDefault(false);
    }
}

QTableWidget* DelimicniWindow::lista(KeyValueList& model, const char* name, QRect where)
{
    auto* w = placed<QTableWidget>(this, model, name, where);
    w->setHorizontalHeaderLabels({DelimicniRacun::KeyTitle, DelimicniRacun::ValueTitle});
    w->verticalHeader()->setVisible(false);
    w->setColumnWidth(0, 50);
    w->horizontalHeader()->setStretchLastSection(true);
    w->setEditTriggers(QAbstractItemView::NoEditTriggers);
    w->setSelectionBehavior(QAbstractItemView::SelectRows);
    w->setSelectionMode(QAbstractItemView::SingleSelection);
    // Reached by Tab, which goes on to the next control (not the next cell); a click leaves
    // the keyboard with the entry.
    w->setFocusPolicy(Qt::TabFocus);
    w->setTabKeyNavigation(false);
    // Quantity and article share one text column, so a fixed-width font keeps them lined up. The
    // style hint picks a substitute where no font of that name is installed.
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    w->setFont(mono);
    return w;
}

void DelimicniWindow::keysToModel()
{
    // The search takes in nested children, such as the viewport of a table, but only those
    // existing now; a control added later would bypass the model.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    // Found by the object name given in the constructor. The two strings must change together, or
    // this pointer is null.
    findChild<QLineEdit*>(QStringLiteral("edtUnosRest"))->setFocus();
}

// Escape and the title bar's close button end up here through QDialog::reject. When the model
// refuses, the dialog simply stays open. The closeRequested handler calls QDialog::done directly,
// because coming through here would put the model through its closing again.
void DelimicniWindow::done(int result)
{
    if (!model_.FormCloseQuery())
        return;
    model_.FormClose();
    QDialog::done(result);
}

// Plus, multiply and minus are commands only from the keypad: keypad plus gives KeypadPlus, while
// plus on the main keyboard gives nothing and stays ordinary input. Both Enter keys count as one.
std::optional<RastavljanjeKey> DelimicniWindow::rastavljanjeKey(const QKeyEvent& e)
{
    const bool keypad = e.modifiers().testFlag(Qt::KeypadModifier);
    switch (e.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return RastavljanjeKey::Enter;
    case Qt::Key_Delete: return RastavljanjeKey::Delete;
    case Qt::Key_Plus: return keypad ? std::optional(RastavljanjeKey::KeypadPlus) : std::nullopt;
    case Qt::Key_Asterisk: return keypad ? std::optional(RastavljanjeKey::KeypadMultiply) : std::nullopt;
    case Qt::Key_Minus: return keypad ? std::optional(RastavljanjeKey::KeypadMinus) : std::nullopt;
    case Qt::Key_F3: return RastavljanjeKey::F3;
    case Qt::Key_F4: return RastavljanjeKey::F4;
    case Qt::Key_F9: return RastavljanjeKey::F9;
    case Qt::Key_F12: return RastavljanjeKey::F12;
    default: return std::nullopt;
    }
}

bool DelimicniWindow::eventFilter(QObject* watched, QEvent* event)
{
    // True stops the event here, so the base class sees only what the model did not take.
    return handKeyToModel(watched, event, model_, &DelimicniWindow::rastavljanjeKey)
           || QDialog::eventFilter(watched, event);
}

} // namespace kasomir
