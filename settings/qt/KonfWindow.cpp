/*
 * Lays out the configuration dialog and ties its widgets to the controls of the window model,
 * which holds the values and the rules. User input reaches the model through the bindings, and the
 * model's changes come back the same way. The model must outlive the dialog, which keeps only a
 * reference to it. Closing also runs through the model: the dialog ends when closeRequested
 * arrives.
 */
#include "settings/qt/KonfWindow.h"

#include "core/bind/Bind.h"
#include "core/bind/BindChoices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kasomir {

namespace {

// The caller names the widget type and the model type is deduced; together they select the bind
// overload. The object name passed in repeats the model member's name, so a widget can be found by
// it. The parent owns the widget.
template <class Widget, class Model>
Widget* make(Model& model, const char* name, QWidget* parent)
{
    auto* w = new Widget(parent);
    w->setObjectName(QLatin1String(name));
    bind(model, w);
    return w;
}

QGroupBox* group(const Label& caption, QWidget* parent)
{
    auto* box = new QGroupBox(caption.caption(), parent);
    // The title is set once above and kept current by this connection; with box as receiver the
    // connection ends when the box is destroyed.
    QObject::connect(&caption, &Label::captionChanged, box, &QGroupBox::setTitle);
    return box;
}

QLabel* label(const Label& model, QWidget* parent)
{
    auto* l = new QLabel(parent);
    bind(model, l);
    return l;
}

} // namespace

KonfWindow::KonfWindow(TFrmKonf& m, QWidget* owner)
    : QDialog(owner), model_(m)
{
    setObjectName(m.windowName());
    setWindowTitle(TFrmKonf::caption());
    // Ends with Accepted whichever button was used, so the dialog result does not tell OK from
    // "OTKAZ".
    connect(&m, &ModalModel::closeRequested, this, [this] { done(Accepted); });

    auto* veza = group(m.gbVeza, this);
    auto* vezaForm = new QFormLayout(veza);
    vezaForm->addRow(label(m.lblPort, veza), make<QComboBox>(m.CBPort, "CBPort", veza));
    auto* link = new QHBoxLayout;
    link->addWidget(make<QRadioButton>(m.rbCom, "rbCom", veza));
    link->addWidget(make<QRadioButton>(m.rbIP, "rbIP", veza));
    link->addStretch();
    vezaForm->addRow(link);
    vezaForm->addRow(label(m.lblIP, veza), make<QLineEdit>(m.edtIP, "edtIP", veza));
    vezaForm->addRow(label(m.lblFioka, veza), make<QComboBox>(m.cbFioka, "cbFioka", veza));
    vezaForm->addRow(label(m.lblPos, veza), make<QComboBox>(m.cbPos, "cbPos", veza));
    vezaForm->addRow(label(m.lblBCPort, veza), make<QComboBox>(m.cbBCPort, "cbBCPort", veza));

    // This group has no caption in the model, so its frame stays untitled.
    auto* uredjaj = new QGroupBox(this);
    auto* uredjajForm = new QFormLayout(uredjaj);
    uredjajForm->addRow(label(m.lblModel, uredjaj), make<QComboBox>(m.CBModel, "CBModel", uredjaj));
    uredjajForm->addRow(label(m.lblBroj, uredjaj), make<QLineEdit>(m.EdtBroj, "EdtBroj", uredjaj));
    auto* zaokruzi = make<QCheckBox>(m.cbZaokruzi, "cbZaokruzi", uredjaj);
    zaokruzi->setText(m.cbZaokruzi.caption());
    uredjajForm->addRow(zaokruzi);

    auto* program = group(m.gbProgram, this);
    auto* programForm = new QFormLayout(program);
    programForm->addRow(label(m.lblDuzina, program), make<QLineEdit>(m.edtDuzina, "edtDuzina", program));
    auto* baza = make<QLineEdit>(m.EdtBaza, "EdtBaza", program);
    baza->setMinimumWidth(220);
    programForm->addRow(label(m.lblBaza, program), baza);
    programForm->addRow(label(m.lblTipBaze, program), make<QComboBox>(m.cbTipBaze, "cbTipBaze", program));
    programForm->addRow(label(m.lbl1red, program), make<QComboBox>(m.cb1red, "cb1red", program));
    // The empty label puts the text field under the list it belongs to.
    programForm->addRow(QString(), make<QLineEdit>(m.edt1red, "edt1red", program));
    programForm->addRow(label(m.lbl2red, program), make<QComboBox>(m.cb2red, "cb2red", program));
    programForm->addRow(QString(), make<QLineEdit>(m.edt2red, "edt2red", program));

    auto* firma = group(m.gbFirma, this);
    auto* firmaLayout = new QVBoxLayout(firma);
    auto* vlasnik = make<QPlainTextEdit>(m.reVlasnik, "reVlasnik", firma);
    vlasnik->setMinimumHeight(110);
    firmaLayout->addWidget(vlasnik);
    auto* firmaForm = new QFormLayout;
    firmaForm->addRow(label(m.lblPDV, firma), make<QComboBox>(m.cbPDV, "cbPDV", firma));
    firmaLayout->addLayout(firmaForm);
    auto* logo = new QHBoxLayout;
    auto* mem = make<QCheckBox>(m.cbMem, "cbMem", firma);
    mem->setText(m.cbMem.caption());
    logo->addWidget(mem);
    logo->addStretch();
    logo->addWidget(make<QPushButton>(m.BitBtn3, "BitBtn3", firma));
    firmaLayout->addLayout(logo);

    auto* left = new QVBoxLayout;
    left->addWidget(veza);
    left->addWidget(uredjaj);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(program);
    right->addWidget(firma);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = make<QPushButton>(m.BitBtn1, "BitBtn1", this);
    // Enter in a single-line field presses OK; in the owner block it starts a new line.
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(make<QPushButton>(m.BitBtn2, "BitBtn2", this));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);
    // Keeps the dialog at its size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// QDialog::reject is not called, since it would end the dialog without the model knowing; the
// dialog closes once the model emits closeRequested.
void KonfWindow::reject() { model_.BitBtn2Click(); }

} // namespace kasomir
