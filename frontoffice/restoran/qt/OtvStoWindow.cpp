#include "frontoffice/restoran/qt/OtvStoWindow.h"

#include "core/bind/Bind.h"
#include "frontoffice/restoran/qt/DataGridBinding.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace kasomir {

OtvStoWindow::OtvStoWindow(TfrmOtvSto& m, QWidget* owner) : QDialog(owner)
{
    setObjectName(m.windowName());
    setWindowTitle(TfrmOtvSto::caption());
    setFixedSize(280, 380);
    connect(&m, &ModalModel::closeRequested, this, [this] { done(Accepted); });

    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setGeometry(12, 12, 100, 26);
    bind(m.Label1, label);
    auto* broj = new QLineEdit(this);
    broj->setObjectName(QStringLiteral("Edit1"));
    broj->setGeometry(116, 10, 152, 30);
    bind(m.Edit1, broj);
    connect(broj, &QLineEdit::returnPressed, &m, &TfrmOtvSto::Edit1Enter);

    auto* grid = new QTableView(this);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setGeometry(12, 50, 256, 318);
    bind(m.DBGrid1, grid);
    broj->setFocus();
}

} // namespace kasomir
