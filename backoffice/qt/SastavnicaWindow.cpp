/*
 * Lays out a fixed-size dialog and binds its label, grid and button to a TfrmSastavnica model.
 * Closing takes a detour through the model: reject calls zatvori, and closeRequested ends the
 * dialog.
 */
#include "backoffice/qt/SastavnicaWindow.h"

#include "backoffice/qt/DBGridView.h"
#include "core/bind/Bind.h"

#include <QLabel>
#include <QPushButton>

namespace kasomir {

SastavnicaWindow::SastavnicaWindow(TfrmSastavnica& m, QWidget* owner) : QDialog(owner), model_(m)
{
    setObjectName(m.windowName());
    setWindowTitle(m.Caption.caption());
    setFixedSize(540, 540);
    connect(&m, &ModalModel::closeRequested, this, [this] { QDialog::done(Accepted); });

    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("LblNazivArt"));
    label->setGeometry(8, 8, 524, 22);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    bind(m.LblNazivArt, label);

    auto* grid = new DBGridView(m.DBGridSastavnica, this);
    grid->setObjectName(QStringLiteral("DBGridSastavnica"));
    grid->setGeometry(8, 36, 524, 450);

    auto* uvoz = new QPushButton(this);
    uvoz->setObjectName(QStringLiteral("BtnUvoz"));
    uvoz->setGeometry(8, 496, 150, 30);
    // Keeps Enter elsewhere in the dialog from pressing the import button.
    uvoz->setAutoDefault(false);
    bind(m.BtnUvoz, uvoz);
}

// Escape and the title bar's close button land here, and the window stays open until the model
// signals.
void SastavnicaWindow::reject() { model_.zatvori(); }

} // namespace kasomir
