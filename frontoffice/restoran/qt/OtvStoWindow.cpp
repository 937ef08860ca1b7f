/*
 * Builds the fixed-size picker dialog over its TfrmOtvSto model: Enter in the number field and a
 * double click on a grid row go to the model, whose closeRequested ends the dialog.
 */
#include "frontoffice/restoran/qt/OtvStoWindow.h"

#include "core/bind/Placed.h"
#include "data/qt/BindDBGrid.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace kasomir {

OtvStoWindow::OtvStoWindow(TfrmOtvSto& m, QWidget* owner) : QDialog(owner)
{
    setObjectName(m.windowName());
    setWindowTitle(TfrmOtvSto::caption());
    setFixedSize(280, 380);
    // A close the model asks for ends as Accepted, whether or not a table was picked.
    connect(&m, &ModalModel::closeRequested, this, [this] { done(Accepted); });

    placed<QLabel>(this, m.Label1, "Label1", {12, 12, 100, 26});
    auto* broj = placed<QLineEdit>(this, m.Edit1, "Edit1", {116, 10, 152, 30});
    connect(broj, &QLineEdit::returnPressed, &m, &TfrmOtvSto::Edit1Enter);

    auto* grid = placed<QTableView>(this, m.DBGrid1, "DBGrid1", {12, 50, 256, 318});
    grid->verticalHeader()->hide();
    connect(grid, &QTableView::doubleClicked, &m.DBGrid1, [&m](const QModelIndex& i) { m.DBGrid1.pick(i.row()); });
    broj->setFocus();
}

} // namespace kasomir
