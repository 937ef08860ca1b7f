/*
 * Shows the model's grid in a fixed-size dialog and leaves the decision to close to the model.
 */
#include "backoffice/racuni/qt/RateWindow.h"

#include "data/qt/BindDBGrid.h"

#include <QTableView>

namespace kasomir {

RateWindow::RateWindow(TfrmRate& m, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      model_(m)
{
    setObjectName(m.windowName());
    setWindowTitle(TfrmRate::caption());
    setFixedSize(TfrmRate::Width, TfrmRate::Height);
    connect(&m, &ModalModel::closeRequested, this, [this] { done(Accepted); });

    auto* grid = new QTableView(this);
    grid->setObjectName(QStringLiteral("DBGridRate"));
    grid->setGeometry(4, 4, TfrmRate::Width - 8, TfrmRate::Height - 8);
    bind(m.DBGridRate, grid);
}

// QDialog::reject() ends here too, so Escape and the close button pass the same check as
// closeRequested; a false FormClose() keeps the dialog open.
void RateWindow::done(int result)
{
    if (model_.FormClose())
        QDialog::done(result);
}

} // namespace kasomir
