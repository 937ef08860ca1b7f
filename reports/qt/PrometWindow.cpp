/*
 * Builds a small dialog with a label, two date boxes and a print button over a TfrmPromet model.
 * The model says where the second box stands and which boxes are visible, and both are read once,
 * while the constructor runs, so they have to be set before the window is made. Enter in a box
 * clicks the model's button, the same one the push button is bound to.
 */
#include "reports/qt/PrometWindow.h"

#include "core/bind/Bind.h"
#include "reports/qt/DateBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kasomir {

PrometWindow::PrometWindow(TfrmPromet& m, QWidget* owner) : QDialog(owner)
{
    setObjectName(m.windowName());
    setWindowTitle(QStringLiteral("Izvestaj"));
    setFixedSize(280, 120);
    connect(&m, &ModalModel::closeRequested, this, [this] { done(Accepted); });

    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setGeometry(16, 20, 50, 24);
    bind(m.Label1, label);

    Button& stampaj = m.BtnStampajPromet;
    // A negative left falls back to OdLeft: -1 gives OdLeft, 80 stays 80.
    const struct {
        TextField* model;
        const char* name;
        int left;
    } boxes[] = {{&m.edtDatumOD, "edtDatumOD", TfrmPromet::OdLeft},
                 {&m.edtDatumPrometa, "edtDatumPrometa", m.edtDatumPrometa.left() < 0 ? TfrmPromet::OdLeft
                                                                                     : m.edtDatumPrometa.left()}};
    for (const auto& b : boxes) {
        QLineEdit* box = dateBox(*b.model, b.name, this);
        // The two boxes stand 64 apart: a compact face keeps a whole date in view.
        QFont compact = box->font();
        compact.setPointSize(7);
        box->setFont(compact);
        box->setTextMargins(0, 0, 0, 0);
        box->setStyleSheet(QStringLiteral("QLineEdit { padding: 0px; }"));
        box->setGeometry(b.left, 20, 63, 24);
        box->setVisible(b.model->visible());
        connect(box, &QLineEdit::returnPressed, this, [&stampaj] { stampaj.click(); });
    }

    auto* button = new QPushButton(this);
    button->setObjectName(QStringLiteral("BtnStampajPromet"));
    button->setGeometry(90, 70, 100, 30);
    // returnPressed already clicks; an autoDefault button could print a second time on the same
    // Enter.
    button->setAutoDefault(false);
    bind(stampaj, button);
}

} // namespace kasomir
