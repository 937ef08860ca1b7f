/*
 * Builds the merge dialog around its model, with the labels and fields laid out from one table.
 * Checking and merging stay in the model: its closeRequested ends the dialog as accepted, while a
 * refusal sends none and leaves the typed values in place.
 */
#include "frontoffice/rastavljanje/qt/SpajanjeWindow.h"

#include "core/bind/Placed.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kasomir {

SpajanjeWindow::SpajanjeWindow(TfrmSpajanje& m, QWidget* owner) : QDialog(owner)
{
    setObjectName(m.windowName());
    setWindowTitle(TfrmSpajanje::caption());
    setFixedSize(420, 250);
    connect(&m, &ModalModel::closeRequested, this, [this] { done(Accepted); });

    const struct {
        const Label* label;
        TextField* field;
        const char* labelName;
        const char* fieldName;
        bool hidden;
    } fields[] = {{&m.lblSto1, &m.edtSto1, "lblSto1", "edtSto1", false},
                  {&m.lblSto2, &m.edtSto2, "lblSto2", "edtSto2", false},
                  {&m.lblKon1, &m.meKon1, "lblKon1", "meKon1", true},
                  {&m.lblKon2, &m.meKon2, "lblKon2", "meKon2", true}};
    for (int i = 0; i < 4; ++i) {
        // Rows are 44 pixels apart, so the fourth starts at 12 + 3 * 44 = 144 and ends at 176,
        // above the button at 196.
        const int y = 12 + i * 44;
        placed<QLabel>(this, *fields[i].label, fields[i].labelName, {12, y, 200, 32});
        auto* w = placed<QLineEdit>(this, *fields[i].field, fields[i].fieldName, {220, y, 188, 32});
        setPointSize(w, 14);
        if (fields[i].hidden)
            w->setEchoMode(QLineEdit::Password);
    }
    // Enter in a field presses "SPOJI STOLOVE".
    placed<QPushButton>(this, m.BtnSpoji, "BtnSpoji", {220, 196, 188, 42})->setDefault(true);
    // Looked up by the object name from the table above, so both strings must stay equal.
    findChild<QLineEdit*>(QStringLiteral("edtSto1"))->setFocus();
}

} // namespace kasomir
